#!/usr/bin/env bash
# A default skin far larger than the screen, with a texture cut out by the key colour: the clock starts,
# keeps going, closes at once and saves the look.
source "$(dirname "$0")/lib.sh"

start_desktop
make_program_folder
# Written as UTF-8 with its byte order mark, which the reader takes as well as GBK.
printf '\xEF\xBB\xBF[尺寸]\r\n显示标题栏=0\r\n时钟宽度=16384\r\n时钟高度=16384\r\n[边框]\r\n边框外部=0\r\n边框内部=0\r\n' \
    > "$PROGRAM_DIR/csk/Default.csk"
printf '[背景]\r\n背景样式=1\r\n颜色1=0\r\n颜色2=16777215\r\n水印样式=Holes\r\n[透明]\r\n背景透明=1\r\n透明色=255\r\n' \
    >> "$PROGRAM_DIR/csk/Default.csk"
start_clock
check "the clock window appears" wait_for 20 clock_visible
window=$(clock_window)
read -r x y w h < <(window_geometry "$window")
check "the window is no larger than the screen (got ${w}x${h})" test "$w" -le 1024 -a "$h" -le 768
# The time text sits in the middle of the face.
face_sum() { import -window root -crop "300x120+$((x + w / 2 - 150))+$((y + h / 2 - 60))" rgb:- 2>/dev/null | md5sum; }
first=$(face_sum)
changed() { [ "$(face_sum)" != "$first" ]; }
check "the next second shows on the face" wait_for 10 changed
check "the clock is still running" kill -0 "$CLOCK_PID"
screenshot large-skin > /dev/null
touch -d '2000-01-01' "$PROGRAM_DIR/csk/Default.csk"
wmctrl -c Morvane
check "the clock ends on a window manager's close" wait_for 10 process_ended "$CLOCK_PID"
check "the X connection held" bash -c "! grep -q 'X11 connection broke' '$E2E_WORK/clock.log'"
check "the look is saved" test "$PROGRAM_DIR/csk/Default.csk" -nt "$E2E_WORK/xvfb.log"
check "the saved look keeps its texture" grep -q '水印样式=Holes' "$PROGRAM_DIR/csk/Default.csk"
finish
