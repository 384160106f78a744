#!/usr/bin/env bash
# Runs every benchmark program of the build (build/ or $PHONIX_BUILD_DIR) and
# fails when one of them does not exit cleanly (a crash at exit included).
# --brief runs each benchmark only briefly: a check that they all still run,
# not figures to compare (PHONIX_BENCH_BRIEF=1 also shortens the programs that
# time whole runs).
set -uo pipefail
cd "$(dirname "$0")/.."
build="${PHONIX_BUILD_DIR:-build}"
args=()
case "${1:-}" in
  --brief)
    args=(--benchmark_min_time=0.01)
    export PHONIX_BENCH_BRIEF=1
    ;;
  "") ;;
  *)
    echo "usage: scripts/bench.sh [--brief]" >&2
    exit 2
    ;;
esac
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"

programs=()
for program in "$build"/bench/bench_*; do
  [ -f "$program" ] && [ -x "$program" ] && programs+=("$program")
done
if [ ${#programs[@]} -eq 0 ]; then
  echo "no benchmark programs in $build/bench: build first (scripts/build.sh)" >&2
  exit 1
fi

failed=()
for program in "${programs[@]}"; do
  echo "== ${program##*/}"
  "$program" "${args[@]}" || failed+=("${program##*/} (exit status $?)")
done
if [ ${#failed[@]} -gt 0 ]; then
  printf 'failed: %s\n' "${failed[@]}" >&2
  exit 1
fi
