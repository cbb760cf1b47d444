#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test (unit, widget and end-to-end) with CTest; arguments
# go to CTest (-R REGEX runs some). A plain run is the "default" preset of CMakePresets.json in build/;
# TARROWIN_PRESET=bench adds the benchmarks, and TARROWIN_CMAKE_ARGS options for this run only.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/packages.sh
ensure_packages "${BUILD_PACKAGES[@]}" "${RUNTIME_PACKAGES[@]}" "${TEST_PACKAGES[@]}"
build_clock
ctest --preset "${TARROWIN_PRESET:-default}" "$@"
