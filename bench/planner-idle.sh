#!/usr/bin/env bash
# The planner's idle cost: the clock with its planner (this build) beside the clock alone (a build without
# the planner, such as one of the commit before it), side by side in one Xvfb. The planner's clock has a
# "Data.edb" with a plan armed for late in the day and the reminder window not yet made. Prints CPU
# seconds per minute (all threads), RSS and PSS of each, and the difference.
# Usage: bench/planner-idle.sh <program folder of the clock alone> [seconds]   (default 60)
# With TARROWIN_BENCH_PLANS=N the planner's table also holds N plans due on other days; given build/bin as
# the clock alone, that compares the idle cost of N plans with that of none.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
on_own_bus "$@"
cd "$(dirname "$0")/.."
alone=${1:?the program folder of a clock built without the planner}
seconds=${2:-60}
work=$(mktemp -d)
pids=()
stop_all() {
    local p
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
    # The clocks were started from subshells: wait for them by their ids, as they save on the way out.
    for p in "${pids[@]}"; do
        while kill -0 "$p" 2>/dev/null; do sleep 0.1; done
    done
    rm -rf "$work"
}
trap stop_all EXIT

source bench/lib.sh
start_xvfb "$work"
pids+=("$xvfb_pid")
export HOME="$work/home" XDG_CONFIG_HOME="$work/config"
mkdir -p "$HOME" "$XDG_CONFIG_HOME"

# prepare NAME FOLDER: a program folder and a runtime folder of its own (each copy is the only one there).
prepare() {
    mkdir -p "$work/$1/program" "$work/$1/runtime"
    chmod 700 "$work/$1/runtime"
    cp -r "$2/." "$work/$1/program/"
    rm -f "$work/$1/program/csk/Default.csk" "$work/$1/program/Data.edb"*
}
# run NAME: starts the program and waits for its window; prints its process id.
run() {
    XDG_RUNTIME_DIR="$work/$1/runtime" "$work/$1/program/tarrowin" > /dev/null 2>&1 &
    local pid=$!
    wait_window 20 --pid "$pid"
    echo "$pid"
}

prepare alone "$alone"
prepare planner build/bin
# The first start makes Data.edb; then a plan is armed for 23:59:59 and a few more wait in the table.
pid=$(run planner)
until [ -s "$work/planner/program/Data.edb" ]; do sleep 0.1; done
sleep 1
kill "$pid"
wait "$pid" 2>/dev/null || true
fill_plans "$work/planner/program/Data.edb" "${TARROWIN_BENCH_PLANS:-0}"
sqlite3 "$work/planner/program/Data.edb" "INSERT INTO \"计划表\" (\"日期\", \"时间\", \"类型\", \"执行方式\", \"名称\",
    \"状态\") VALUES (date('now'), '07:00:00.000', '任务提醒', '每工作日定时执行', '起床', '未执行'),
    (date('now', '+3 days'), '12:00:00.000', '打开文件', '执行一次', '报表', '未执行')"

pid_alone=$(run alone)
pids+=("$pid_alone")
pid_planner=$(run planner)
pids+=("$pid_planner")
sleep 3 # past the start, which opens the file and arms the plan, and the first ticks

cpu_ns() { cat /proc/"$1"/task/*/schedstat | awk '{ sum += $1 } END { printf "%d\n", sum }'; }
kib() { awk -v key="$2:" '$1 == key { print $2 }' "/proc/$1/smaps_rollup"; }
start_alone=$(cpu_ns "$pid_alone")
start_planner=$(cpu_ns "$pid_planner")
sleep "$seconds"
used_alone=$(($(cpu_ns "$pid_alone") - start_alone))
used_planner=$(($(cpu_ns "$pid_planner") - start_planner))

awk -v ca="$used_alone" -v cp="$used_planner" -v secs="$seconds" \
    -v ra="$(kib "$pid_alone" Rss)" -v rp="$(kib "$pid_planner" Rss)" \
    -v pa="$(kib "$pid_alone" Pss)" -v pp="$(kib "$pid_planner" Pss)" 'BEGIN {
    printf "%-20s %14s %10s %10s\n", "program", "CPU s/minute", "RSS MiB", "PSS MiB"
    printf "%-20s %14.4f %10.1f %10.1f\n", "clock alone", ca / 1e9 * 60 / secs, ra / 1024, pa / 1024
    printf "%-20s %14.4f %10.1f %10.1f\n", "clock with planner", cp / 1e9 * 60 / secs, rp / 1024, pp / 1024
    printf "%-20s %13.1f%% %+10.1f %+10.1f\n", "planner adds", (cp - ca) * 100 / ca, (rp - ra) / 1024, (pp - pa) / 1024
}'
