#!/usr/bin/env bash
# The clock as a person sees it on a fresh account: its window, its face, its close and its single copy.
source "$(dirname "$0")/lib.sh"

start_desktop
start_tray
make_program_folder
start_other_window

# First start: window, place, face.
start_clock
check "the clock window appears" wait_for 10 clock_visible
window=$(clock_window)
read -r x y w h < <(settled_geometry "$window" "894 0 130 50")
check "the window is 130 x 50 at the top-right corner (got ${w}x${h} at $x,$y)" \
    test "$x $y $w $h" = "894 0 130 50"
check "the autostart entry is written on the first run" test -f "$AUTOSTART_FILE"
check "the autostart entry starts this program" grep -q "^Exec=.*$PROGRAM_DIR/tarrowin" "$AUTOSTART_FILE"

# No taskbar button: the window manager is told so, and its window list shows the other program only.
check "the clock's window state skips the taskbar and the pager" \
    bash -c "xprop -id $window _NET_WM_STATE | grep -q '_NET_WM_STATE_SKIP_TASKBAR.*_NET_WM_STATE_SKIP_PAGER\|_NET_WM_STATE_SKIP_PAGER.*_NET_WM_STATE_SKIP_TASKBAR'"
one_entry() { [ "$(window_list_entries)" -eq 1 ]; }
check "the window list shows xlogo and no entry for the clock (saw $(window_list_entries))" wait_for 10 one_entry

text_on_face() {
    screenshot first-start > /dev/null
    [ "$(darkest "$E2E_WORK/first-start.png" "120x40+$((x + 5))+$((y + 5))")" -lt 60 ]
}
check "the first tick puts dark text on the face" wait_for 5 text_on_face
shot=$E2E_WORK/first-start.png
inner_top=$((y + 6))
left_edge=$(pixel "$shot" $((x + 5)) $inner_top)
right_edge=$(pixel "$shot" $((x + w - 6)) $inner_top)
centre=$(pixel "$shot" $((x + w / 2)) $inner_top)
check "silver at the left inner edge (got $left_edge)" near "$left_edge" C0C0C0
check "silver at the right inner edge (got $right_edge)" near "$right_edge" C0C0C0
check "white on the centre line (got $centre)" near "$centre" FFFFFF 12

# For a moment after it shows, the clock undoes moves it did not ask for (window managers that place a
# window anew as it maps); the next second's text says that moment is over and a move is somebody's choice.
face_text() { import -window "$window" -crop "120x40+5+5" +repage rgb:- 2>/dev/null | md5sum; }
first_text=$(face_text)
text_changed() { [ "$(face_text)" != "$first_text" ]; }
check "the next second shows on the face" wait_for 5 text_changed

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
read -r x y w h < <(settled_geometry "$(clock_window)" "300 200 130 50")
check "the saved position comes back (got $x,$y)" test "$x $y" = "300 200"
rm -f "$SETTINGS_FILE" "$PROGRAM_DIR/csk/Default.csk"
kill -TERM "$CLOCK_PID"
check "the clock ends on SIGTERM" wait_for 10 process_ended "$CLOCK_PID"
check "SIGTERM saves the settings" grep -q "^PositionY=" "$SETTINGS_FILE"
check "SIGTERM saves the look" test -s "$PROGRAM_DIR/csk/Default.csk"

# A stored position far off screen is brought on screen before the window first shows.
sed -i 's/^PositionX=.*/PositionX=5000/; s/^PositionY=.*/PositionY=5000/' "$SETTINGS_FILE"
start_clock
check "the clock with a far-off position appears" wait_for 10 clock_visible
read -r x y w h < <(settled_geometry "$(clock_window)" "894 718 130 50")
check "it first shows at the bottom-right corner, 894,718 (got $x,$y)" test "$x $y" = "894 718"
kill -TERM "$CLOCK_PID"
check "the clock ends on SIGTERM" wait_for 10 process_ended "$CLOCK_PID"

# A default skin with 400 KB of the user's own sections keeps all of them through an exit.
{
    cat "$PROGRAM_DIR/csk/Default.csk"
    for i in $(seq 1 4500); do printf '[note %d]\r\ntext=%s\r\n' "$i" "$(printf '%080d' "$i")"; done
    printf '[last]\r\nkey=kept\r\n'
} > "$E2E_WORK/big.csk"
mv "$E2E_WORK/big.csk" "$PROGRAM_DIR/csk/Default.csk"
check "the test skin is over 400 KB" test "$(stat -c %s "$PROGRAM_DIR/csk/Default.csk")" -gt 400000
start_clock
check "the clock with a large default skin appears" wait_for 10 clock_visible
kill -TERM "$CLOCK_PID"
check "the clock ends on SIGTERM" wait_for 10 process_ended "$CLOCK_PID"
check "the last key of the large skin is still there" grep -aq '^key=kept' "$PROGRAM_DIR/csk/Default.csk"
check "the note sections are all still there" test "$(grep -ac '^\[note ' "$PROGRAM_DIR/csk/Default.csk")" -eq 4500

# An exit save that cannot write ends a signalled close within a few seconds, without a box, and keeps
# what was there: a default skin that is a named pipe stays a named pipe.
rm -f "$PROGRAM_DIR/csk/Default.csk"
mkfifo "$PROGRAM_DIR/csk/Default.csk"
start_clock
check "the clock with an unwritable default skin appears" wait_for 10 clock_visible
kill -TERM "$CLOCK_PID"
check "SIGTERM ends it within five seconds" wait_for 5 process_ended "$CLOCK_PID"
check "the named pipe is still a named pipe" test -p "$PROGRAM_DIR/csk/Default.csk"
check "the failure went to standard error" grep -q "Unable to write to .*Default.csk" "$E2E_WORK/clock.log"
rm -f "$PROGRAM_DIR/csk/Default.csk"

# Only one copy runs.
start_clock
first=$CLOCK_PID
check "the first copy shows its clock" wait_for 10 clock_visible
sed -i 's/^AutoHideTime=.*/AutoHideTime=77/' "$SETTINGS_FILE"
start=$SECONDS
"$PROGRAM_DIR/tarrowin" > "$E2E_WORK/second.log" 2>&1 &
second=$!
E2E_PIDS+=($second)
if wait_for 10 process_ended "$second"; then
    code=0
    wait "$second" || code=$?
    check "the second copy ends with exit code 0 (got $code)" test "$code" -eq 0
else
    fail "the second copy ends at once"
fi
check "the first copy keeps running" kill -0 "$first"
check "the second copy saves nothing" grep -q "^AutoHideTime=77" "$SETTINGS_FILE"
kill -TERM "$first"
wait_for 10 process_ended "$first" || true

finish
