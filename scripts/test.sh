#!/usr/bin/env bash
# Installs what is missing, builds and runs every test (unit, widget, end-to-end).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/check-layers.sh
scripts/build.sh
export QT_QPA_PLATFORM=offscreen
scripts/run-ctest.sh "${PHONIX_BUILD_DIR:-build}"
