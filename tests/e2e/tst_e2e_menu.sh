#!/usr/bin/env bash
# The clock's menu and tray icon as a person uses them: right click, skins, hide, restore, exit.
source "$(dirname "$0")/lib.sh"

start_desktop
start_tray
make_program_folder
# One shipped skin in the skin folder, so the menu's first skin is known.
find "$PROGRAM_DIR/csk" -name '*.csk' ! -name Midnight.csk -delete
start_clock
check "the clock window appears" wait_for 10 clock_visible
check "the tray icon is embedded in the tray" wait_for 10 tray_icon_embedded

menu_window() { popup_window; }
menu_open() { [ -n "$(menu_window)" ]; }
menu_closed() { [ -z "$(menu_window)" ]; }
submenu_open() { [ "$(popup_windows | wc -l)" -ge 2 ]; }
clock_size_is() { [ "$(window_geometry "$(clock_window)" | cut -d' ' -f3,4)" = "$1 $2" ]; }
# A right click on the clock face, and the menu it opens.
open_menu_on_face() {
    local x y w h
    read -r x y w h < <(window_geometry "$(clock_window)")
    xdotool mousemove $((x + w / 2)) $((y + h / 2)) click 3
    wait_for 5 menu_open
}
# Counts the bands of rows holding dark text in a picture.
text_rows() {
    convert "$1" -shave 4x4 -colorspace gray -threshold 45% -scale "1x$(($(identify -format %h "$1") - 8))!" \
        -threshold 99% txt:- |
        awk 'NR > 1 { dark = ($0 ~ /gray\(0\)/); if (dark && !inside) bands++; inside = dark } END { print bands + 0 }'
}

check "the menu opens" open_menu_on_face
shot=$(screenshot menu)
read -r mx my mw mh < <(window_geometry "$(menu_window)")
convert "$shot" -crop "${mw}x${mh}+${mx}+${my}" +repage "$E2E_WORK/menu-crop.png"
rows=$(text_rows "$E2E_WORK/menu-crop.png")
check "a right click on the face opens a menu of six entries (saw $rows)" test "$rows" -eq 6
face=$(pixel "$E2E_WORK/menu-crop.png" 40 5)
check "the menu face is light grey (got $face)" near "$face" E7E7E7 10
xdotool key Escape
check "Escape closes the menu" wait_for 5 menu_closed

# Choosing a shipped skin changes the face; the first tick after it keeps the clock's right edge on screen.
read -r x y w h < <(window_geometry "$(clock_window)")
before=$(pixel "$(screenshot before-skin)" $((x + 8)) $((y + 8)))
open_menu_on_face
xdotool key Down Right
check "更改外观 opens the skin list" wait_for 5 submenu_open
xdotool key Return
check "choosing Midnight makes the clock 160 x 52" wait_for 5 clock_size_is 160 52
midnight_placed() { [ "$(window_geometry "$(clock_window)" | cut -d' ' -f1,2)" = "864 0" ]; }
check "the tick pulls the wider clock back to the right edge (864,0)" wait_for 5 midnight_placed
dark_face() {
    read -r x y w h < <(window_geometry "$(clock_window)")
    screenshot after-skin > /dev/null
    [ "$(darkest "$E2E_WORK/after-skin.png" "1x1+$((x + 8))+$((y + 8))")" -lt 80 ]
}
check "choosing Midnight darkens the face (from $before)" wait_for 5 dark_face

# Hide from the face, restore from the tray icon: the clock comes back exactly where it was.
read -r x y w h < <(window_geometry "$(clock_window)")
open_menu_on_face
xdotool key Up Up Return
check "隐藏时钟 unmaps the clock" wait_for 5 clock_hidden
icon=$(tray_icon_window)
xdotool mousemove --window "$icon" 5 5 click 3
check "a right click on the tray icon opens the menu" wait_for 5 menu_open
xdotool key Up Up Return
check "恢复显示 from the tray icon maps the clock again" wait_for 5 clock_visible
back_in_place() { [ "$(window_geometry "$(clock_window)")" = "$x $y $w $h" ]; }
check "the clock comes back at $x,$y (${w}x${h})" wait_for 5 back_in_place

# Exit from the menu saves settings and look.
read -r x y w h < <(window_geometry "$(clock_window)")
open_menu_on_face
xdotool key Up Return
check "退出时钟 ends the program" wait_for 10 process_ended "$CLOCK_PID"
check "退出时钟 writes the settings" grep -q "^PositionX=$x" "$SETTINGS_FILE"
check "退出时钟 writes the default skin" test -s "$PROGRAM_DIR/csk/Default.csk"
check "the default skin holds the chosen look's width" \
    grep -aq "=$w"$'\r'"\$" "$PROGRAM_DIR/csk/Default.csk"

finish
