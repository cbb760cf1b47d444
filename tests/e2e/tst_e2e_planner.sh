#!/usr/bin/env bash
# A plan fires in the real program on a chosen day: the reminder window comes up, the plan is marked
# executed in "Data.edb", and "知道了" acknowledges.
source "$(dirname "$0")/lib.sh"

start_desktop
make_program_folder
make_database

# A workday plan for 09:00:05, another in the same second and a one-shot plan three seconds later, read on
# Monday 14 December 2026 from 08:59:55 on; a one-shot plan of the day before was missed.
add_plans <<'SQL'
('2026-12-01', '09:00:05.000', '任务提醒', '每工作日定时执行', '周会', '带上季度报告', '未执行', ''),
('2026-12-01', '09:00:05.600', '任务提醒', '每日定时执行', '同一秒', '', '未执行', ''),
('2026-12-14', '09:00:08.000', '任务提醒', '执行一次', '三秒后', '', '未执行', ''),
('2026-12-13', '10:00:00.000', '任务提醒', '执行一次', '昨天的', '', '未执行', ''),
('2026-12-14', '23:00:00.000', '任务提醒', '执行一次', '晚些时候', '', '未执行', '')
SQL
start_clock '2026-12-14 08:59:55'
check "the clock window appears" wait_for 15 clock_visible

reminder_window() { xdotool search --onlyvisible --name '^Morvane提醒您：$' 2>/dev/null | head -n1; }
reminder_shown() { [ -n "$(reminder_window)" ]; }
reminder_hidden() { [ -z "$(reminder_window)" ]; }

check "the missed plan brings the reminder window up at the start" wait_for 15 reminder_shown
check "the missed plan is gone from the file" test -z "$(plan_status 昨天的)"
check "every plan of 09:00:05 to 09:00:08 fires" wait_for 40 plan_fired 三秒后
check "the plan is marked executed in the file (got $(plan_status 周会))" test "$(plan_status 周会)" = "已执行"
check "the plan of the same second fired too" test "$(plan_status 同一秒)" = "已执行"
check "the later plan is still pending" test "$(plan_status 晚些时候)" = "未执行"
window=$(reminder_window)
read -r x y w h < <(window_geometry "$window")
check "the reminder window is 381 x 240 (got ${w}x${h})" test "$w $h" = "381 240"
shot=$(screenshot reminder)
check "the window's face is light grey" near "$(pixel "$shot" $((x + 8)) $((y + 120)))" E7E7E7 6
check "the memo is white" near "$(pixel "$shot" $((x + 340)) $((y + 150)))" FFFFFF 6
check "the memo holds text" test "$(darkest "$shot" "300x40+$((x + 20))+$((y + 44))")" -lt 80

# "知道了" hides it.
xdotool mousemove --window "$window" 312 188 click 1
check "知道了 hides the reminder window" wait_for 10 reminder_hidden
check "the clock runs on" kill -0 "$CLOCK_PID"
finish
