#!/usr/bin/env bash
# 总在最前 changed in 系统设置: the clock's window is made anew and keeps every part of its window state.
source "$(dirname "$0")/lib.sh"
# The windows are found by their Chinese titles, which the X tools match only in a UTF-8 locale.
export LC_ALL=C.UTF-8

start_desktop
make_program_folder
start_other_window
start_clock
check "the clock window appears" wait_for 10 clock_visible

named_window() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n1; }
shown() { [ -n "$(named_window "$1")" ]; }
require() {
    check "$@" && return 0
    finish
    exit 1
}
# "系统设置" is the second entry of the clock's menu.
open_options() { click_clock_menu_entry 2 && wait_for 3 shown 时钟设置; }
state_has() { # state_has <atom>...: the clock window's _NET_WM_STATE holds every atom
    local window state atom
    window=$(clock_window)
    [ -n "$window" ] || return 1
    state=$(timeout 5 xprop -id "$window" _NET_WM_STATE) || return 1
    for atom in "$@"; do
        grep -q "\b$atom\b" <<< "$state" || return 1
    done
}
state_lacks() { ! state_has "$1"; }
skips=(_NET_WM_STATE_SKIP_TASKBAR _NET_WM_STATE_SKIP_PAGER)

require "the clock starts off the taskbar and the pager, above the others" \
    wait_for 10 state_has "${skips[@]}" _NET_WM_STATE_ABOVE
require "系统设置 from the clock's menu opens 时钟设置" wait_for 30 open_options
read -r ex ey _ eh < <(window_geometry "$(named_window 时钟设置)")
# xlogo and the options window have entries in the window list, the clock none.
two_entries() { [ "$(window_list_entries)" -eq 2 ]; }
require "the window list shows xlogo and 时钟设置 (saw $(window_list_entries))" wait_for 10 two_entries
# The options window's general page has a fixed layout: these are its controls' places within it. The
# calendar sync's group below the clock's own settings makes the window taller; "应用" stays at its foot.
stay_on_top=(177 49)
sys_apply=(202 $((eh - 24)))

toggle_and_apply() {
    xdotool mousemove $((ex + stay_on_top[0])) $((ey + stay_on_top[1])) click 1
    sleep 0.3
    xdotool mousemove $((ex + sys_apply[0])) $((ey + sys_apply[1])) click 1
}
toggle_and_apply
check "unticked, the clock is no longer above the others" wait_for 10 state_lacks _NET_WM_STATE_ABOVE
check "unticked, the clock still skips the taskbar and the pager" wait_for 10 state_has "${skips[@]}"
check "the window list has no entry for the clock (saw $(window_list_entries))" wait_for 10 two_entries
screenshot stay-on-top-off > /dev/null

toggle_and_apply
check "ticked again, the clock is above the others" wait_for 10 state_has _NET_WM_STATE_ABOVE
check "ticked again, the clock still skips the taskbar and the pager" wait_for 10 state_has "${skips[@]}"
check "the window list still has no entry for the clock (saw $(window_list_entries))" wait_for 10 two_entries

finish
