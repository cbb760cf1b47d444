# Shared steps of the command-line sync tests: the program run without a display, and program folders
# acting as machines. The server and the secret store are started by lib.sh's start_radicale and
# start_secret_store.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

tarrowin() { env -u DISPLAY -u WAYLAND_DISPLAY "$PROGRAM_DIR/tarrowin" "$@"; }
# run NAME args...: the status, standard output and standard error of one command, the password (for
# --sync-account) read from $E2E_WORK/password.
run() {
    local name=$1
    shift
    tarrowin "$@" > "$E2E_WORK/$name.out" 2> "$E2E_WORK/$name.err" < "$E2E_WORK/password" && STATUS=0 || STATUS=$?
}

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
