#!/usr/bin/env bash
# The program at home on the desktop: its windows carry its class and icon, a box opens above the
# editor's preview that stays on top, a second start brings back a minimised clock, a reminder leaves the
# keyboard with the window being typed into, and at 144 and 192 dpi on a 1024 x 768 screen every window
# opens whole on the screen.
source "$(dirname "$0")/lib.sh"
export LC_ALL=C.UTF-8
data_dir="$(dirname "$0")/../../data"

start_desktop
start_tray
make_program_folder
# A preview large enough to lie over part of the options window. Written as UTF-8 with its byte order
# mark, which the reader takes as well as GBK.
printf '\xEF\xBB\xBF[尺寸]\r\n时钟宽度=600\r\n时钟高度=400\r\n' > "$PROGRAM_DIR/csk/Default.csk"
make_database
start_clock '2026-12-14 09:00:00'
require "the clock window appears" wait_for 15 clock_visible
clock=$(clock_window)

# The window's class is the one the menu entry names; the icon is set on every window.
class=$(xprop -id "$clock" WM_CLASS)
startup_class=$(sed -n 's/^StartupWMClass=//p' "$data_dir/org.brisquel.Tarrowin.desktop")
check "the window class is the menu entry's StartupWMClass ($class)" \
    test "$class" = "WM_CLASS(STRING) = \"tarrowin\", \"$startup_class\""
# Whole outputs are read before they are searched: a search that stops early would break the pipe.
has_icon() { local icons; icons=$(xprop -id "$1" _NET_WM_ICON); [[ $icons == *"Icon (${2} x ${2})"* ]]; }
check "the clock carries the icon at 16 px" has_icon "$clock" 16
check "the clock carries the icon at 32 px" has_icon "$clock" 32

# The window that holds a client in the root's stacking list, and its place there (xwininfo lists the
# top-most first).
top_level() {
    local w parent
    w=$(printf '0x%x' "$1")
    for _ in 1 2 3 4 5 6; do
        parent=$(xwininfo -id "$w" -children | awk '/Parent window id:/') || return 1
        [[ $parent == *'(the root window)'* ]] && { echo "$w"; return 0; }
        w=$(awk '{print $4}' <<< "$parent")
    done
    return 1
}
stack_index() {
    local top list
    top=$(top_level "$1") || return 1
    list=$(xwininfo -root -children | awk '/^ +0x/ {print $1}')
    awk -v w="$top" '$1 == w {print NR}' <<< "$list"
}
above() {
    local a b
    a=$(stack_index "$1") && b=$(stack_index "$2") && [ -n "$a" ] && [ -n "$b" ] && [ "$a" -lt "$b" ]
}

require "编辑外观 opens the options window" wait_for 30 open_editor
require "the preview shows" wait_for 10 shown 预览窗口
editor=$(named_window 时钟设置)
preview=$(named_window 预览窗口)
check "the editor carries the icon" has_icon "$editor" 16
read -r ex ey ew eh < <(geometry_of "$editor")
# "打开外观文件" is the options window's first button.
xdotool mousemove $((ex + 46)) $((ey + 42)) click 1
require "打开外观文件 opens the file dialog" wait_for 10 shown 打开外观文件
dialog=$(named_window 打开外观文件)
check "the file dialog is stacked above the preview that stays on top" wait_for 5 above "$dialog" "$preview"
check "the file dialog is stacked above the options window" above "$dialog" "$editor"
check "the file dialog is stacked above the clock" above "$dialog" "$clock"
screenshot dialog-above-preview > /dev/null
# Escape is typed on the keyboard (XTEST), press and release alike, to the dialog that has it. Sent to
# the dialog's window instead, the release was aimed at a window the press had already closed: xdotool
# ended with Escape held down, and the X server's key repeat typed it into every window that took the
# keyboard later (the other program below quit on it, the clock's menu closed at once).
dialog_has_keyboard() { [ "$(xdotool getwindowfocus -f)" = "$dialog" ]; }
check "the file dialog has the keyboard" wait_for 5 dialog_has_keyboard
xdotool key Escape
check "Escape closes the file dialog" wait_for 10 gone 打开外观文件

# Minimised (the window list, "show desktop"), the clock comes back when the program is started again.
xdotool windowminimize "$clock"
iconic() { local state; state=$(xprop -id "$clock" WM_STATE); [[ $state == *Iconic* ]]; }
require "the clock is minimised" wait_for 10 iconic
"$PROGRAM_DIR/tarrowin" > "$E2E_WORK/second.log" 2>&1 &
second=$!
E2E_PIDS+=($second)
check "the second start ends at once" wait_for 15 process_ended "$second"
normal() { local state; state=$(xprop -id "$clock" WM_STATE); [[ $state == *Normal* ]] && clock_visible; }
check "the second start brings the minimised clock back" wait_for 10 normal
kill -TERM "$CLOCK_PID"
check "the clock ends" wait_for 10 process_ended "$CLOCK_PID"

# The reminder comes up on top while another window has the keyboard, and leaves it there. Its plan is
# due half a minute after the start, long after the other window has the keyboard even on a loaded
# machine; the test says so if it was not.
add_plans <<'SQL'
('2026-12-14', '09:00:30.000', '任务提醒', '执行一次', '喝水', '一杯', '未执行', '')
SQL
# Each part on a desktop of its own, so that no state of the X server (a held key, the focus) carries
# over from one part to the next.
start_desktop
start_other_window
require "another program's window shows" wait_for 10 shown xlogo
other=$(named_window xlogo)
start_clock '2026-12-14 09:00:00'
require "the clock window appears again" wait_for 15 clock_visible
focus_on_other() { [ "$(xdotool getwindowfocus -f)" = "$other" ]; }
give_other_focus() {
    xdotool windowactivate --sync "$other" 2>/dev/null || xdotool windowfocus --sync "$other" 2>/dev/null
    focus_on_other
}
if ! wait_for 10 give_other_focus; then
    # What there is to see is kept: a window that takes the keyboard and then goes (as the other program
    # did on a held Escape) says so here.
    fail "the other window has the keyboard: it is $(xwininfo -id "$other" 2>&1 | grep -E 'Map State|error' || true);" \
        "$(xprop -id "$other" WM_STATE _NET_WM_STATE _NET_WM_DESKTOP 2>&1 | tr '\n' ' ' || true);" \
        "xlogo says: $(tr '\n' ' ' < "$E2E_WORK/xlogo.log");" \
        "fluxbox: $(ps -o stat=,pcpu=,wchan= -p "$(pgrep -P $$ -x fluxbox | head -n1)" 2>&1 || true)"
else
    pass "the other window has the keyboard"
fi
check "the other window is still there ($(cat "$E2E_WORK/xlogo.log" | tr '\n' ' '))" shown xlogo
require "the reminder is not due yet when the other window has the keyboard" gone 'Morvane提醒您：'
check "the reminder window comes up" wait_for 60 shown 'Morvane提醒您：'
reminder=$(named_window 'Morvane提醒您：')
check "the reminder is stacked above the other window" wait_for 5 above "$reminder" "$other"
kept=0
for _ in $(seq 20); do focus_on_other && kept=$((kept + 1)); sleep 0.1; done
check "the other window keeps the keyboard while the reminder shows ($kept of 20)" test "$kept" = 20
screenshot reminder-without-focus > /dev/null
kill -TERM "$CLOCK_PID"
check "the clock ends" wait_for 10 process_ended "$CLOCK_PID"

# At 144 and 192 dpi the 1024 x 768 screen is 683 x 512 or 512 x 384 logical pixels: every window opens
# whole on it.
# whole WINDOW: the window lies on the screen, within a device pixel of rounding.
whole() {
    local x y w h
    read -r x y w h < <(geometry_of "$1") || return 1
    [ "$x" -ge -1 ] && [ "$y" -ge -1 ] && [ $((x + w)) -le 1025 ] && [ $((y + h)) -le 769 ]
}
task_window() { xdotool search --onlyvisible --name '^日历工具框$' 2>/dev/null | head -n1; }
task_shown() { [ -n "$(task_window)" ]; }
# "日历工具" is the menu's fourth entry.
open_calendar() { open_from_clock_menu 4 task_shown; }
for dpi in 144 192; do
    start_desktop
    announce_dpi "$dpi"
    make_program_folder
    make_database
    add_plans <<'SQL'
('2026-12-14', '09:00:40.000', '任务提醒', '执行一次', '喝茶', '', '未执行', '')
SQL
    start_clock '2026-12-14 09:00:00'
    require "$dpi dpi: the clock window appears" wait_for 15 clock_visible
    require "$dpi dpi: 日历工具 opens" wait_for 30 open_calendar
    check "$dpi dpi: the calendar tool lies whole on the screen ($(geometry_of "$(task_window)"))" \
        wait_for 5 whole "$(task_window)"
    screenshot "calendar-${dpi}dpi" > /dev/null
    require "$dpi dpi: 编辑外观 opens" wait_for 30 open_editor
    wait_for 10 shown 预览窗口 || true
    check "$dpi dpi: the options window lies whole on the screen" wait_for 5 whole "$(named_window 时钟设置)"
    check "$dpi dpi: the preview lies whole on the screen" wait_for 5 whole "$(named_window 预览窗口)"
    screenshot "editor-${dpi}dpi" > /dev/null
    require "$dpi dpi: the reminder window comes up" wait_for 60 shown 'Morvane提醒您：'
    check "$dpi dpi: the reminder window lies whole on the screen" \
        wait_for 5 whole "$(named_window 'Morvane提醒您：')"
    screenshot "reminder-${dpi}dpi" > /dev/null
    kill -TERM "$CLOCK_PID"
    check "$dpi dpi: the clock ends" wait_for 10 process_ended "$CLOCK_PID"
done
finish
