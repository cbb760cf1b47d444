#!/usr/bin/env bash
# The clock as a person sees it on a fresh account: its window, its face, its close and its single copy.
source "$(dirname "$0")/lib.sh"

start_desktop
make_program_folder

# First start: window, place, face.
start_clock
check "the clock window appears" wait_for 10 clock_visible
window=$(clock_window)
read -r x y w h < <(window_geometry "$window")
check "the window is 130 x 50 at the top-right corner (got ${w}x${h} at $x,$y)" \
    test "$x $y $w $h" = "894 0 130 50"
check "the autostart entry is written on the first run" test -f "$AUTOSTART_FILE"
check "the autostart entry starts this program" grep -q "^Exec=.*$PROGRAM_DIR/tarrowin" "$AUTOSTART_FILE"

sleep 1.5 # let a tick put the time on the face
shot=$(screenshot first-start)
inner_top=$((y + 6))
left_edge=$(pixel "$shot" $((x + 5)) $inner_top)
right_edge=$(pixel "$shot" $((x + w - 6)) $inner_top)
centre=$(pixel "$shot" $((x + w / 2)) $inner_top)
check "silver at the left inner edge (got $left_edge)" near "$left_edge" C0C0C0
check "silver at the right inner edge (got $right_edge)" near "$right_edge" C0C0C0
check "white on the centre line (got $centre)" near "$centre" FFFFFF 12
check "dark text pixels on the face" test "$(darkest "$shot" "120x40+$((x + 5))+$((y + 5))")" -lt 60

# A window manager's close saves the settings and the look.
xdotool windowmove "$window" 300 200
wait_for 5 bash -c "xwininfo -id $window | grep -q 'Absolute upper-left X:  300'"
wmctrl -c Morvane
check "the clock ends on a window manager's close" wait_for 10 process_ended "$CLOCK_PID"
for key in AutoRun StayOnTop AutoHide AutoHideTime AlarmWavFile DisAlarmWav DisOCHint PositionX PositionY; do
    check "the settings hold $key" grep -q "^$key=" "$SETTINGS_FILE"
done
check "the position is saved" grep -q "^PositionX=300" "$SETTINGS_FILE"
check "the look is saved as the default skin" test -s "$PROGRAM_DIR/csk/Default.csk"

# SIGTERM is a close request too; the saved position comes back.
start_clock
check "the clock comes back" wait_for 10 clock_visible
read -r x y w h < <(window_geometry "$(clock_window)")
check "the saved position comes back (got $x,$y)" test "$x $y" = "300 200"
rm -f "$SETTINGS_FILE" "$PROGRAM_DIR/csk/Default.csk"
kill -TERM "$CLOCK_PID"
check "the clock ends on SIGTERM" wait_for 10 process_ended "$CLOCK_PID"
check "SIGTERM saves the settings" grep -q "^PositionY=" "$SETTINGS_FILE"
check "SIGTERM saves the look" test -s "$PROGRAM_DIR/csk/Default.csk"

# Only one copy runs.
start_clock
first=$CLOCK_PID
check "the first copy shows its clock" wait_for 10 clock_visible
sed -i 's/^AutoHideTime=.*/AutoHideTime=77/' "$SETTINGS_FILE"
start=$SECONDS
"$PROGRAM_DIR/tarrowin" > "$E2E_WORK/second.log" 2>&1 &
second=$!
E2E_PIDS+=($second)
if wait_for 2 process_ended "$second"; then
    code=0
    wait "$second" || code=$?
    check "the second copy ends with exit code 0 (got $code)" test "$code" -eq 0
else
    fail "the second copy ends within two seconds"
fi
check "the first copy keeps running" kill -0 "$first"
check "the second copy saves nothing" grep -q "^AutoHideTime=77" "$SETTINGS_FILE"
kill -TERM "$first"
wait_for 10 process_ended "$first" || true

finish
