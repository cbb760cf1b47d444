#!/usr/bin/env bash
# The night summer time begins in Berlin, in the real program: the wall clock jumps from 02:00 to 03:00, a
# plan at 02:30 (a time that night does not have) fires at the end of the gap, and a plan at 03:00:10 fires
# on time after it; the rest of the day stays armed.
source "$(dirname "$0")/lib.sh"

start_desktop
make_program_folder
make_database
add_plans <<'SQL'
('2026-03-01', '02:30:00.000', '任务提醒', '每日定时执行', '跳过的时刻', '', '未执行', ''),
('2026-03-01', '03:00:10.000', '任务提醒', '每日定时执行', '缺口之后', '', '未执行', ''),
('2026-03-01', '09:00:00.000', '任务提醒', '每日定时执行', '早上', '', '未执行', '')
SQL
TZ=Europe/Berlin start_clock '2026-03-29 01:59:55'
check "the clock window appears" wait_for 15 clock_visible

check "the plan of the skipped 02:30 fires at the end of the gap" wait_for 30 plan_fired 跳过的时刻
check "the plan of 03:00:10 fires after the gap" wait_for 30 plan_fired 缺口之后
check "the reminder window shows them" wait_for 10 shown 'Morvane提醒您：'
check "the morning plan is still pending" test "$(plan_status 早上)" = "未执行"
check "the clock runs on" kill -0 "$CLOCK_PID"
finish
