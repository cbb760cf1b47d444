# Shared steps of the sync tests: the program run on the command line without a display, a real secret
# store on the test's session bus, a real Radicale, and two program folders acting as two machines.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

tarrowin() { env -u DISPLAY -u WAYLAND_DISPLAY "$PROGRAM_DIR/tarrowin" "$@"; }
# run NAME args...: the status, standard output and standard error of one command, the password (for
# --sync-account) read from $E2E_WORK/password.
run() {
    local name=$1
    shift
    tarrowin "$@" > "$E2E_WORK/$name.out" 2> "$E2E_WORK/$name.err" < "$E2E_WORK/password" && STATUS=0 || STATUS=$?
}
free_port() { python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'; }

# start_radicale: a real Radicale on a free port (RADICALE_PORT), its user alice (password "secret") in an
# htpasswd file, its storage in the test's folder, and alice's calendar at $ADDRESS.
start_radicale() {
    RADICALE_PORT=$(free_port)
    mkdir -p "$E2E_WORK/radicale"
    echo 'alice:secret' > "$E2E_WORK/radicale/users"
    cat > "$E2E_WORK/radicale/config" <<CONF
[server]
hosts = 127.0.0.1:$RADICALE_PORT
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
    /usr/bin/radicale --config "$E2E_WORK/radicale/config" > "$E2E_WORK/radicale.log" 2>&1 &
    E2E_PIDS+=($!)
    ADDRESS="http://127.0.0.1:$RADICALE_PORT/alice/plans/"
    require "Radicale answers" wait_for 20 radicale_serving
    local made
    made=$(curl -s -o /dev/null -w '%{http_code}' -u alice:secret -X MKCALENDAR "$ADDRESS")
    require "the calendar is made (got $made)" test "$made" = 201
}
radicale_serving() { curl -s -o /dev/null -u alice:secret "http://127.0.0.1:$RADICALE_PORT/"; }

# start_keyring: a real secret store on the test's session bus, its keyring in the test's folder, unlocked.
start_keyring() {
    export XDG_DATA_HOME="$E2E_WORK/keyring-data"
    mkdir -p "$XDG_DATA_HOME" "$E2E_WORK/keyring-control"
    printf 'test-keyring-password' > "$E2E_WORK/keyring-password"
    gnome-keyring-daemon --foreground --unlock --components=secrets --control-directory="$E2E_WORK/keyring-control" \
        < "$E2E_WORK/keyring-password" > "$E2E_WORK/keyring.log" 2>&1 &
    E2E_PIDS+=($!)
    require "the secret store is on the session bus" wait_for 20 keyring_up
}
keyring_up() { dbus-send --session --print-reply --dest=org.freedesktop.DBus / org.freedesktop.DBus.NameHasOwner string:org.freedesktop.secrets 2>/dev/null | grep -q 'boolean true'; }

# make_machines NAME...: a program folder for each machine.
make_machines() {
    local name
    for name in "$@"; do
        make_program_folder
        mv "$E2E_WORK/program" "$E2E_WORK/$name"
    done
}
# machine NAME: the program folder and configuration of one machine.
machine() {
    PROGRAM_DIR="$E2E_WORK/$1"
    export XDG_CONFIG_HOME="$E2E_WORK/config-$1"
    SETTINGS_FILE="$XDG_CONFIG_HOME/Brisquel/Tarrowin.conf"
    DATABASE="$PROGRAM_DIR/Data.edb"
}
# add_three_plans: a one-shot reminder, a daily one and an open-file plan, into the machine's planner file.
add_three_plans() {
    add_plans <<'SQL'
('2026-12-20', '09:00:00.000', '任务提醒', '执行一次', '周日聚会', '带上蛋糕', '未执行', ''),
('2026-12-21', '10:00:00.000', '任务提醒', '每日定时执行', '每日站会', '', '未执行', ''),
('2026-12-22', '11:00:00.000', '打开文件', '执行一次', '打开报表', '', '未执行', '/tmp/report.ods')
SQL
}
# plan_table: the plan table, every row and column as sqlite3 dumps it.
plan_table() { sqlite3 "$DATABASE" '.dump "计划表"'; }
