#!/usr/bin/env bash
# Reminders as a person meets them, with stand-ins for the desktop's services: a reminder reaches the
# notification centre and "稍后提醒" brings it back later; a power-off plan first counts down a minute in
# a window of its own, where "取消" calls nothing and "立即关机" asks logind once.
source "$(dirname "$0")/lib.sh"

start_desktop
make_program_folder
make_database

add_plans <<'SQL'
('2026-12-14', '09:00:05.000', '任务提醒', '每日定时执行', '喝水', '一杯', '未执行', ''),
('2026-12-14', '09:00:15.000', '关闭机器', '执行一次', '关机', '', '未执行', ''),
('2026-12-14', '09:00:40.000', '关闭机器', '执行一次', '再关机', '', '未执行', '')
SQL

# The test's own system bus with logind's stand-in, and the notification daemon's on the session bus.
python=/usr/bin/python3
dbus-daemon --session --nofork --print-address=3 3> "$E2E_WORK/system-bus" > /dev/null 2>&1 &
E2E_PIDS+=($!)
check "a private system bus starts" wait_for 10 test -s "$E2E_WORK/system-bus"
export DBUS_SYSTEM_BUS_ADDRESS
DBUS_SYSTEM_BUS_ADDRESS=$(head -n1 "$E2E_WORK/system-bus")
"$python" -m dbusmock --system --template logind -l "$E2E_WORK/logind.log" > /dev/null 2>&1 &
E2E_PIDS+=($!)
"$python" -m dbusmock --session --template notification_daemon -l "$E2E_WORK/notify.log" > /dev/null 2>&1 &
E2E_PIDS+=($!)
logind_up() { dbus-send --system --print-reply --dest=org.freedesktop.login1 /org/freedesktop/login1 \
    org.freedesktop.DBus.Peer.Ping > /dev/null 2>&1; }
notifications_up() { dbus-send --session --print-reply --dest=org.freedesktop.Notifications \
    /org/freedesktop/Notifications org.freedesktop.DBus.Peer.Ping > /dev/null 2>&1; }
check "logind's stand-in answers" wait_for 20 logind_up
check "the notification daemon's stand-in answers" wait_for 20 notifications_up

start_clock '2026-12-14 09:00:00'
check "the clock window appears" wait_for 15 clock_visible

power_offs() { grep -c 'PowerOff' "$E2E_WORK/logind.log" 2>/dev/null || true; }
plans_named() { sqlite3 "$DATABASE" "SELECT count(*) FROM \"计划表\" WHERE \"名称\" = '$1'"; }
snoozed() { [ "$(plans_named 喝水)" = 2 ]; }

check "the reminder window comes up at 09:00:05" wait_for 30 shown 'Morvane提醒您：'
check "the reminder reaches the notification centre" wait_for 10 grep -q '喝水' "$E2E_WORK/notify.log"
# "稍后提醒" sits below "知道了".
xdotool mousemove --window "$(named_window 'Morvane提醒您：')" 312 219 click 1
check "稍后提醒 hides the reminder window" wait_for 10 gone 'Morvane提醒您：'
check "稍后提醒 adds the reminder as a plan" wait_for 10 snoozed

check "the power-off plan shows its countdown" wait_for 30 shown 'Morvane关机'
shot=$(screenshot countdown)
[ -z "${TARROWIN_SAVE_PICTURES:-}" ] || cp "$shot" "$TARROWIN_SAVE_PICTURES/"
check "nothing is powered off while the countdown runs" test "$(power_offs)" = 0
xdotool mousemove --window "$(named_window 'Morvane关机')" 276 82 click 1
check "取消 closes the countdown" wait_for 10 gone 'Morvane关机'
check "取消 calls nothing" test "$(power_offs)" = 0

check "the next power-off plan counts down again" wait_for 40 shown 'Morvane关机'
xdotool mousemove --window "$(named_window 'Morvane关机')" 172 82 click 1
powered_off_once() { [ "$(power_offs)" = 1 ]; }
check "立即关机 asks logind to power off" wait_for 10 powered_off_once
check "立即关机 closes the countdown" wait_for 10 gone 'Morvane关机'
check "the clock runs on" kill -0 "$CLOCK_PID"
finish
