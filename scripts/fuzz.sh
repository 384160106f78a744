#!/usr/bin/env bash
# Builds the fuzz targets (clang, libFuzzer, ASan, UBSan) into build-fuzz/ (or
# $PHONIX_FUZZ_DIR) and runs each for SECONDS (default 10), one after another.
# Each starts from its corpus in fuzz/corpus/<target>/ (seeds and the inputs of
# faults found before); what it learns stays in build-fuzz/corpus/<target>/.
# A crash, leak or hang stops the script with its input in build-fuzz/found/.
#   scripts/fuzz.sh [SECONDS]        scripts/fuzz.sh --seeds (rewrites the seeds)
set -euo pipefail
cd "$(dirname "$0")/.."
build="${PHONIX_FUZZ_DIR:-build-fuzz}"
seconds="${1:-10}"

missing=()
for p in clang libclang-rt-dev; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S fuzz -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DPHONIX_WERROR=ON "${launcher[@]}" \
  >/dev/null
cmake --build "$build" --parallel "$(nproc)"

if [ "$seconds" = "--seeds" ]; then
  "$build/fuzz_seeds" fuzz/corpus
  exit 0
fi

export ASAN_OPTIONS="detect_leaks=1:allocator_may_return_null=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
mkdir -p "$build/found"
for program in "$build"/fuzz_*; do
  name="${program##*/fuzz_}"
  [ -f "$program" ] && [ -x "$program" ] && [ "$name" != seeds ] || continue
  work="$build/corpus/$name"
  log="$build/$name.log"
  mkdir -p "$work"
  if ! "$program" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
    -artifact_prefix="$build/found/$name-" -print_final_stats=1 \
    "$work" "fuzz/corpus/$name" >"$log" 2>&1; then
    tail -n 40 "$log" >&2
    echo "fuzz_$name found a fault; its input is in $build/found" >&2
    exit 1
  fi
  runs=$(awk '/^stat::number_of_executed_units/ {print $2}' "$log")
  echo "fuzz_$name: $runs runs in ${seconds} s, corpus $(ls "$work" | wc -l)"
done
