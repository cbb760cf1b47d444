# Shared steps of the end-to-end tests: a real X server with a window manager, the real program in a
# temporary program folder, and what a person would see.
set -Eeuo pipefail

E2E_PROGRAM_BUILD_DIR=${E2E_PROGRAM_BUILD_DIR:?the build folder of the program}
E2E_WORK=$(mktemp -d "${TMPDIR:-/tmp}/tarrowin-e2e.XXXXXX")
E2E_PIDS=()
FAILURES=0

cleanup() {
    local status=$? pid ours=()
    # Only processes of this test are ended: the number of one that ended long ago may since have been given
    # to another test's process (the machine's numbers wrap at 32768). The X server, started first, ends
    # first: fluxbox told to end while its server still runs may not end at all.
    for pid in "${E2E_PIDS[@]}"; do
        started_here "$pid" && ours+=("$pid")
    done
    for pid in "${ours[@]}"; do
        kill "$pid" 2>/dev/null || true
        wait_for 5 process_ended "$pid" 2>/dev/null || true
    done
    # A process that does not end on SIGTERM is named and killed, instead of holding the test until its
    # time-out says nothing.
    for pid in "${ours[@]}"; do
        if ! wait_for 10 process_ended "$pid" 2>/dev/null; then
            echo "FAIL: did not end on SIGTERM within 15 s: $(ps -o args= -p "$pid" 2>/dev/null)"
            kill -KILL "$pid" 2>/dev/null || true
            status=1
        fi
        wait "$pid" 2>/dev/null || true
    done
    if [ "$FAILURES" -eq 0 ] && [ "$status" -eq 0 ]; then rm -rf "$E2E_WORK"; else echo "kept for inspection: $E2E_WORK"; fi
    [ "$status" -eq 0 ] || exit "$status"
}
trap cleanup EXIT
# A step outside a check that fails stops the test; say which one.
trap 'echo "FAIL: stopped at line $LINENO of ${BASH_SOURCE[0]##*/}: $BASH_COMMAND"' ERR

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
# A check the rest of the test depends on: when it fails the test ends there.
require() {
    local before=$FAILURES
    check "$@"
    [ "$FAILURES" -eq "$before" ] && return 0
    finish || true
    exit 1
}

# Starts Xvfb at 1024x768 on a display it picks and a window manager on it.
start_desktop() {
    # The toolbar a user has: workspace name and window list along the bottom, leaving the bottom-right
    # corner to the tray host (trayer) a test starts. The current configuration version keeps fluxbox from
    # updating its files and restarting itself a moment after it started, which re-places the windows it
    # manages.
    mkdir -p "$E2E_WORK/wm/.fluxbox"
    printf '%s\n' 'session.configVersion: 13' 'session.screen0.toolbar.visible: true' \
        'session.screen0.toolbar.placement: BottomLeft' 'session.screen0.toolbar.widthPercent: 88' \
        'session.screen0.toolbar.height: 24' 'session.screen0.toolbar.tools: workspacename, iconbar' \
        'session.screen0.iconbar.mode: {static groups} (workspace)' \
        'session.screen0.workspaceNames: Desktop 1,Desktop 2,' 'session.screen0.workspaces: 2' \
        "session.styleOverlay: $E2E_WORK/wm/.fluxbox/overlay" > "$E2E_WORK/wm/.fluxbox/init"
    # A plain background: the style's wallpaper needs a viewer that pops up a complaint when it fails.
    echo 'background: none' > "$E2E_WORK/wm/.fluxbox/overlay"
    export QT_QPA_PLATFORM=xcb

    # Other X servers on the machine come and go: the server takes a free display itself, under its lock
    # file, and writes the number once it accepts clients. A desktop that does not come up is given up for
    # another.
    local attempt xvfb wm number=$E2E_WORK/xvfb.display
    for attempt in 1 2 3; do
        : > "$number"
        Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3> "$number" > "$E2E_WORK/xvfb.log" 2>&1 &
        xvfb=$!
        E2E_PIDS+=($xvfb)
        if wait_for 10 bash -c "kill -0 $xvfb && [ \$(wc -l < '$number') -ge 1 ]"; then
            export DISPLAY=":$(head -n 1 "$number")"
            HOME="$E2E_WORK/wm" fluxbox > "$E2E_WORK/wm.log" 2>&1 &
            wm=$!
            E2E_PIDS+=($wm)
            if wait_for 15 wm_running; then
                timeout 5 fbsetroot -solid '#4a6984' || true
                return 0
            fi
            echo "desktop $DISPLAY did not come up (attempt $attempt):" $(cat "$E2E_WORK/wm.log" "$E2E_WORK/xvfb.log")
            kill "$wm" 2>/dev/null || true
        fi
        kill "$xvfb" 2>/dev/null || true
    done
    echo "FAIL: no desktop could be started"
    exit 1
}

# announce_dpi DPI: the screen scale the desktop announces to programs started from now on (96 is 100 %).
announce_dpi() { echo "Xft.dpi: $1" | timeout 5 xrdb -merge; }

# X clients wait for ever on a server that stopped answering; each probe has a bound of its own.
wm_running() { timeout 5 xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }

# wait_for SECONDS command...: polls the command until it succeeds. When the time is up it says what it
# waited for, so a check that fails on the bound explains itself.
wait_for() {
    local seconds=$1
    shift
    local deadline=$((SECONDS + seconds))
    until "$@"; do
        if [ $SECONDS -ge $deadline ]; then
            echo "timed out after ${seconds}s waiting for: $*" >&2
            return 1
        fi
        sleep 0.1
    done
}

# A fresh program folder with the executable and its data, and a fresh user configuration.
make_program_folder() {
    PROGRAM_DIR="$E2E_WORK/program"
    rm -rf "$PROGRAM_DIR"
    mkdir -p "$PROGRAM_DIR"
    cp "$E2E_PROGRAM_BUILD_DIR/tarrowin" "$E2E_PROGRAM_BUILD_DIR/tarrowin.portable" "$PROGRAM_DIR/"
    cp -r "$E2E_PROGRAM_BUILD_DIR/res" "$PROGRAM_DIR/"
    [ -d "$E2E_PROGRAM_BUILD_DIR/csk" ] && cp -r "$E2E_PROGRAM_BUILD_DIR/csk" "$PROGRAM_DIR/"
    # A clock started from the build folder leaves its last look there; a fresh folder has none.
    rm -f "$PROGRAM_DIR/csk/Default.csk"
    export XDG_CONFIG_HOME="$E2E_WORK/config"
    mkdir -p "$XDG_CONFIG_HOME"
    SETTINGS_FILE="$XDG_CONFIG_HOME/Brisquel/Tarrowin.conf"
    AUTOSTART_FILE="$XDG_CONFIG_HOME/autostart/Tarrowin.desktop"
}

# with_faketime "YYYY-MM-DD hh:mm:ss" program...: runs the program with its wall clock starting at that time
# and running on. libfaketime is preloaded into the program itself (the faketime wrapper would stand between
# the test and the program's process id); timers keep the real monotonic clock.
with_faketime() {
    local start=$1
    shift
    local library
    library=$(ls /usr/lib/*/faketime/libfaketime.so.1 2>/dev/null | head -n1)
    LD_PRELOAD="$library" FAKETIME="@$start" FAKETIME_DONT_FAKE_MONOTONIC=1 exec "$@"
}

# start_clock ["YYYY-MM-DD hh:mm:ss"]: starts the program, its wall clock at that time when one is given.
start_clock() {
    if [ $# -gt 0 ]; then
        with_faketime "$1" "$PROGRAM_DIR/tarrowin" > "$E2E_WORK/clock.log" 2>&1 &
    else
        "$PROGRAM_DIR/tarrowin" > "$E2E_WORK/clock.log" 2>&1 &
    fi
    CLOCK_PID=$!
    E2E_PIDS+=($CLOCK_PID)
}

# make_database: a first start of the program makes its "Data.edb" with the tables; then it ends, so a test
# can put its plans in.
make_database() {
    DATABASE="$PROGRAM_DIR/Data.edb"
    start_clock
    check "the clock makes Data.edb when it starts" wait_for 15 test -s "$DATABASE"
    check "the file holds the plan table" wait_for 5 bash -c "sqlite3 '$DATABASE' '.tables' | grep -q 计划表"
    kill -TERM "$CLOCK_PID"
    check "the clock ends" wait_for 10 process_ended "$CLOCK_PID"
}

# add_plans: puts the rows read from standard input, "(date, time, type, way, name, description, status,
# file)" separated by commas, into the plan table of "Data.edb".
add_plans() {
    sqlite3 "$DATABASE" "INSERT INTO \"计划表\" (\"日期\", \"时间\", \"类型\", \"执行方式\", \"名称\", \"说明\",
        \"状态\", \"文件\") VALUES $(cat);"
}

# plan_status NAME: the "状态" of the plan called NAME, empty when there is none.
plan_status() { sqlite3 "$DATABASE" "SELECT \"状态\" FROM \"计划表\" WHERE \"名称\" = '$1'"; }
plan_fired() { test "$(plan_status "$1")" = "已执行"; }

# Another program's window, so the window list has an entry to show.
start_other_window() {
    # What it says as it ends is kept: a window that vanishes under a test says why.
    xlogo -geometry 100x100+200+200 > "$E2E_WORK/xlogo.log" 2>&1 &
    E2E_PIDS+=($!)
}

# click_clock_menu_entry N: a right click on the clock face, then a click on the Nth of the menu's six
# entries of equal height, as a person would.
click_clock_menu_entry() {
    local clock menu x y w h mx my mw mh
    clock=$(clock_window)
    [ -n "$clock" ] || return 1
    read -r x y w h < <(window_geometry "$clock") || return 1
    xdotool mousemove $((x + w / 2)) $((y + h / 2)) click 3
    wait_for 3 popup_shown || return 1
    menu=$(popup_window)
    [ -n "$menu" ] || return 1
    read -r mx my mw mh < <(window_geometry "$menu") || return 1
    xdotool mousemove $((mx + mw / 2)) $((my + mh * (2 * $1 - 1) / 12)) click 1
}

# The tray host: trayer along the bottom edge.
start_tray() {
    trayer --edge bottom --align right --widthtype pixel --width 100 --height 24 --SetDockType true \
        > "$E2E_WORK/trayer.log" 2>&1 &
    E2E_PIDS+=($!)
    wait_for 10 bash -c 'timeout 5 xdpyinfo >/dev/null && timeout 5 xprop -root _NET_CLIENT_LIST 2>/dev/null | grep -q "window id"'
}

# The entries of fluxbox's window list: the mapped buttons in the widest part of the toolbar.
window_list_entries() {
    local toolbar iconbar
    toolbar=$(xwininfo -root -children | awk '/ [0-9]+x24\+0\+7[0-9][0-9] / {print $1; exit}')
    [ -n "$toolbar" ] || { echo 0; return; }
    iconbar=$(xwininfo -id "$toolbar" -children | awk '/^ +0x/ { split($0, a, /\) +/); split(a[2], g, "x");
        if (g[1] + 0 > widest) { widest = g[1] + 0; id = $1 } } END { print id }')
    local count=0 w
    for w in $(xwininfo -id "$iconbar" -children | awk '/^ +0x/ {print $1}'); do
        xwininfo -id "$w" | grep -q 'Map State: IsViewable' && count=$((count + 1))
    done
    echo "$count"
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
popup_shown() { [ -n "$(popup_window)" ]; }

# Windows found by their titles; Chinese titles match only in a UTF-8 locale (LC_ALL=C.UTF-8).
named_window() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n1; }
shown() { [ -n "$(named_window "$1")" ]; }
gone() { [ -z "$(named_window "$1")" ]; }
# Prints a window's "x y width height", or fails for no window (xwininfo would wait for a click).
geometry_of() { [ -n "$1" ] && window_geometry "$1"; }

# "编辑外观" is the third entry of the clock's menu. While the clock has just appeared its window manager
# may still take the menu away again; then the person opens it once more.
open_editor() { open_from_clock_menu 3 shown 时钟设置; }

# open_from_clock_menu N CHECK...: a click on the Nth entry of the clock's menu, unless the window CHECK
# looks for is there already. On a loaded machine a window can take seconds to come up after the click; a
# click made again meanwhile would land on that window where it covers the clock.
open_from_clock_menu() {
    local entry=$1
    shift
    "$@" && return 0
    click_clock_menu_entry "$entry" || return 1
    wait_for 15 "$@"
}

clock_window() { xdotool search --onlyvisible --name '^Morvane$' 2>/dev/null | head -n1; }
clock_visible() { [ -n "$(clock_window)" ]; }
clock_hidden() { [ -z "$(clock_window)" ]; }
# descendant PID NAME: prints the process of that name among the descendants of PID.
descendant() {
    local child
    for child in $(pgrep -P "$1"); do
        if [ "$(ps -o comm= -p "$child")" = "$2" ]; then
            echo "$child"
            return 0
        fi
        descendant "$child" "$2" && return 0
    done
    return 1
}
process_ended() { ! kill -0 "$1" 2>/dev/null || ! started_here "$1"; }
# started_here PID: the process is this test's shell's child or a descendant of one.
started_here() {
    local pid=$1
    for _ in 1 2 3 4 5 6 7 8; do
        pid=$(ps -o ppid= -p "$pid" 2>/dev/null | tr -d ' ')
        [ -n "$pid" ] && [ "$pid" -gt 1 ] || return 1
        [ "$pid" = "$$" ] && return 0
    done
    return 1
}

# Prints "x y width height" of a window.
window_geometry() {
    xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
        /Width:/ {w=$NF} /Height:/ {h=$NF} END {print x, y, w, h}'
}

# settled_geometry WINDOW "X Y W H": the window's geometry once it is the one given, or as it is after a few
# seconds. A window manager may still be placing a window it has just mapped, and the clock puts itself
# back where it belongs.
settled_geometry() {
    wait_for 5 geometry_is "$1" "$2" 2> /dev/null || true
    window_geometry "$1"
}
geometry_is() { [ "$(window_geometry "$1")" = "$2" ]; }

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

# start_radicale: a real CalDAV server (Radicale) on a free loopback port, its user alice (password "secret")
# in an htpasswd file, its storage in the test's folder, and the calendar $ADDRESS made. $CALENDAR_DIR is
# where it keeps that calendar's events.
start_radicale() {
    PORT=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
    mkdir -p "$E2E_WORK/radicale"
    echo 'alice:secret' > "$E2E_WORK/radicale/users"
    cat > "$E2E_WORK/radicale/config" <<CONF
[server]
hosts = 127.0.0.1:$PORT
[auth]
type = htpasswd
htpasswd_filename = $E2E_WORK/radicale/users
htpasswd_encryption = plain
[storage]
filesystem_folder = $E2E_WORK/radicale/collections
[rights]
type = owner_only
[logging]
level = warning
CONF
    ADDRESS="http://127.0.0.1:$PORT/alice/plans/"
    CALENDAR_DIR="$E2E_WORK/radicale/collections/collection-root/alice/plans"
    serve_radicale
    local made
    made=$(curl -s -o /dev/null -w '%{http_code}' -u alice:secret -X MKCALENDAR "$ADDRESS")
    require "the calendar is made (got $made)" test "$made" = 201
}

# serve_radicale: starts the server of start_radicale (again, after stop_radicale) and waits for it.
serve_radicale() {
    /usr/bin/radicale --config "$E2E_WORK/radicale/config" >> "$E2E_WORK/radicale.log" 2>&1 &
    RADICALE_PID=$!
    E2E_PIDS+=($RADICALE_PID)
    require "Radicale answers" wait_for 20 radicale_serving
}
radicale_serving() { curl -s -o /dev/null -u alice:secret "http://127.0.0.1:$PORT/"; }
stop_radicale() {
    kill "$RADICALE_PID"
    require "Radicale ends" wait_for 10 process_ended "$RADICALE_PID"
}

# start_secret_store: a real secret store (GNOME Keyring) on the test's session bus, its keyring in the
# test's folder, unlocked.
start_secret_store() {
    export XDG_DATA_HOME="$E2E_WORK/keyring-data"
    mkdir -p "$XDG_DATA_HOME" "$E2E_WORK/keyring-control"
    printf 'test-keyring-password' > "$E2E_WORK/keyring-password"
    gnome-keyring-daemon --foreground --unlock --components=secrets \
        --control-directory="$E2E_WORK/keyring-control" < "$E2E_WORK/keyring-password" > "$E2E_WORK/keyring.log" 2>&1 &
    E2E_PIDS+=($!)
    require "the secret store is on the session bus" wait_for 20 secret_store_up
}
secret_store_up() {
    dbus-send --session --print-reply --dest=org.freedesktop.DBus / org.freedesktop.DBus.NameHasOwner \
        string:org.freedesktop.secrets 2>/dev/null | grep -q 'boolean true'
}
