#!/usr/bin/env bash
# Makes the store's screenshot, data/screenshots/clock-and-calendar.png: the clock beside its calendar tool,
# in Chinese, on the test desktop of the end-to-end tests (Xvfb at 1024 x 768, fluxbox, a tray).
#     scripts/make-screenshot.sh [BUILD_FOLDER]        (build/ by default; the program must be built)
set -Eeuo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
export E2E_PROGRAM_BUILD_DIR=$(cd "${1:-$root/build}" && pwd)/bin
source "$root/tests/e2e/lib.sh"
# The X tools match the Chinese titles only in a UTF-8 locale; the program speaks Chinese in zh_CN.
export LC_ALL=C.UTF-8

start_desktop
start_tray
make_program_folder
make_database
add_plans <<'SQL'
('2026-12-14', '12:00:00.000', '任务提醒', '每日定时执行', '午饭', '去食堂', '未执行', ''),
('2026-12-18', '19:30:00.000', '任务提醒', '执行一次', '音乐会', '带上票', '未执行', ''),
('2026-12-21', '09:00:00.000', '任务提醒', '每周定时执行', '周会', '', '未执行', '')
SQL
# Qt takes the language from LANG. The test machine has no zh_CN locale of the C library, so the
# program's legacy window titles come out garbled and its windows are found by their UTF-8 titles.
LC_ALL= LANG=zh_CN.UTF-8 LANGUAGE=zh_CN start_clock '2026-12-14 10:08:30'
require "the clock window appears" wait_for 15 clock_visible
task_shown() {
    local w
    for w in $(xdotool search --onlyvisible --classname tarrowin 2>/dev/null); do
        [ "$(xdotool getwindowname "$w")" = 日历工具框 ] && return 0
    done
    return 1
}
open_calendar() { click_clock_menu_entry 4 && wait_for 3 task_shown; }
require "日历工具 opens" wait_for 30 open_calendar
# The pointer away from the windows, the windows drawn.
xdotool mousemove 1010 700
sleep 1
mkdir -p "$root/data/screenshots"
# The part with the two windows; the test desktop's window list has no Chinese font.
import -window root -crop 724x690+300+0 +repage -strip "$root/data/screenshots/clock-and-calendar.png"
echo "written: $root/data/screenshots/clock-and-calendar.png"
finish
