#!/usr/bin/env bash
# The planner's file survives the program being killed at any moment: while it makes "Data.edb", while
# plans fire, and while the plans a jump of the wall clock passed over are marked. After each SIGKILL the file passes SQLite's integrity check, holds every plan, and
# every plan whose program was started is marked executed (the mark is stored before the plan runs).
# Usage: tst_kill_planner.sh [SEED]   (or KILL_SEED=SEED; a number from 0 to 32767). The moments of the
# kills come from the seed, which the test prints with them, so a failing run's kills can be given again.
source "$(dirname "$0")/lib.sh"

KILLS=${KILLS:-50}
KILL_SEED=${1:-${KILL_SEED:-$RANDOM}}
LANES=3 # programs killed side by side, each with its own folders, single-instance lock and socket
PLANS=8

# lane_setup LANE: a program folder and a marker program for each plan.
lane_setup() {
    local lane=$1 dir="$E2E_WORK/lane$1"
    mkdir -p "$dir/program" "$dir/runtime" "$dir/config" "$dir/markers" "$dir/tmp"
    chmod 700 "$dir/runtime"
    cp "$E2E_PROGRAM_BUILD_DIR/tarrowin" "$E2E_PROGRAM_BUILD_DIR/tarrowin.portable" "$dir/program/"
    local i
    for i in $(seq 1 $PLANS); do
        # A program started just before a kill may run late: its marker names the round it belongs to.
        printf '#!/bin/sh\ntouch "%s/markers/$(cat "%s/round")-%s"\n' "$dir" "$dir" "$i" > "$dir/plan$i"
        chmod +x "$dir/plan$i"
    done
}

# fill_plans LANE: open-file plans, one a second from 09:00:01, each starting its marker program.
fill_plans() {
    local dir="$E2E_WORK/lane$1" i values=()
    for i in $(seq 1 $PLANS); do
        values+=("('2026-12-14', '09:00:0$i.000', '打开文件', '每日定时执行', 'plan$i', '', '未执行', '$dir/plan$i')")
    done
    sqlite3 "$dir/program/Data.edb" "INSERT INTO \"计划表\" (\"日期\", \"时间\", \"类型\", \"执行方式\", \"名称\",
        \"说明\", \"状态\", \"文件\") VALUES $(IFS=,; echo "${values[*]}");"
}

# kill_delays LANE ROUNDS: the seconds each round of the lane waits before its kill, drawn from the seed.
# The file is made on the first tick, about a second after the start; plans fire from then on.
kill_delays() {
    awk -v seed="$KILL_SEED" -v lane="$1" -v rounds="$2" \
        'BEGIN { srand(seed * 10 + lane); for (i = 1; i <= rounds; i++) printf "%.2f ", 0.6 + rand() * 3 }'
}

# run_lane LANE ROUNDS: start, kill at a random moment, check; every fourth round starts without a file.
run_lane() {
    local lane=$1 rounds=$2 dir="$E2E_WORK/lane$1" round result="ok" filled=0 made=0 ran=0
    local delays
    read -r -a delays <<< "$(kill_delays "$lane" "$rounds")"
    for round in $(seq 1 "$rounds"); do
        local db="$dir/program/Data.edb" fresh=0
        if [ $((round % 4)) -eq 1 ] || [ $filled -eq 0 ]; then
            rm -f "$db" "$db-wal" "$db-shm"
            fresh=1
            filled=0
        fi
        echo "$round" > "$dir/round"
        # The single-instance socket falls back to the temporary folder when the runtime path is long.
        XDG_RUNTIME_DIR="$dir/runtime" TMPDIR="$dir/tmp" XDG_CONFIG_HOME="$dir/config" QT_QPA_PLATFORM=offscreen \
            with_faketime '2026-12-14 08:59:59' "$dir/program/tarrowin" > /dev/null 2>&1 &
        local pid=$!
        # The file is made at the start; plans fire from then on.
        sleep "${delays[round - 1]}"
        if ! kill -KILL "$pid" 2>/dev/null; then
            result="lane $lane round $round: the program ended before it was killed"
            break
        fi
        wait "$pid" 2>/dev/null || true
        if [ ! -e "$db" ]; then
            continue
        fi
        local integrity
        integrity=$(sqlite3 "$db" 'PRAGMA integrity_check' 2>&1)
        if [ "$integrity" != ok ]; then
            result="lane $lane round $round: integrity check says: $integrity"
            break
        fi
        if [ $fresh -eq 1 ]; then
            # Killed while making the file: it is empty (the next start fills it) or complete.
            local tables
            tables=$(sqlite3 "$db" "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name IN
                ('计划表', '记事表', '理财表')")
            if [ "$tables" = 0 ]; then
                continue
            fi
            made=$((made + 1))
            if [ "$tables" != 3 ]; then
                result="lane $lane round $round: $tables of the three tables"
                break
            fi
            fill_plans "$lane"
            filled=1
            continue
        fi
        local count
        count=$(sqlite3 "$db" 'SELECT count(*) FROM "计划表"')
        if [ "$count" != $PLANS ]; then
            result="lane $lane round $round: $count plans instead of $PLANS"
            break
        fi
        local marker
        for marker in "$dir/markers/$round-"*; do
            [ -e "$marker" ] || continue
            local name status
            name="plan${marker##*-}"
            status=$(sqlite3 "$db" "SELECT \"状态\" FROM \"计划表\" WHERE \"名称\" = '$name'")
            if [ "$status" != 已执行 ]; then
                result="lane $lane round $round: $name ran but is marked '$status'"
                break 2
            fi
            ran=$((ran + 1))
        done
    done
    echo "$result" > "$dir/result"
    echo "$made $ran" > "$dir/counts"
}

ROUNDS=$(((KILLS + LANES - 1) / LANES))
echo "kill seed: $KILL_SEED (KILLS=$KILLS KILL_SEED=$KILL_SEED to replay)"
for lane in $(seq 1 $LANES); do
    echo "lane $lane kills after (s): $(kill_delays "$lane" "$ROUNDS")"
    lane_setup "$lane"
done
for lane in $(seq 1 $LANES); do
    run_lane "$lane" "$ROUNDS" &
    E2E_PIDS+=($!)
done
wait "${E2E_PIDS[@]}" 2>/dev/null || true
E2E_PIDS=()
made=0
ran=0
for lane in $(seq 1 $LANES); do
    check "lane $lane: $(cat "$E2E_WORK/lane$lane/result")" test "$(cat "$E2E_WORK/lane$lane/result")" = ok
    read -r lane_made lane_ran < "$E2E_WORK/lane$lane/counts"
    made=$((made + lane_made))
    ran=$((ran + lane_ran))
done
echo "files made before a kill: $made; plans that ran before a kill, each found marked: $ran"
check "some kills came after plans had run" test "$ran" -gt 0

# Killed while the plans that a jump of the wall clock passed over are being marked: the program marks them
# all together or none of them, never some marked and the rest lost from the list. The program's wall
# clock is read from a file, so the test moves it forward under the running program.
MISSED_PLANS=300
MISSED_ROUNDS=8
missed="$E2E_WORK/missed"
mkdir -p "$missed/program" "$missed/runtime" "$missed/config" "$missed/tmp"
chmod 700 "$missed/runtime"
cp "$E2E_PROGRAM_BUILD_DIR/tarrowin" "$E2E_PROGRAM_BUILD_DIR/tarrowin.portable" "$missed/program/"
missed_db="$missed/program/Data.edb"
clock_file="$missed/faketime"
library=$(ls /usr/lib/*/faketime/libfaketime.so.1 2>/dev/null | head -n1)
start_missed() {
    XDG_RUNTIME_DIR="$missed/runtime" TMPDIR="$missed/tmp" XDG_CONFIG_HOME="$missed/config" \
        QT_QPA_PLATFORM=offscreen LD_PRELOAD="$library" FAKETIME_TIMESTAMP_FILE="$clock_file" FAKETIME_NO_CACHE=1 \
        FAKETIME_DONT_FAKE_MONOTONIC=1 "$missed/program/tarrowin" > /dev/null 2>&1 &
    MISSED_PID=$!
}
has_tables() { sqlite3 "$missed_db" '.tables' 2>/dev/null | grep -q 计划表; }
echo "@2026-12-14 08:59:00" > "$clock_file"
start_missed
require "the program makes a file to fill" wait_for 15 has_tables
kill -TERM "$MISSED_PID"
wait "$MISSED_PID" 2>/dev/null || true
values=()
for i in $(seq 1 $MISSED_PLANS); do
    values+=("('2026-12-14', '09:00:00.000', '任务提醒', '每日定时执行', 'm$i', '', '未执行', '')")
done
sqlite3 "$missed_db" "INSERT INTO \"计划表\" (\"日期\", \"时间\", \"类型\", \"执行方式\", \"名称\", \"说明\", \"状态\",
    \"文件\") VALUES $(IFS=,; echo "${values[*]}");"
cp "$missed_db" "$missed/template.edb"
# The last round waits long enough for the marks to be made, so one round at least sees them made.
read -r -a missed_delays <<< "$(awk -v seed="$KILL_SEED" -v rounds=$((MISSED_ROUNDS - 1)) \
    'BEGIN { srand(seed * 10 + 9); for (i = 1; i <= rounds; i++) printf "%.2f ", rand() * 1.6; print "3" }')"
echo "missed-marking kills after the jump (s): ${missed_delays[*]}"
planner_open() { [ -e "$missed_db-shm" ]; }
all_or_none=ok
all_marked=0
for round in $(seq 1 $MISSED_ROUNDS); do
    rm -f "$missed_db" "$missed_db-wal" "$missed_db-shm"
    cp "$missed/template.edb" "$missed_db"
    echo "@2026-12-14 08:59:00" > "$clock_file"
    start_missed
    if ! wait_for 15 planner_open; then
        all_or_none="round $round: the planner did not open its file"
        kill -KILL "$MISSED_PID" 2>/dev/null || true
        break
    fi
    echo "@2026-12-14 09:05:00" > "$clock_file"
    sleep "${missed_delays[round - 1]}"
    kill -KILL "$MISSED_PID" 2>/dev/null || true
    wait "$MISSED_PID" 2>/dev/null || true
    integrity=$(sqlite3 "$missed_db" 'PRAGMA integrity_check' 2>&1)
    marked=$(sqlite3 "$missed_db" 'SELECT count(*) FROM "计划表" WHERE "状态" = '"'已执行'"'')
    if [ "$integrity" != ok ] || { [ "$marked" != 0 ] && [ "$marked" != $MISSED_PLANS ]; }; then
        all_or_none="round $round: integrity '$integrity', $marked of $MISSED_PLANS marked"
        break
    fi
    [ "$marked" = 0 ] || all_marked=$((all_marked + 1))
done
check "killed while marking missed plans: all or none marked ($all_or_none)" test "$all_or_none" = ok
check "some rounds found all $MISSED_PLANS marked ($all_marked of $MISSED_ROUNDS)" test "$all_marked" -gt 0
finish
