#!/usr/bin/env bash
# What each window beside the clock costs once it was opened: the clock's resident and proportional memory
# at rest, then after the calendar tool was opened from the menu and closed, then after the editor with its
# preview was opened and closed. Uses the end-to-end tests' desktop (Xvfb, fluxbox) and menu clicks.
# Usage: bench/window-cost.sh   (needs a built build/bin/tarrowin)
set -euo pipefail
cd "$(dirname "$0")/.."
if [ -z "${TARROWIN_BENCH_BUS:-}" ]; then
    TARROWIN_BENCH_BUS=1 exec dbus-run-session -- "$0" "$@"
fi
export E2E_PROGRAM_BUILD_DIR=$PWD/build/bin LC_ALL=C.UTF-8
source tests/e2e/lib.sh
trap - ERR

start_desktop
make_program_folder
export HOME="$E2E_WORK/home" XDG_CONFIG_HOME="$E2E_WORK/config" XDG_RUNTIME_DIR="$E2E_WORK/runtime"
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
start_clock
wait_for 15 clock_visible
sleep 3

kib() { awk -v key="$1:" '$1 == key { print $2 }' "/proc/$CLOCK_PID/smaps_rollup"; }
row() { awk -v n="$1" -v r="$(kib Rss)" -v p="$(kib Pss)" 'BEGIN { printf "%-34s %8.1f %8.1f\n", n, r / 1024, p / 1024 }'; }
printf '%-34s %8s %8s\n' "clock" "RSS MiB" "PSS MiB"
row "at rest"
# The menu's entries: 1 更改外观, 2 系统设置, 3 编辑外观, 4 日历工具.
click_clock_menu_entry 4 && wait_for 10 shown 日历工具框
sleep 2
row "calendar tool open"
wmctrl -c 日历工具框 || true
wait_for 10 gone 日历工具框
sleep 2
row "calendar tool closed"
click_clock_menu_entry 3 && wait_for 10 shown 时钟设置
sleep 2
row "editor and preview open"
wmctrl -c 时钟设置 || true
wait_for 10 gone 时钟设置
sleep 2
row "editor and preview closed"
