#!/usr/bin/env bash
# Configures and builds into build/ (or $PHONIX_BUILD_DIR).
set -euo pipefail
cd "$(dirname "$0")/.."
build="${PHONIX_BUILD_DIR:-build}"
launcher=()
# ccache, where installed, makes rebuilds in fresh clones and worktrees cheap.
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" "$@" >/dev/null
cmake --build "$build" --parallel "$(nproc)"
