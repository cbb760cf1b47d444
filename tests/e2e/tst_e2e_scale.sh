#!/usr/bin/env bash
# The clock on a desktop that announces 150 % and 200 %: its size and place, a sharp face, a prompt close.
source "$(dirname "$0")/lib.sh"

start_desktop

# scaled LOGICAL PERCENT: a length in logical pixels at the scale, in device pixels.
scaled() { echo $(( ($1 * $2 + 50) / 100 )); }
# shot_at_rest WINDOW NAME: a screenshot with the window's geometry, read before and after it and equal.
shot_at_rest() {
    local before after
    before=$(window_geometry "$1")
    screenshot "$2" > /dev/null
    after=$(window_geometry "$1")
    [ "$before" = "$after" ] && echo "$after" > "$E2E_WORK/$2.geometry"
}
# in_corner WINDOW: the window touches the top edge and, within a pixel of rounding, the right edge.
in_corner() {
    local x y w h
    read -r x y w h < <(window_geometry "$1")
    [ "$y" -eq 0 ] && [ $((x + w)) -ge 1023 ] && [ $((x + w)) -le 1025 ]
}
# The face shows its time: dark text pixels inside the clock.
text_shown() { [ "$(darkest "$(screenshot "$1")" "$2")" -lt 60 ]; }

for dpi in 144 192; do
    percent=$((dpi * 100 / 96))
    announce_dpi "$dpi"
    make_program_folder
    start_clock
    check "$percent %: the clock window appears" wait_for 10 clock_visible
    window=$(clock_window)
    # A window manager may still be placing the window as it maps; the clock puts it back in its corner.
    check "$percent %: the window sits in the top-right corner" wait_for 5 in_corner "$window"
    read -r x y w h < <(window_geometry "$window")
    check "$percent %: the window is 130 x 50 logical pixels (got ${w}x${h} at $x,$y)" \
        test "$w $h" = "$(scaled 130 $percent) $(scaled 50 $percent)"

    # The face: a gradient from silver at the inner edges to white on the centre line, and dark text.
    text_area="$((w - $(scaled 12 $percent)))x$((h - $(scaled 12 $percent)))+$((x + $(scaled 6 $percent)))+$((y + $(scaled 6 $percent)))"
    check "$percent %: the time is drawn" wait_for 5 text_shown "face-$dpi" "$text_area"
    # The pixels are read from a screenshot taken while the window stood still, at the place it stood.
    check "$percent %: a screenshot of the face at rest" wait_for 5 shot_at_rest "$window" "face-$dpi"
    read -r x y w h < "$E2E_WORK/face-$dpi.geometry"
    shot="$E2E_WORK/face-$dpi.png"
    row=$((y + $(scaled 6 $percent)))
    left_edge=$(pixel "$shot" $((x + $(scaled 6 $percent))) $row)
    right_edge=$(pixel "$shot" $((x + w - 1 - $(scaled 6 $percent))) $row)
    centre=$(pixel "$shot" $((x + w / 2)) $row)
    check "$percent %: silver at the left inner edge (got $left_edge)" near "$left_edge" C0C0C0
    check "$percent %: silver at the right inner edge (got $right_edge)" near "$right_edge" C0C0C0
    check "$percent %: white on the centre line (got $centre)" near "$centre" FFFFFF 12
    # Next to the right edge lies the window's frame line, two whole device pixels wide: not blended.
    frame=$(pixel "$shot" $((x + w - 2)) $((y + h / 2)))
    check "$percent %: the frame line is solid at the right edge (got $frame)" near "$frame" 7F7F7F 4

    # A window manager's close ends the clock within a few seconds and saves logical sizes and places.
    wmctrl -c Morvane
    check "$percent %: the clock ends on a window manager's close" wait_for 5 process_ended "$CLOCK_PID"
    check "$percent %: the position is saved in logical pixels" \
        bash -c "grep -q '^PositionX=$(( (x * 100 + percent / 2) / percent ))\$' '$SETTINGS_FILE' ||
                 grep -q '^PositionX=$(( x * 100 / percent ))\$' '$SETTINGS_FILE'"
    check "$percent %: the look is saved with its logical width" \
        bash -c "iconv -f GBK -t UTF-8 '$PROGRAM_DIR/csk/Default.csk' | grep -q '^时钟宽度=130'"
    rm -rf "$XDG_CONFIG_HOME"
done

finish
