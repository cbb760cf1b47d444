#!/usr/bin/env bash
# Runs one test process with a temporary home, runtime and config folder and a private session bus,
# so nothing it does reaches the real user's files or desktop.
set -euo pipefail
scratch=$(mktemp -d "${TMPDIR:-/tmp}/tarrowin-test.XXXXXX")
mkdir -p "$scratch"/{home,runtime,config,tmp}
chmod 700 "$scratch/runtime"
export HOME="$scratch/home" XDG_RUNTIME_DIR="$scratch/runtime" XDG_CONFIG_HOME="$scratch/config"
export TMPDIR="$scratch/tmp" QT_QPA_PLATFORM=offscreen
unset DISPLAY WAYLAND_DISPLAY
status=0
dbus-run-session -- "$@" || status=$?
# A failed test leaves its files for inspection.
if [ "$status" -eq 0 ]; then rm -rf "$scratch"; else echo "test files kept in $scratch"; fi
exit "$status"
