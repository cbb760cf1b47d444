#!/usr/bin/env bash
# Installs what is missing, builds and starts the clock.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/packages.sh
ensure_packages "${BUILD_PACKAGES[@]}" "${RUNTIME_PACKAGES[@]}"
build_clock
exec build/bin/tarrowin
