#!/usr/bin/env bash
# Instructions the clock runs per second at rest, against the floor (bench_labelclock, a bare Qt Widgets
# label showing the time): both run under callgrind in one Xvfb, their counters are zeroed once they have
# settled, and after SECONDS the instructions since are printed per tick, with the clock's heaviest
# functions. Instruction counts hold steady where CPU time on a shared machine does not; they leave out the
# kernel and the X server.
# Usage: bench/tick-cost.sh [SECONDS]   (default 60; needs valgrind and xdotool, a built build/bin/tarrowin and
# build/bench; TARROWIN_BENCH_PLANS=N fills the clock's "Data.edb" with N plans; the callgrind files stay
# in TARROWIN_BENCH_CALLGRIND=DIR if it is set.)
set -euo pipefail
command -v valgrind > /dev/null || { echo "needs valgrind (apt-get install valgrind)" >&2; exit 1; }
source "$(dirname "$0")/lib.sh"
on_own_bus "$@"
cd "$(dirname "$0")/.."
seconds=${1:-60}
start_bench
make_plans "$work/program" "${TARROWIN_BENCH_PLANS:-0}"
out=${TARROWIN_BENCH_CALLGRIND:-$work/callgrind}
mkdir -p "$out"

declare -A pid_of
for name in tarrowin floor; do
    program="$work/program/tarrowin"
    [ "$name" = floor ] && program=build/bench/bench_labelclock
    valgrind --tool=callgrind --callgrind-out-file="$out/$name.%p" "$program" > /dev/null 2>&1 &
    pid_of[$name]=$!
    pids+=("$!")
done
# Under callgrind the start-up takes many seconds; the counting starts once both windows are mapped and
# have settled.
for title in '^Morvane$' '^Tarrowin floor$'; do wait_window 120 --name "$title"; done
sleep 20
for name in tarrowin floor; do callgrind_control -z "${pid_of[$name]}" > /dev/null 2>&1; done
sleep "$seconds"
for name in tarrowin floor; do callgrind_control -d "${pid_of[$name]}" > /dev/null 2>&1; done

total() { callgrind_annotate "$1" 2> /dev/null | awk '/PROGRAM TOTALS/ { gsub(",", "", $1); print $1 }'; }
printf '%-10s %16s\n' program "instructions/s"
for name in tarrowin floor; do
    file=$(ls "$out/$name.${pid_of[$name]}".* | head -n1)
    printf '%-10s %16.0f\n' "$name" "$(awk -v t="$(total "$file")" -v s="$seconds" 'BEGIN { print t / s }')"
done
echo
echo "the clock's heaviest functions (inclusive, per second):"
file=$(ls "$out/tarrowin.${pid_of[tarrowin]}".* | head -n1)
callgrind_annotate --inclusive=yes "$file" 2> /dev/null |
    awk -v s="$seconds" '/^ *[0-9,]+ \(/ && /tarrowin\]$/ && !/main|exec|notify|impl\(/ {
        n = $1; gsub(",", "", n); sub(/^ *[0-9,]+ \([ 0-9.%]+\) +/, ""); sub(/ \[.*$/, "");
        printf "%12.0f %s\n", n / s, $0 }' | head -n 12
