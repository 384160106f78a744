#!/usr/bin/env bash
# Installs what is missing, builds and starts Phonix Station.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh
exec "${PHONIX_BUILD_DIR:-build}/phonix-station" "$@"
