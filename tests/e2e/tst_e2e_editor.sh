#!/usr/bin/env bash
# The appearance editor as a person uses it: "编辑外观" from the clock's menu, a new width and a new
# gradient colour tried on the preview, Apply, and the clock showing them.
source "$(dirname "$0")/lib.sh"
# The windows are found by their Chinese titles, which the X tools match only in a UTF-8 locale.
export LC_ALL=C.UTF-8

start_desktop
make_program_folder
start_clock
check "the clock window appears" wait_for 10 clock_visible

width_is() { # width_is <window title> <width>
    local w
    w=$(named_window "$1")
    [ -n "$w" ] && [ "$(geometry_of "$w" | cut -d' ' -f3)" = "$2" ]
}
# pixel_near <x> <y> <RRGGBB> <tolerance>: the screen's pixel there is near the colour.
pixel_near() { near "$(pixel "$(screenshot probe)" "$1" "$2")" "$3" "$4"; }

require "编辑外观 from the clock's menu opens 时钟设置" wait_for 30 open_editor
require "编辑外观 opens 预览窗口" wait_for 10 shown 预览窗口
read -r ex ey ew eh < <(geometry_of "$(named_window 时钟设置)")
read -r px py pw ph < <(geometry_of "$(named_window 预览窗口)")
check "the preview sits at the options window's right edge ($px,$py vs $((ex + ew)),$ey)" \
    test "$px,$py" = "$((ex + ew)),$ey"
check "the preview is the clock's size plus its title bar (${pw}x${ph})" test "${pw}x${ph}" = 130x73
screenshot editor-opened > /dev/null

# The options window has a fixed layout: these are its controls' places within it.
form_width=(125 164)
background_tab=(126 73)
color_begin=(126 132)
back_apply=(199 219)
back_exit=(277 219)

xdotool mousemove $((ex + form_width[0])) $((ey + form_width[1])) click --repeat 3 1
xdotool type 250
xdotool key Tab
require "a width of 250 shows on the preview at once" wait_for 10 width_is 预览窗口 250
check "the clock keeps its width until Apply" width_is Morvane 130

xdotool mousemove $((ex + background_tab[0])) $((ey + background_tab[1])) click 1
xdotool mousemove $((ex + color_begin[0])) $((ey + color_begin[1])) click 1
require "the edge colour's list opens" wait_for 10 popup_shown
# From 银色 one entry down is 红色.
xdotool key Down Return
read -r px py pw ph < <(geometry_of "$(named_window 预览窗口)")
check "the preview's gradient edge turns red" wait_for 10 pixel_near $((px + 7)) $((py + 23 + 10)) FF0000 60
screenshot editor-edited > /dev/null

xdotool mousemove $((ex + back_apply[0])) $((ey + back_apply[1])) click 1
check "Apply makes the clock 250 wide" wait_for 10 width_is Morvane 250
read -r x y w h < <(geometry_of "$(clock_window)")
check "the clock stays 50 high (got $h)" test "$h" = 50
check "the clock's gradient edge is red" wait_for 10 pixel_near $((x + 7)) $((y + 10)) FF0000 60
check "the clock's gradient centre stays white" pixel_near $((x + w / 2)) $((y + 7)) FFFFFF 40
screenshot clock-applied > /dev/null

xdotool mousemove $((ex + back_exit[0])) $((ey + back_exit[1])) click 1
check "关闭 closes the options window" wait_for 10 gone 时钟设置
check "关闭 closes the preview with it" wait_for 10 gone 预览窗口
check "the clock keeps the applied look" width_is Morvane 250

finish
