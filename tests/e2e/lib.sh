# Shared steps of the end-to-end tests: a real X server with a window manager, the real program in a
# temporary program folder, and what a person would see.
set -euo pipefail

E2E_PROGRAM_BUILD_DIR=${E2E_PROGRAM_BUILD_DIR:?the build folder of the program}
E2E_WORK=$(mktemp -d "${TMPDIR:-/tmp}/tarrowin-e2e.XXXXXX")
E2E_PIDS=()
FAILURES=0

cleanup() {
    local pid
    for pid in "${E2E_PIDS[@]}"; do kill "$pid" 2>/dev/null || true; done
    for pid in "${E2E_PIDS[@]}"; do wait "$pid" 2>/dev/null || true; done
    if [ "$FAILURES" -eq 0 ]; then rm -rf "$E2E_WORK"; else echo "kept for inspection: $E2E_WORK"; fi
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*"
    FAILURES=$((FAILURES + 1))
}
pass() { echo "ok: $*"; }
check() { # check "what" command...
    local what=$1
    shift
    if "$@"; then pass "$what"; else fail "$what"; fi
}

# Starts Xvfb at 1024x768 on a free display and a window manager on it.
start_desktop() {
    local wm=${1:-fluxbox}
    exec 5> "$E2E_WORK/display"
    Xvfb -displayfd 5 -screen 0 1024x768x24 -nolisten tcp > "$E2E_WORK/xvfb.log" 2>&1 &
    E2E_PIDS+=($!)
    local tries=0
    while [ ! -s "$E2E_WORK/display" ] && [ $tries -lt 100 ]; do sleep 0.1; tries=$((tries + 1)); done
    export DISPLAY=":$(head -n1 "$E2E_WORK/display")"
    export QT_QPA_PLATFORM=xcb
    # No toolbar and no tray of its own: the tray belongs to the tray host a test starts. The current
    # configuration version keeps fluxbox from updating its files and restarting itself a moment after it
    # started, which re-places the windows it manages.
    mkdir -p "$E2E_WORK/wm/.fluxbox"
    printf '%s\n' 'session.configVersion: 13' 'session.screen0.toolbar.visible: false' \
        'session.screen0.toolbar.tools: clock' > "$E2E_WORK/wm/.fluxbox/init"
    HOME="$E2E_WORK/wm" fluxbox > "$E2E_WORK/wm.log" 2>&1 &
    E2E_PIDS+=($!)
    wait_for 10 wm_running
}

wm_running() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }

# wait_for SECONDS command...: polls the command until it succeeds.
wait_for() {
    local seconds=$1
    shift
    local deadline=$((SECONDS + seconds))
    until "$@"; do
        [ $SECONDS -lt $deadline ] || return 1
        sleep 0.1
    done
}

# A fresh program folder with the executable and its data, and a fresh user configuration.
make_program_folder() {
    PROGRAM_DIR="$E2E_WORK/program"
    rm -rf "$PROGRAM_DIR"
    mkdir -p "$PROGRAM_DIR"
    cp "$E2E_PROGRAM_BUILD_DIR/tarrowin" "$PROGRAM_DIR/"
    cp -r "$E2E_PROGRAM_BUILD_DIR/res" "$PROGRAM_DIR/"
    [ -d "$E2E_PROGRAM_BUILD_DIR/csk" ] && cp -r "$E2E_PROGRAM_BUILD_DIR/csk" "$PROGRAM_DIR/"
    # A clock started from the build folder leaves its last look there; a fresh folder has none.
    rm -f "$PROGRAM_DIR/csk/Default.csk"
    export XDG_CONFIG_HOME="$E2E_WORK/config"
    mkdir -p "$XDG_CONFIG_HOME"
    SETTINGS_FILE="$XDG_CONFIG_HOME/Brisquel/Tarrowin.conf"
    AUTOSTART_FILE="$XDG_CONFIG_HOME/autostart/Tarrowin.desktop"
}

start_clock() {
    "$PROGRAM_DIR/tarrowin" > "$E2E_WORK/clock.log" 2>&1 &
    CLOCK_PID=$!
    E2E_PIDS+=($CLOCK_PID)
}

# The tray host: trayer along the bottom edge.
start_tray() {
    trayer --edge bottom --align right --widthtype pixel --width 100 --height 24 --SetDockType true \
        > "$E2E_WORK/trayer.log" 2>&1 &
    E2E_PIDS+=($!)
    wait_for 10 bash -c 'xdpyinfo >/dev/null && xprop -root _NET_CLIENT_LIST 2>/dev/null | grep -q "window id"'
}

# The program's icon in the tray: its window is embedded, a child of the tray host rather than of the root.
tray_icon_window() {
    local w
    for w in $(xdotool search --classname tarrowin 2>/dev/null); do
        xwininfo -id "$w" -children | grep -q 'Parent window id: .*(the root window)' && continue
        xwininfo -id "$w" | grep -q '"Tarrowin"' && echo "$w"
    done | head -n1
}
tray_icon_embedded() { [ -n "$(tray_icon_window)" ]; }

# The program's open popups (its menu, a list's drop-down): mapped override-redirect top-level windows of
# the program. The tray icon is override-redirect too, but lives inside the tray host.
popup_windows() {
    local w
    for w in $(xdotool search --onlyvisible --classname tarrowin 2>/dev/null); do
        xwininfo -id "$w" | grep -q 'Override Redirect State: yes' || continue
        xwininfo -id "$w" -children | grep -q 'Parent window id: .*(the root window)' && echo "$w"
    done
}
popup_window() { popup_windows | head -n1; }

clock_window() { xdotool search --onlyvisible --name '^Morvane$' 2>/dev/null | head -n1; }
clock_visible() { [ -n "$(clock_window)" ]; }
clock_hidden() { [ -z "$(clock_window)" ]; }
process_ended() { ! kill -0 "$1" 2>/dev/null; }

# Prints "x y width height" of a window.
window_geometry() {
    xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
        /Width:/ {w=$NF} /Height:/ {h=$NF} END {print x, y, w, h}'
}

screenshot() {
    import -window root "$E2E_WORK/$1.png"
    echo "$E2E_WORK/$1.png"
}

# Prints the colour of a pixel as RRGGBB.
pixel() { convert "$1" -format "%[hex:p{$2,$3}]" info: | cut -c1-6; }

# near RRGGBB RRGGBB [tolerance]: each channel within the tolerance.
near() {
    local a=$1 b=$2 tolerance=${3:-24} i
    for i in 0 2 4; do
        local d=$((16#${a:$i:2} - 16#${b:$i:2}))
        [ ${d#-} -le "$tolerance" ] || return 1
    done
}

# The darkest grey level (0-255) in a region "WxH+X+Y" of a picture.
darkest() { convert "$1" -crop "$2" -colorspace gray -format "%[fx:int(255*minima)]" info:; }

finish() {
    [ "$FAILURES" -eq 0 ] || echo "$FAILURES check(s) failed"
    [ "$FAILURES" -eq 0 ]
}
