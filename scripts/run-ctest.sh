#!/usr/bin/env bash
# Runs the tests of a build tree (or one of its test folders). Under CI=true a
# skipped test fails the run: nothing may stop being checked unnoticed.
set -euo pipefail
log=$(mktemp)
trap 'rm -f "$log"' EXIT
status=0
ctest --test-dir "$1" --output-on-failure --parallel "$(nproc)" --timeout 600 | tee "$log" ||
  status=$?
if [ "${CI:-}" = true ] && grep -q '\*\*\*Skipped' "$log"; then
  echo "Skipped tests fail a CI run:" >&2
  grep '\*\*\*Skipped' "$log" >&2
  exit 1
fi
exit "$status"
