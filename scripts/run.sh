#!/usr/bin/env bash
# Sets up, builds and starts Tresoria. Arguments are account files to open.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
exec "${BUILD_DIR:-build}/bin/tresoria" "$@"
