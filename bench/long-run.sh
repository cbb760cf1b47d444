#!/usr/bin/env bash
# A day of use: the clock runs at 60 times the speed of the wall clock under libfaketime for 24 simulated
# hours, and every simulated hour (a real minute) the calendar tool and then the editor with its preview
# are opened from the menu and closed. Prints the clock's resident and proportional memory at the start
# (after the first round, once the windows were let go) and every few simulated hours, and the end's
# difference to the start. Uses the end-to-end tests' desktop (Xvfb, fluxbox) and menu clicks.
# Usage: bench/long-run.sh   (needs a built build/bin/tarrowin; takes about 25 minutes)
#   TARROWIN_BENCH_HOURS=N simulates N hours instead of 24.
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/lib.sh
on_own_bus "$@"
use_test_desktop
hours=${TARROWIN_BENCH_HOURS:-24}
speed=60

# The day starts at midnight; the wall clock runs $speed times as fast, the timers at their real pace.
clock_on_test_desktop "2026-12-14 00:00:00 x$speed"

row() { awk -v n="$1" -v r="$(clock_kib Rss)" -v p="$(clock_kib Pss)" 'BEGIN { printf "%-28s %8.1f %8.1f\n", n, r / 1024, p / 1024 }'; }
# One simulated hour: both windows opened and closed, then the rest of the real minute at rest.
hour() {
    local began=$SECONDS
    open_window 4 日历工具框 && sleep 1 && close_window 日历工具框
    open_window 3 时钟设置 && sleep 1 && close_window 时钟设置
    sleep $((60 * 60 / speed - (SECONDS - began)))
}

printf '%-28s %8s %8s\n' "clock at ${speed}x" "RSS MiB" "PSS MiB"
row "at rest, before any window"
hour
start_rss=$(clock_kib Rss)
start_pss=$(clock_kib Pss)
row "start: after simulated hour 1"
for ((h = 2; h <= hours; h++)); do
    hour
    if ((h % 4 == 0 || h == hours)); then row "after simulated hour $h"; fi
done
awk -v r="$(clock_kib Rss)" -v p="$(clock_kib Pss)" -v r0="$start_rss" -v p0="$start_pss" \
    'BEGIN { printf "%-28s %+8.1f %+8.1f\n", "end against start", (r - r0) / 1024, (p - p0) / 1024 }'
