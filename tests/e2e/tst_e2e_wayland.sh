#!/usr/bin/env bash
# The clock on a Wayland session. With XWayland (a headless weston) it runs as an X client on weston's X
# display, asks for its corner and takes its shape; with a Wayland display and no X server it says why it
# does not start, in Chinese, and ends with status 1. weston's desktop shell places an X window itself
# (inside its own frame, among ordinary windows) whatever the window asks for, so the test checks what
# the clock asks, not where weston puts it.
source "$(dirname "$0")/lib.sh"
export LC_ALL=C.UTF-8
make_program_folder

# No X server at all: a clear message, not a silent failure.
status=0
env -u DISPLAY -u QT_QPA_PLATFORM WAYLAND_DISPLAY=wayland-none timeout 20 "$PROGRAM_DIR/tarrowin" \
    > "$E2E_WORK/no-x.out" 2> "$E2E_WORK/no-x.err" || status=$?
check "without an X server the program ends with status 1 (got $status)" test "$status" = 1
message=$(cat "$E2E_WORK/no-x.err")
check "it says in Chinese that it needs XWayland ($message)" \
    bash -c '[[ $1 == *"没有 X 服务器"* && $1 == *XWayland* ]]' _ "$message"

# A headless weston with XWayland, in a runtime folder of the test's own.
export XDG_RUNTIME_DIR="$E2E_WORK/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
weston --backend=headless-backend.so --xwayland --socket=wayland-e2e --width=1024 --height=768 \
    --idle-time=0 --log="$E2E_WORK/weston.log" > "$E2E_WORK/weston.out" 2>&1 &
E2E_PIDS+=($!)
x_display_announced() { grep -q 'xserver listening on display' "$E2E_WORK/weston.log" 2>/dev/null; }
require "weston starts with XWayland" wait_for 20 x_display_announced
x_display=$(sed -n 's/.*xserver listening on display \(:[0-9]*\).*/\1/p' "$E2E_WORK/weston.log" | head -n1)

# A texture with holes in the key colour, so the window takes a shape.
printf '\xEF\xBB\xBF[背景]\r\n背景样式=1\r\n颜色1=0\r\n颜色2=16777215\r\n水印样式=Holes\r\n' \
    > "$PROGRAM_DIR/csk/Default.csk"
printf '[透明]\r\n背景透明=1\r\n透明色=255\r\n' >> "$PROGRAM_DIR/csk/Default.csk"
# The user chose nothing: the program picks the X side of the session itself.
env -u QT_QPA_PLATFORM WAYLAND_DISPLAY=wayland-e2e DISPLAY="$x_display" "$PROGRAM_DIR/tarrowin" \
    > "$E2E_WORK/clock.log" 2>&1 &
CLOCK_PID=$!
E2E_PIDS+=($CLOCK_PID)
export DISPLAY=$x_display
check "the clock comes up as a window on weston's X display" wait_for 20 clock_visible
clock=$(clock_window)
read -r x y w h < <(window_geometry "$clock")
check "the window is the clock's size (got ${w}x${h})" test "${w}x${h}" = 130x50
hints=$(xprop -id "$clock" WM_NORMAL_HINTS)
check "the clock asks for the top-right corner of the screen" \
    bash -c '[[ $1 == *"user specified location: 894, 0"* ]]' _ "$hints"
shaped() { local shape; shape=$(xwininfo -shape -id "$clock"); [[ $shape == *"Window shape extents"* ]]; }
check "the clock's window is shaped by its key colour" wait_for 10 shaped
check "the clock runs on" kill -0 "$CLOCK_PID"
kill -TERM "$CLOCK_PID"
check "the clock ends on SIGTERM" wait_for 10 process_ended "$CLOCK_PID"
finish
