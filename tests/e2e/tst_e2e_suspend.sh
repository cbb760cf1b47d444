#!/usr/bin/env bash
# A suspend in the middle of a power-off countdown, in the real program: logind says the machine goes to
# sleep, the wall clock moves three hours, logind says it woke. The machine is powered off only after the
# countdown has shown its whole minute again, never at once on waking.
source "$(dirname "$0")/lib.sh"

start_desktop
make_program_folder
make_database
add_plans <<'SQL'
('2026-12-14', '09:03:00.000', '关闭机器', '执行一次', '下班关机', '', '未执行', '')
SQL

# The test's own system bus with logind's stand-in.
dbus-daemon --session --nofork --print-address=3 3> "$E2E_WORK/system-bus" > /dev/null 2>&1 &
E2E_PIDS+=($!)
check "a private system bus starts" wait_for 10 test -s "$E2E_WORK/system-bus"
export DBUS_SYSTEM_BUS_ADDRESS
DBUS_SYSTEM_BUS_ADDRESS=$(head -n1 "$E2E_WORK/system-bus")
/usr/bin/python3 -m dbusmock --system --template logind -l "$E2E_WORK/logind.log" > /dev/null 2>&1 &
E2E_PIDS+=($!)
logind_up() { dbus-send --system --print-reply --dest=org.freedesktop.login1 /org/freedesktop/login1 \
    org.freedesktop.DBus.Peer.Ping > /dev/null 2>&1; }
check "logind's stand-in answers" wait_for 20 logind_up
sleep_signal() {
    gdbus call --system --dest org.freedesktop.login1 --object-path /org/freedesktop/login1 \
        --method org.freedesktop.DBus.Mock.EmitSignal org.freedesktop.login1.Manager PrepareForSleep b "[<$1>]" \
        > /dev/null
}
power_offs() { grep -c 'PowerOff' "$E2E_WORK/logind.log" 2>/dev/null || true; }
powered_off() { [ "$(power_offs)" -ge 1 ]; }

# The program's wall clock is read from a file, so the test can move it while the program runs.
clock_file="$E2E_WORK/faketime"
echo "@2026-12-14 09:02:55" > "$clock_file"
library=$(ls /usr/lib/*/faketime/libfaketime.so.1 2>/dev/null | head -n1)
LD_PRELOAD="$library" FAKETIME_TIMESTAMP_FILE="$clock_file" FAKETIME_NO_CACHE=1 FAKETIME_DONT_FAKE_MONOTONIC=1 \
    "$PROGRAM_DIR/tarrowin" > "$E2E_WORK/clock.log" 2>&1 &
CLOCK_PID=$!
E2E_PIDS+=($CLOCK_PID)
check "the clock window appears" wait_for 15 clock_visible
require "the power-off plan shows its countdown" wait_for 30 shown 'Morvane关机'

sleep_signal true
echo "@2026-12-14 12:03:05" > "$clock_file"
sleep_signal false
woke=$SECONDS
check "the countdown is still there after waking" shown 'Morvane关机'
check "the machine is powered off once the countdown ends" wait_for 90 powered_off
counted=$((SECONDS - woke))
check "the whole minute was counted after waking (counted ${counted}s)" test "$counted" -ge 58
check "it is powered off once" test "$(power_offs)" = 1
check "the countdown closes" wait_for 10 gone 'Morvane关机'
finish
