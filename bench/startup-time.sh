#!/usr/bin/env bash
# Start-up time to a mapped window, the clock against the floor (bench_labelclock, a bare Qt Widgets label
# showing the time), each started in turn RUNS times in one Xvfb. The moment of mapping is taken from the
# X server's MapNotify event, not by polling, and the median and quartiles are printed, so a busy machine
# shows as spread rather than as a wrong figure.
# Usage: bench/startup-time.sh [RUNS]   (default 15; needs a built build/bin/tarrowin and build/bench;
# TARROWIN_BENCH_PLANS=N fills the clock's "Data.edb" with N plans of other days and one armed for late
# today.)
set -euo pipefail
source "$(dirname "$0")/lib.sh"
on_own_bus "$@"
cd "$(dirname "$0")/.."
runs=${1:-15}
start_bench
# A first start writes the settings and the skin a user's clock reads at every start.
make_plans "$work/program" "${TARROWIN_BENCH_PLANS:-0}"

# Every window mapped on the screen, one time stamp (microseconds) per line.
: > "$work/maps"
stdbuf -oL xev -root -event substructure 2> /dev/null | while IFS= read -r line; do
    case $line in MapNotify*) echo "${EPOCHREALTIME/./}" >> "$work/maps" ;; esac
done &
pids+=("$!")
sleep 1

# startup COMMAND...: starts the program, waits (up to 20 s) for its first window to be mapped, prints the
# milliseconds that took and ends the program.
startup() {
    local before begin pid tries=0
    before=$(wc -l < "$work/maps")
    begin=${EPOCHREALTIME/./}
    "$@" > /dev/null 2>&1 &
    pid=$!
    until [ "$(wc -l < "$work/maps")" -gt "$before" ]; do
        tries=$((tries + 1))
        [ $tries -lt 4000 ] || { echo "$1: no window" >&2; exit 1; }
        sleep 0.005
    done
    echo $((($(sed -n "$((before + 1))p" "$work/maps") - begin) / 1000))
    kill "$pid"
    wait "$pid" 2>/dev/null || true
}

declare -A times_of
for ((i = 0; i < runs; ++i)); do
    times_of[tarrowin]+="$(startup "$work/program/tarrowin") "
    times_of[floor]+="$(startup build/bench/bench_labelclock) "
done

summary() { tr ' ' '\n' | grep . | sort -n | awk '{ v[NR] = $1 } END {
    printf "%10d %10d %10d", v[int((NR + 3) / 4)], v[int((NR + 1) / 2)], v[int((3 * NR + 3) / 4)] }'; }
printf '%-10s %10s %10s %10s   (ms to the mapped window, %d runs)\n' program "lower q." median "upper q." "$runs"
for name in tarrowin floor; do
    printf '%-10s %s\n' "$name" "$(summary <<< "${times_of[$name]}")"
done
