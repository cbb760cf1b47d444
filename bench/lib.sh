# Shared by the benchmark scripts; sourced, not run.

# on_own_bus "$@": the first step of a script that starts programs: runs the script again on a session
# bus of its own that ends with it.
on_own_bus() {
    if [ -z "${TARROWIN_BENCH_BUS:-}" ]; then
        TARROWIN_BENCH_BUS=1 exec dbus-run-session -- "$0" "$@"
    fi
}

# make_work: a work folder in $work and, when the script ends, every process in $pids and the Xvfb stopped
# and the folder removed.
make_work() {
    work=$(mktemp -d)
    pids=()
    trap stop_work EXIT
}
stop_work() {
    local p
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
    kill "${xvfb_pid:-}" 2>/dev/null || true
    wait 2>/dev/null
    rm -rf "$work"
}

# start_xvfb WORKDIR: starts an Xvfb of its own on a free display, exports DISPLAY and QT_QPA_PLATFORM and
# sets xvfb_pid.
start_xvfb() {
    exec 5> "$1/display"
    Xvfb -displayfd 5 -screen 0 1024x768x24 -nolisten tcp > /dev/null 2>&1 &
    xvfb_pid=$!
    while [ ! -s "$1/display" ]; do sleep 0.1; done
    export DISPLAY=":$(head -n1 "$1/display")" QT_QPA_PLATFORM=xcb
}

# prepare_program WORKDIR [FOLDER]: a home and runtime folder of its own, and a copy of the program folder
# (build/bin unless named) in WORKDIR/program with no skin chosen yet.
prepare_program() {
    export HOME="$1/home" XDG_CONFIG_HOME="$1/config" XDG_RUNTIME_DIR="$1/runtime"
    mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR" "$1/program"
    chmod 700 "$XDG_RUNTIME_DIR"
    cp -r "${2:-build/bin}/." "$1/program/"
    rm -f "$1/program/csk/Default.csk"
}

# start_bench [FOLDER]: what a script that measures the running program starts with: a work folder, an Xvfb
# of its own and a copy of the program folder (build/bin unless named) in $work/program.
start_bench() {
    make_work
    start_xvfb "$work"
    prepare_program "$work" "$@"
}

# wait_window SECONDS ARGUMENTS...: waits up to SECONDS for a shown window that "xdotool search" finds
# with ARGUMENTS (such as --name TITLE or --pid PID); ends the script if none shows.
wait_window() {
    local tries=$(($1 * 10))
    shift
    until xdotool search --onlyvisible "$@" > /dev/null 2>&1; do
        tries=$((tries - 1))
        [ $tries -gt 0 ] || { echo "no window for $*" >&2; exit 1; }
        sleep 0.1
    done
}

# fill_plans FILE N: one plan armed for late today and N plans of other days in the clock's "Data.edb".
fill_plans() {
    sqlite3 "$1" "INSERT INTO \"计划表\" (\"日期\", \"时间\", \"类型\", \"执行方式\", \"名称\",
        \"状态\") VALUES (date('now'), '23:59:59.000', '任务提醒', '每日定时执行', '晚安', '未执行')"
    [ "$2" -gt 0 ] || return 0
    sqlite3 "$1" "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < $2)
        INSERT INTO \"计划表\" (\"日期\", \"时间\", \"类型\", \"执行方式\", \"名称\", \"状态\")
        SELECT date('now', '+10 days'), printf('%02d:%02d:%02d.000', i % 24, i % 60, i % 59), '任务提醒',
        '每周当日定时执行', 'plan ' || i, '未执行' FROM n"
}

# make_plans FOLDER N: a first start of the clock in FOLDER makes its "Data.edb" (and the settings and the
# skin it keeps); N plans, if N is not 0, go in while it is not running.
make_plans() {
    "$1/tarrowin" > /dev/null 2>&1 &
    local first=$!
    until [ -s "$1/Data.edb" ]; do sleep 0.1; done
    sleep 1
    kill "$first"
    wait "$first" 2>/dev/null || true
    [ "$2" -eq 0 ] || fill_plans "$1/Data.edb" "$2"
}

# The scripts that open the clock's windows through its menu, as a person does, use the end-to-end tests'
# desktop (tests/e2e/lib.sh, sourced first) rather than a bare Xvfb: the menu needs a window manager.
# use_test_desktop: those steps, for the program in build/bin; a step that fails ends the script without
# the tests' complaint.
use_test_desktop() {
    export E2E_PROGRAM_BUILD_DIR=$PWD/build/bin LC_ALL=C.UTF-8
    source tests/e2e/lib.sh
    trap - ERR
}

# clock_on_test_desktop [START]: that desktop, a fresh program folder and home, and the clock started on
# them (its wall clock at START, a libfaketime time, when given), shown and settled.
clock_on_test_desktop() {
    start_desktop
    make_program_folder
    export HOME="$E2E_WORK/home" XDG_CONFIG_HOME="$E2E_WORK/config" XDG_RUNTIME_DIR="$E2E_WORK/runtime"
    mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"
    chmod 700 "$XDG_RUNTIME_DIR"
    start_clock "$@"
    wait_for 15 clock_visible
    sleep 3
}

# clock_kib KEY: the clock's memory of that kind (Rss, Pss) in KiB.
clock_kib() { awk -v key="$1:" '$1 == key { print $2 }' "/proc/$CLOCK_PID/smaps_rollup"; }

# open_window ENTRY TITLE: the clock menu's entry (1 更改外观, 2 系统设置, 3 编辑外观, 4 日历工具) until the
# window titled TITLE shows. close_window TITLE: closed as the window manager's close button does.
open_window() { click_clock_menu_entry "$1" && wait_for 10 shown "$2"; }
close_window() {
    wmctrl -c "$1" || true
    wait_for 10 gone "$1"
}

# set_sync_account PROGRAM_DIR: a Radicale of its own on a free port with the calendar alice/plans, a GNOME
# Keyring on the script's bus, and the program's sync account set to them (the password in the keyring).
set_sync_account() {
    local port tries=200
    port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
    mkdir -p "$work/radicale" "$work/keyring"
    echo 'alice:secret' > "$work/radicale/users"
    printf '[server]\nhosts = 127.0.0.1:%s\n[auth]\ntype = htpasswd\nhtpasswd_filename = %s\nhtpasswd_encryption = plain\n[storage]\nfilesystem_folder = %s\n[rights]\ntype = owner_only\n[logging]\nlevel = warning\n' \
        "$port" "$work/radicale/users" "$work/radicale/collections" > "$work/radicale/config"
    radicale --config "$work/radicale/config" > /dev/null 2>&1 &
    pids+=($!)
    until curl -s -o /dev/null -u alice:secret "http://127.0.0.1:$port/"; do
        tries=$((tries - 1))
        [ $tries -gt 0 ] || { echo "Radicale did not start" >&2; exit 1; }
        sleep 0.1
    done
    curl -s -o /dev/null -u alice:secret -X MKCALENDAR "http://127.0.0.1:$port/alice/plans/"
    printf 'bench' | XDG_DATA_HOME="$work/keyring" gnome-keyring-daemon --foreground --unlock \
        --components=secrets --control-directory="$work/keyring" > /dev/null 2>&1 &
    pids+=($!)
    tries=200
    until dbus-send --session --print-reply --dest=org.freedesktop.DBus / org.freedesktop.DBus.NameHasOwner \
        string:org.freedesktop.secrets 2> /dev/null | grep -q 'boolean true'; do
        tries=$((tries - 1))
        [ $tries -gt 0 ] || { echo "the keyring did not start" >&2; exit 1; }
        sleep 0.1
    done
    echo secret | "$1/tarrowin" --sync-account "http://127.0.0.1:$port/alice/plans/" alice > /dev/null
}
