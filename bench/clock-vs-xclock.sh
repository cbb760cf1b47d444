#!/usr/bin/env bash
# Runs the clock and the classic "xclock -digital -update 1" side by side in one Xvfb and prints, for each,
# the CPU seconds used per minute and the resident memory, with the ratios.
# Usage: bench/clock-vs-xclock.sh [seconds]   (default 60; needs a built build/bin/tarrowin)
set -euo pipefail
# Everything runs on a session bus of its own that ends with the script.
if [ -z "${TARROWIN_BENCH_BUS:-}" ]; then
    TARROWIN_BENCH_BUS=1 exec dbus-run-session -- "$0" "$@"
fi
cd "$(dirname "$0")/.."
seconds=${1:-60}
work=$(mktemp -d)
pids=()
clock_pid=""
stop_all() {
    # The clock first, so its session bus ends with it.
    [ -z "$clock_pid" ] || kill "$clock_pid" 2>/dev/null || true
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
    wait 2>/dev/null
    rm -rf "$work"
}
trap stop_all EXIT

exec 5> "$work/display"
Xvfb -displayfd 5 -screen 0 1024x768x24 -nolisten tcp > /dev/null 2>&1 &
pids+=($!)
while [ ! -s "$work/display" ]; do sleep 0.1; done
export DISPLAY=":$(head -n1 "$work/display")" QT_QPA_PLATFORM=xcb
export HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime"
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR" "$work/program"
chmod 700 "$XDG_RUNTIME_DIR"
cp -r build/bin/. "$work/program/"
rm -f "$work/program/csk/Default.csk"

"$work/program/tarrowin" &
clock_pid=$!
xclock -digital -update 1 &
pids+=($!)
sleep 3
xclock_pid=${pids[1]}

# CPU time of all the process's threads, in nanoseconds.
cpu_ns() { cat /proc/"$1"/task/*/schedstat | awk '{ sum += $1 } END { printf "%d\n", sum }'; }
rss_kib() { awk '/^VmRSS:/ {print $2}' "/proc/$1/status"; }

clock_start=$(cpu_ns "$clock_pid")
xclock_start=$(cpu_ns "$xclock_pid")
sleep "$seconds"
clock_used=$(($(cpu_ns "$clock_pid") - clock_start))
xclock_used=$(($(cpu_ns "$xclock_pid") - xclock_start))

awk -v c="$clock_used" -v x="$xclock_used" -v s="$seconds" \
    -v cr="$(rss_kib "$clock_pid")" -v xr="$(rss_kib "$xclock_pid")" 'BEGIN {
    cm = c / 1e9 * 60 / s; xm = x / 1e9 * 60 / s
    printf "%-10s %14s %12s\n", "program", "CPU s/minute", "RSS MiB"
    printf "%-10s %14.4f %12.1f\n", "tarrowin", cm, cr / 1024
    printf "%-10s %14.4f %12.1f\n", "xclock", xm, xr / 1024
    printf "ratio CPU: %s   ratio RSS: %.1fx\n", (xm > 0 ? sprintf("%.2fx", cm / xm) : "n/a (xclock used no measurable CPU)"), cr / xr
}'
