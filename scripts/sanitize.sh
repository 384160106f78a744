#!/usr/bin/env bash
# Builds with AddressSanitizer and UBSan into build-asan/ (or $PHONIX_ASAN_DIR) and
# runs the unit and widget tests there. Any sanitizer report fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${PHONIX_ASAN_DIR:-build-asan}"
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
# Light optimisation and line tables only: readable reports at a fraction of the
# build time and disk that full debug information costs.
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" \
  -DPHONIX_SANITIZE=ON -DPHONIX_WERROR=ON -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1" >/dev/null
cmake --build "$build" --parallel "$(nproc)" --target \
  unit_core unit_files unit_report unit_devices unit_measure unit_app ui_tests phonix-station phonix-sim

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:strict_string_checks=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export LSAN_OPTIONS="suppressions=$PWD/tests/sanitizers/lsan.supp:print_suppressions=0"
for dir in tests/unit tests/ui; do
  scripts/run-ctest.sh "$build/$dir"
done
