#!/usr/bin/env bash
# Plan files on the command line, with no display: export and import, their statuses and messages, a file
# that is no calendar leaving the plans alone; then a running clock fires a plan that the command line
# imported while it ran.
source "$(dirname "$0")/lib.sh"

make_program_folder
make_database
add_plans <<'SQL'
('2026-12-14', '07:30:00.250', '关闭机器', '每工作日定时执行', '下班关机', '', '未执行', ''),
('2026-12-17', '09:00:00.000', '任务提醒', '每周当日定时执行', '周会', '第一行
第二行', '未执行', '')
SQL
tarrowin() { env -u DISPLAY -u WAYLAND_DISPLAY "$PROGRAM_DIR/tarrowin" "$@"; }
run() { # run NAME args...: the status, standard output and standard error of one command
    local name=$1
    shift
    tarrowin "$@" > "$E2E_WORK/$name.out" 2> "$E2E_WORK/$name.err" && STATUS=0 || STATUS=$?
}

run export --export-plans "$E2E_WORK/plans.ics"
check "--export-plans ends with 0 (got $STATUS)" test "$STATUS" -eq 0
check "it says how many plans it wrote" grep -q '^已导出 2 个计划到' "$E2E_WORK/export.out"
check "the file is a calendar of two events" test "$(grep -c '^BEGIN:VEVENT' "$E2E_WORK/plans.ics")" -eq 2
validates() { /usr/bin/python3 "$(dirname "$0")/../planner/exchange/validate_ics.py" "$1" > /dev/null; }
check "python3-icalendar reads every event back" validates "$E2E_WORK/plans.ics"
run stdout --export-plans -
check "--export-plans - writes the same events to standard output" \
    test "$(grep -v '^DTSTAMP' "$E2E_WORK/stdout.out")" = "$(grep -v '^DTSTAMP' "$E2E_WORK/plans.ics")"

before=$(sha256sum "$DATABASE")
printf 'BEGIN:VCALENDAR\r\nthis is not' > "$E2E_WORK/broken.ics"
run broken --import-plans "$E2E_WORK/broken.ics"
check "a file that is no calendar ends with 1 (got $STATUS)" test "$STATUS" -eq 1
check "and says so in Chinese" grep -q '不能导入.*计划没有任何改动' "$E2E_WORK/broken.err"
run missing --import-plans "$E2E_WORK/nowhere.ics"
check "a missing file ends with 1 (got $STATUS)" test "$STATUS" -eq 1
check "and says the file is not there" grep -q '文件不存在' "$E2E_WORK/missing.err"
check "neither changed the planner's file" test "$(sha256sum "$DATABASE")" = "$before"
run usage --import-plans
check "an option without its file ends with 2 (got $STATUS)" test "$STATUS" -eq 2
check "and shows the usage" grep -q '^用法: tarrowin' "$E2E_WORK/usage.err"

run again --import-plans "$E2E_WORK/plans.ics"
check "importing its own plans ends with 0 (got $STATUS)" test "$STATUS" -eq 0
check "they are the same plans, by their UIDs" grep -q '^新增 0 个，更新 0 个，未变 2 个，跳过 0 个计划。$' "$E2E_WORK/again.out"
check "the power-off plan stays one" test "$(sqlite3 "$DATABASE" "SELECT \"类型\" FROM \"计划表\" WHERE \"名称\" = '下班关机'")" = 关闭机器

# Allowed on this machine, a power-off plan from a file stays one.
mkdir -p "$(dirname "$SETTINGS_FILE")"
printf '[General]\nAllowImportedActions=true\n' > "$SETTINGS_FILE"
printf 'BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:x\r\nBEGIN:VEVENT\r\nUID:allowed\r\nDTSTAMP:20261201T000000Z\r\nSUMMARY:允许的关机\r\nDTSTART:20261231T230000\r\nRRULE:FREQ=DAILY\r\nX-TARROWIN-TYPE:POWEROFF\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n' > "$E2E_WORK/allowed.ics"
run allowed --import-plans "$E2E_WORK/allowed.ics"
check "an allowed power-off plan is imported as one" \
    test "$(sqlite3 "$DATABASE" "SELECT \"类型\" FROM \"计划表\" WHERE \"名称\" = '允许的关机'")" = 关闭机器
rm "$SETTINGS_FILE"

# A calendar of another program: a yearly rule is listed, a meeting with an alarm ten minutes early is
# taken, and a power-off plan from elsewhere arrives as a reminder.
cat > "$E2E_WORK/other.ics" <<'ICS'
BEGIN:VCALENDAR
VERSION:2.0
PRODID:-//Example//Other Calendar//EN
BEGIN:VEVENT
UID:birthday@example.org
DTSTAMP:20261201T000000Z
SUMMARY:生日
DTSTART:20261220T090000
RRULE:FREQ=YEARLY
END:VEVENT
BEGIN:VEVENT
UID:soon@example.org
DTSTAMP:20261201T000000Z
SUMMARY:马上开会
DTSTART:20261214T091000
BEGIN:VALARM
ACTION:DISPLAY
DESCRIPTION:马上开会
TRIGGER:-PT10M
END:VALARM
END:VEVENT
BEGIN:VEVENT
UID:off@example.org
DTSTAMP:20261201T000000Z
SUMMARY:别人的关机
DTSTART:20261214T220000
X-TARROWIN-TYPE:POWEROFF
END:VEVENT
END:VCALENDAR
ICS

start_desktop
start_clock '2026-12-14 08:59:40'
check "the clock window appears" wait_for 15 clock_visible
# The command line runs at the clock's time, so the meeting is still ahead.
(
    unset DISPLAY WAYLAND_DISPLAY
    with_faketime '2026-12-14 08:59:45' "$PROGRAM_DIR/tarrowin" --import-plans "$E2E_WORK/other.ics"
) > "$E2E_WORK/other.out" 2> "$E2E_WORK/other.err" && STATUS=0 || STATUS=$?
check "importing another program's calendar ends with 0 (got $STATUS)" test "$STATUS" -eq 0
check "it counts what it took and what it skipped" \
    grep -q '^新增 2 个，更新 0 个，未变 0 个，跳过 1 个计划。$' "$E2E_WORK/other.out"
check "it says why the yearly event was skipped" \
    grep -q '^跳过 “生日”: 每年重复的规则没有对应的执行方式$' "$E2E_WORK/other.out"
check "the alarm ten minutes early set the plan's time" \
    test "$(sqlite3 "$DATABASE" "SELECT \"时间\" FROM \"计划表\" WHERE \"名称\" = '马上开会'")" = "09:00:00.000"
check "the power-off plan from elsewhere is a reminder here" \
    test "$(sqlite3 "$DATABASE" "SELECT \"类型\" FROM \"计划表\" WHERE \"名称\" = '别人的关机'")" = 任务提醒
check "the running clock fires the plan it did not have when it started" wait_for 40 plan_fired 马上开会
check "the clock runs on" kill -0 "$CLOCK_PID"
finish
