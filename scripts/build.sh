#!/usr/bin/env bash
# Configures and builds into build/ (or $PHONIX_BUILD_DIR).
set -euo pipefail
cd "$(dirname "$0")/.."
build="${PHONIX_BUILD_DIR:-build}"
launcher=()
# ccache, where installed, makes rebuilds in fresh clones and worktrees cheap.
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
# Debian's hardening flags, as its packages are built (the .deb comes from this
# build); a first configure takes them, and flags set by the caller win.
if command -v dpkg-buildflags >/dev/null && [ ! -f "$build/CMakeCache.txt" ]; then
  export DEB_BUILD_MAINT_OPTIONS="${DEB_BUILD_MAINT_OPTIONS:-hardening=+all}"
  : "${CXXFLAGS:=$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)}"
  : "${LDFLAGS:=$(dpkg-buildflags --get LDFLAGS)}"
  export CXXFLAGS LDFLAGS
fi
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPHONIX_WERROR=ON \
  "${launcher[@]}" "$@" >/dev/null
cmake --build "$build" --parallel "$(nproc)"
