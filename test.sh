#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test (unit, widget and end-to-end) with CTest.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/packages.sh
ensure_packages "${BUILD_PACKAGES[@]}" "${RUNTIME_PACKAGES[@]}" "${TEST_PACKAGES[@]}"
build_clock
ctest --test-dir build --output-on-failure "$@"
