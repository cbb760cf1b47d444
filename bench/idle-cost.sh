#!/usr/bin/env bash
# The clock's idle cost beside two others in one Xvfb: the floor (bench_labelclock, a bare Qt Widgets label
# showing the time) and the classic "xclock -digital -update 1". For each it prints the start-up time to a
# mapped window, the CPU seconds used per minute (all threads) and the resident and proportional memory,
# then each thread's CPU time and wake-ups.
# Usage: bench/idle-cost.sh [seconds]   (default 60; needs a built build/bin/tarrowin and build/bench;
# TARROWIN_BENCH_PROGRAM_DIR names another program folder to measure, such as an older build's bin/;
# TARROWIN_BENCH_PLANS=N fills the clock's "Data.edb" with N plans of other days and one armed for late
# today. Run it under LANG=C.UTF-8 and LANG=zh_CN.UTF-8 to see what the Chinese fonts cost.
# TARROWIN_BENCH_ACCOUNT=1 sets the clock's sync account first, to a local Radicale with the password in a
# GNOME Keyring of the script's own; the clock syncs at its start, then every 15 minutes.
# TARROWIN_BENCH_SMAPS=DIR keeps each program's /proc/PID/smaps in DIR, to see which mappings differ.
# TARROWIN_BENCH_ROUNDS=N measures N windows of SECONDS one after the other and prints the clock's CPU
# against the floor's for each and their median; the table then covers all of them.)
set -euo pipefail
source "$(dirname "$0")/lib.sh"
on_own_bus "$@"
cd "$(dirname "$0")/.."
seconds=${1:-60}
rounds=${TARROWIN_BENCH_ROUNDS:-1}
start_bench "${TARROWIN_BENCH_PROGRAM_DIR:-build/bin}"

now_ns() { date +%s%N; }
mapped() { xdotool search --onlyvisible --name "$1" > /dev/null 2>&1; }

# start NAME TITLE COMMAND...: starts the program, waits (up to 20 s) for its window to be mapped and
# records its process and start-up time in milliseconds.
names=()
declare -A pid_of startup_of
start() {
    local name=$1 title=$2
    shift 2
    local begin
    begin=$(now_ns)
    "$@" > /dev/null 2>&1 &
    local pid=$!
    pids+=("$pid")
    local tries=0
    until mapped "$title"; do
        tries=$((tries + 1))
        [ $tries -lt 2000 ] || { echo "$name: no window" >&2; exit 1; }
        sleep 0.01
    done
    names+=("$name")
    pid_of[$name]=$pid
    startup_of[$name]=$((($(now_ns) - begin) / 1000000))
}

[ "${TARROWIN_BENCH_PLANS:-0}" -eq 0 ] || make_plans "$work/program" "$TARROWIN_BENCH_PLANS"
[ -z "${TARROWIN_BENCH_ACCOUNT:-}" ] || set_sync_account "$work/program"
start tarrowin '^Morvane$' "$work/program/tarrowin"
start floor '^Tarrowin floor$' build/bench/bench_labelclock
start xclock '^xclock$' xclock -digital -update 1
sleep 3

# CPU time of all the process's threads, in nanoseconds.
cpu_ns() { cat /proc/"$1"/task/*/schedstat | awk '{ sum += $1 } END { printf "%d\n", sum }'; }
kib() { awk -v key="$2:" '$1 == key { print $2 }' "/proc/$1/smaps_rollup"; }

# Each thread's id, name, CPU nanoseconds and times it ran, for the per-thread lines after the table.
threads() {
    local task
    for task in /proc/"$1"/task/*; do
        echo "${task##*/} $(tr ' ' _ < "$task/comm") $(cut -d' ' -f1,3 "$task/schedstat")"
    done
}

declare -A cpu_start
for name in "${names[@]}"; do
    cpu_start[$name]=$(cpu_ns "${pid_of[$name]}")
    threads "${pid_of[$name]}" > "$work/$name.threads"
done
# On a shared machine a burst of other work can sway one window of time: with several rounds, the spread
# of their differences shows how far.
differences=()
for ((round = 1; round <= rounds; round++)); do
    clock_before=$(cpu_ns "${pid_of[tarrowin]}")
    floor_before=$(cpu_ns "${pid_of[floor]}")
    sleep "$seconds"
    [ "$rounds" -gt 1 ] || continue
    clock_used=$(($(cpu_ns "${pid_of[tarrowin]}") - clock_before))
    floor_used=$(($(cpu_ns "${pid_of[floor]}") - floor_before))
    awk -v r="$round" -v t="$clock_used" -v f="$floor_used" -v secs="$seconds" 'BEGIN {
        printf "round %d: clock %.2f, floor %.2f CPU ms/minute\n", r, t / 1e6 * 60 / secs, f / 1e6 * 60 / secs }'
    differences+=("$(awk -v t="$clock_used" -v f="$floor_used" 'BEGIN { printf "%.1f", (t / f - 1) * 100 }')")
done
seconds=$((seconds * rounds))

printf '%-10s %12s %14s %10s %10s %10s\n' program "start-up ms" "CPU s/minute" "RSS MiB" "PSS MiB" "anon MiB"
declare -A figures_of
for name in "${names[@]}"; do
    pid=${pid_of[$name]}
    used=$(($(cpu_ns "$pid") - cpu_start[$name]))
    figures_of[$name]="${startup_of[$name]} $(awk -v c="$used" -v secs="$seconds" 'BEGIN { print c / 1e9 * 60 / secs }') \
$(kib "$pid" Rss) $(kib "$pid" Pss) $(kib "$pid" Anonymous)"
    awk -v n="$name" -v f="${figures_of[$name]}" 'BEGIN { split(f, v, " ");
        printf "%-10s %12d %14.4f %10.1f %10.1f %10.1f\n", n, v[1], v[2], v[3] / 1024, v[4] / 1024, v[5] / 1024 }'
done
# The clock against the floor, as the goals are put.
awk -v t="${figures_of[tarrowin]}" -v f="${figures_of[floor]}" 'BEGIN { split(t, a, " "); split(f, b, " ");
    printf "%-10s %+12d %+13.0f%% %+10.1f %+10.1f %+10.1f\n", "difference", a[1] - b[1],
        (a[2] / b[2] - 1) * 100, (a[3] - b[3]) / 1024, (a[4] - b[4]) / 1024, (a[5] - b[5]) / 1024 }'
if [ "$rounds" -gt 1 ]; then
    printf '%s\n' "${differences[@]}" | sort -n | awk '{ d[NR] = $1 } END {
        m = NR % 2 ? d[(NR + 1) / 2] : (d[NR / 2] + d[NR / 2 + 1]) / 2
        printf "CPU against the floor, median of %d rounds: %+.0f%% (%+.0f%% to %+.0f%%)\n", NR, m, d[1], d[NR] }'
fi
# Where the CPU time went: each thread's share and how often it woke, per minute.
echo
printf '%-10s %-18s %14s %14s\n' program thread "CPU ms/minute" "runs/minute"
for name in "${names[@]}"; do
    threads "${pid_of[$name]}" | awk -v n="$name" -v secs="$seconds" 'NR == FNR { cpu[$1] = $3; runs[$1] = $4; next }
        $1 in cpu { printf "%-10s %-18s %14.2f %14.0f\n", n, $2, ($3 - cpu[$1]) / 1e6 * 60 / secs,
            ($4 - runs[$1]) * 60 / secs }' "$work/$name.threads" -
done
if [ -n "${TARROWIN_BENCH_ACCOUNT:-}" ]; then
    echo
    grep -h '^Sync' "$XDG_CONFIG_HOME/Brisquel/Tarrowin.conf" || echo "the clock has not synced" >&2
fi
if [ -n "${TARROWIN_BENCH_SMAPS:-}" ]; then
    mkdir -p "$TARROWIN_BENCH_SMAPS"
    for name in "${names[@]}"; do cp "/proc/${pid_of[$name]}/smaps" "$TARROWIN_BENCH_SMAPS/$name.smaps"; done
fi
