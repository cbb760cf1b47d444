#!/usr/bin/env bash
# Two running clocks, A and B (two program folders, each with its settings and its runtime folder, so both
# run at once), syncing their plans through a real Radicale with the password in a real GNOME Keyring, with
# no --sync-now: a plan made on A fires on B; an edit on B reaches A; with the server down both edit and,
# the server back, nothing is lost; both edit one plan and the copy that reached the server first wins. The
# options window's "日历同步" group and the plan page's sync line are looked at.
#
# TARROWIN_SYNC_INTERVAL_SECONDS shortens the 15 minutes between syncs to a few seconds; a change still
# waits its 10 seconds.
source "$(dirname "$0")/lib.sh"

start_desktop
announce_dpi 96
start_radicale
start_secret_store

# machine NAME: the program folder, settings and runtime folder of one machine.
machine() {
    PROGRAM_DIR="$E2E_WORK/$1"
    export XDG_CONFIG_HOME="$E2E_WORK/config-$1" XDG_RUNTIME_DIR="$E2E_WORK/runtime-$1"
    mkdir -p "$XDG_RUNTIME_DIR"
    chmod 700 "$XDG_RUNTIME_DIR"
    SETTINGS_FILE="$XDG_CONFIG_HOME/Brisquel/Tarrowin.conf"
    DATABASE="$PROGRAM_DIR/Data.edb"
    MACHINE=$1
}
# start_machine NAME: starts that machine's clock; its process is CLOCK_PID_<NAME>.
start_machine() {
    machine "$1"
    TARROWIN_SYNC_INTERVAL_SECONDS=3 "$PROGRAM_DIR/tarrowin" > "$E2E_WORK/clock-$1.log" 2>&1 &
    E2E_PIDS+=($!)
    printf -v "CLOCK_PID_$1" '%s' $!
}
stop_machine() {
    local pid_name="CLOCK_PID_$1"
    kill -TERM "${!pid_name}"
    require "$1: the clock ends" wait_for 15 process_ended "${!pid_name}"
}
# field MACHINE NAME FIELD: a field of the plan called NAME in that machine's file.
field() {
    sqlite3 "$E2E_WORK/$1/Data.edb" "SELECT \"$3\" FROM \"计划表\" WHERE \"名称\" = '$2'" 2>/dev/null
}
has_description() { [ "$(field "$1" "$2" 说明)" = "$3" ]; }
server_has() { grep -qs "$1" "$CALENDAR_DIR"/*.ics; }
synced_once() { grep -qs '^SyncLastDone=' "$E2E_WORK/config-$1/Brisquel/Tarrowin.conf"; }

for name in A B; do
    make_program_folder
    mv "$E2E_WORK/program" "$E2E_WORK/$name"
    machine $name
    echo secret | "$PROGRAM_DIR/tarrowin" --sync-account "$ADDRESS" alice > "$E2E_WORK/account$name.out" 2>&1
    check "$name: the account is set" grep -q "^SyncAddress=$ADDRESS" "$SETTINGS_FILE"
done
start_machine A
start_machine B
require "A: the clock makes its file" wait_for 15 test -s "$E2E_WORK/A/Data.edb"
require "B: the clock makes its file" wait_for 15 test -s "$E2E_WORK/B/Data.edb"
check "A: the clock syncs at its start" wait_for 20 synced_once A
check "B: the clock syncs at its start" wait_for 20 synced_once B

# A plan made on A, by the command line beside A's running clock, fires on B in B's running clock.
due=$(date -d '+50 seconds' '+%Y%m%dT%H%M%S')
cat > "$E2E_WORK/meeting.ics" <<ICS
BEGIN:VCALENDAR
VERSION:2.0
PRODID:-//tarrowin e2e//EN
BEGIN:VEVENT
UID:e2e-meeting@tarrowin
DTSTAMP:20261201T080000Z
DTSTART:$due
SUMMARY:同步会议
DESCRIPTION:从 A 来
BEGIN:VALARM
ACTION:DISPLAY
DESCRIPTION:同步会议
TRIGGER:PT0S
END:VALARM
END:VEVENT
END:VCALENDAR
ICS
machine A
"$PROGRAM_DIR/tarrowin" --import-plans "$E2E_WORK/meeting.ics" > "$E2E_WORK/import.out" 2>&1
check "A: the plan is imported" test "$(field A 同步会议 状态)" = 未执行
check "A's clock sends it to the server" wait_for 30 server_has 同步会议
check "B's clock takes it" wait_for 20 has_description B 同步会议 "从 A 来"
fired() { [ "$(field "$1" "$2" 状态)" = 已执行 ]; }
check "and fires it at its time on B" wait_for 70 fired B 同步会议

# A plan made on A reaches B; an edit on B (by another program writing B's file) reaches A. (A one-shot plan
# whose time has passed is no longer taken by another machine, so the edit is made on a daily one.)
add_plan() { # add_plan MACHINE NAME
    sqlite3 "$E2E_WORK/$1/Data.edb" "INSERT INTO \"计划表\" (\"日期\", \"时间\", \"类型\", \"执行方式\", \"名称\",
        \"说明\", \"状态\", \"文件\") VALUES ('2026-12-30', '09:00:00.000', '任务提醒', '每日定时执行', '$2', '', '未执行', '')"
}
has_plan() { [ -n "$(field "$1" "$2" 状态)" ]; }
add_plan A 甲计划
check "A's daily plan reaches B" wait_for 40 has_plan B 甲计划
sqlite3 "$E2E_WORK/B/Data.edb" "UPDATE \"计划表\" SET \"说明\" = 'B 改过' WHERE \"名称\" = '甲计划'"
check "an edit on B reaches A" wait_for 40 has_description A 甲计划 "B 改过"
add_plan B 乙计划
check "B's plan reaches A" wait_for 40 has_plan A 乙计划

# The server goes away; both edit meanwhile, A adds a plan; the server comes back: nothing is lost.
stop_radicale
failed_since() { grep -qs '^SyncLastError=' "$E2E_WORK/config-$1/Brisquel/Tarrowin.conf"; }
sqlite3 "$E2E_WORK/B/Data.edb" "UPDATE \"计划表\" SET \"说明\" = '断网时 B 改' WHERE \"名称\" = '乙计划'"
sqlite3 "$E2E_WORK/A/Data.edb" "UPDATE \"计划表\" SET \"说明\" = '断网时 A 改' WHERE \"名称\" = '甲计划'"
add_plan A 丙计划
check "A: the failed sync is kept as the last error" wait_for 30 failed_since A
check "B: the failed sync is kept as the last error" wait_for 30 failed_since B
check "A: its edit stays" has_description A 甲计划 "断网时 A 改"
serve_radicale
# After a first failure the next try waits 30 seconds, after a second one a minute.
check "the server back, B's offline edit reaches A" wait_for 100 has_description A 乙计划 "断网时 B 改"
check "and A's reaches B" wait_for 100 has_description B 甲计划 "断网时 A 改"
check "and A's new plan reaches B" wait_for 100 has_plan B 丙计划
check "A keeps all four plans" test "$(sqlite3 "$E2E_WORK/A/Data.edb" 'SELECT count(*) FROM "计划表"')" -eq 4
check "B keeps all four plans" test "$(sqlite3 "$E2E_WORK/B/Data.edb" 'SELECT count(*) FROM "计划表"')" -eq 4

# Both edit one plan: B is stopped, A's edit reaches the server first, then B edits its copy and starts.
# The copy that reached the server first wins on both.
stop_machine B
sqlite3 "$E2E_WORK/A/Data.edb" "UPDATE \"计划表\" SET \"说明\" = 'A 先到' WHERE \"名称\" = '甲计划'"
check "A's edit reaches the server" wait_for 30 server_has 'A 先到'
sqlite3 "$E2E_WORK/B/Data.edb" "UPDATE \"计划表\" SET \"说明\" = 'B 后到' WHERE \"名称\" = '甲计划'"
start_machine B
check "B takes the copy that reached the server first" wait_for 30 has_description B 甲计划 "A 先到"
check "A keeps it" has_description A 甲计划 "A 先到"
check "the server keeps it" bash -c "server_has() { grep -qs \"\$1\" '$CALENDAR_DIR'/*.ics; }; server_has 'A 先到' && ! server_has 'B 后到'"
stop_machine B

# What a person sees: the "日历同步" group on A's options window and the sync line on A's plan page.
machine A
require "A's clock shows" wait_for 10 clock_visible
# A fired the meeting too; its reminder is acknowledged with "知道了", above "稍后提醒".
reminder=$(named_window 'Morvane提醒您：')
if [ -n "$reminder" ]; then
    xdotool mousemove --window "$reminder" 312 188 click 1
    check "知道了 hides A's reminder window" wait_for 10 gone 'Morvane提醒您：'
fi
# 系统设置, the second entry of the menu, opens the general page.
open_from_clock_menu 2 shown 时钟设置 || true
require "the options window opens" wait_for 10 shown 时钟设置
shot=$(screenshot sync-options)
echo "options window with the sync group: $shot"
[ -z "${TARROWIN_SAVE_PICTURES:-}" ] || cp "$shot" "$TARROWIN_SAVE_PICTURES/"
check "the options window is tall enough for the group (got $(window_geometry "$(named_window 时钟设置)"))" \
    bash -c "[ \$(xwininfo -id $(named_window 时钟设置) | awk '/Height:/ {print \$NF}') -gt 400 ]"
# 日历工具 is the fourth of the menu's six entries; the plan page is its second tab.
check "the calendar tool opens" open_from_clock_menu 4 shown 日历工具框
xdotool windowactivate --sync "$(named_window 日历工具框)" 2>/dev/null || true
xdotool key ctrl+Tab
# The sync line runs along the page's foot, above the window's bottom scroll bar; tesseract reads it.
read -r wx wy ww wh < <(window_geometry "$(named_window 日历工具框)")
sync_line_reads() {
    shot=$(screenshot sync-status)
    convert "$shot" -crop "330x26+$((wx + 8))+$((wy + wh - 50))" +repage -colorspace gray -scale 300% \
        "$E2E_WORK/ocr.png"
    line=$(tesseract "$E2E_WORK/ocr.png" - -l chi_sim --psm 7 2>/dev/null | tr -d ' \n')
    grep -q 上次同步 <<< "$line"
}
line=""
wait_for 10 sync_line_reads || true
check "the plan page's sync line says when it last synced (read \"$line\")" grep -q 上次同步 <<< "$line"
echo "calendar tool's plan page with the sync line: $shot"
[ -z "${TARROWIN_SAVE_PICTURES:-}" ] || cp "$shot" "$TARROWIN_SAVE_PICTURES/"
finish
