#!/usr/bin/env bash
# Plans on their own dates, in the real program: a one-shot plan dated tomorrow waits while its time of day
# passes today and fires on its date; a one-shot at 00:00:00 on New Year's Day fires at midnight; where
# summer time starts at midnight (Santiago), a plan at 00:00 fires as the day begins, at 01:00. Reminders
# reach a notification server that the session bus starts only when it is first called, as dunst, mako
# and XFCE's are started.
source "$(dirname "$0")/lib.sh"

start_desktop
make_program_folder
make_database

# A session bus that starts the notification daemon's stand-in on demand, from a service file.
services="$E2E_WORK/services"
mkdir -p "$services"
cat > "$services/org.freedesktop.Notifications.service" <<SERVICE
[D-BUS Service]
Name=org.freedesktop.Notifications
Exec=/usr/bin/python3 -m dbusmock --session --template notification_daemon -l $E2E_WORK/notify.log
SERVICE
cat > "$E2E_WORK/session.conf" <<CONF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:tmpdir=$E2E_WORK</listen>
  <servicedir>$services</servicedir>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
CONF
dbus-daemon --config-file="$E2E_WORK/session.conf" --nofork --print-address=3 3> "$E2E_WORK/session-bus" \
    > /dev/null 2>&1 &
E2E_PIDS+=($!)
check "a session bus with a service folder starts" wait_for 10 test -s "$E2E_WORK/session-bus"
export DBUS_SESSION_BUS_ADDRESS
DBUS_SESSION_BUS_ADDRESS=$(head -n1 "$E2E_WORK/session-bus")
not_running() { ! dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
    org.freedesktop.DBus.NameHasOwner string:org.freedesktop.Notifications | grep -q 'boolean true'; }
check "no notification server runs before the first reminder" not_running

add_plans <<'SQL'
('2026-12-15', '23:59:55.000', '任务提醒', '执行一次', '明晚的会', '', '未执行', ''),
('2026-12-14', '23:59:57.000', '任务提醒', '每日定时执行', '今晚的标记', '', '未执行', ''),
('2027-01-01', '00:00:00.000', '任务提醒', '执行一次', '新年快乐', '', '未执行', '')
SQL

stop_clock() {
    kill -TERM "$CLOCK_PID"
    check "the clock ends" wait_for 10 process_ended "$CLOCK_PID"
}

start_clock '2026-12-14 23:59:50'
check "the clock window appears" wait_for 15 clock_visible
check "today's plan at 23:59:57 fires" wait_for 30 plan_fired 今晚的标记
check "the plan dated tomorrow did not fire today, two seconds earlier" test "$(plan_status 明晚的会)" = 未执行
check "the reminder reaches the server the bus started" wait_for 20 grep -q '今晚的标记' "$E2E_WORK/notify.log"
stop_clock
check "the plan dated tomorrow is kept" test "$(plan_status 明晚的会)" = 未执行

start_clock '2026-12-15 23:59:50'
check "the plan dated tomorrow fires on its date" wait_for 30 plan_fired 明晚的会
stop_clock

start_clock '2026-12-31 23:59:55'
check "the one-shot plan at 00:00:00 fires at midnight" wait_for 30 plan_fired 新年快乐
check "its reminder shows" wait_for 10 shown 'Morvane提醒您：'
stop_clock

add_plans <<'SQL'
('2026-09-06', '00:00:00.000', '任务提醒', '执行一次', '没有午夜的一天', '', '未执行', ''),
('2026-09-01', '00:30:00.000', '任务提醒', '每日定时执行', '零点半', '', '未执行', '')
SQL
TZ=America/Santiago start_clock '2026-09-05 23:59:55'
check "a plan at 00:00 on a day without a midnight fires as the day begins" wait_for 30 plan_fired 没有午夜的一天
check "a plan at 00:30 on that day fires with it" wait_for 10 plan_fired 零点半
check "the clock runs on" kill -0 "$CLOCK_PID"
finish
