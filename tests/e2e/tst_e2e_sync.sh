#!/usr/bin/env bash
# Two machines syncing their plans through a real CalDAV server (Radicale), each with its account set on
# the command line and the password in a real secret store (GNOME Keyring) on the test's session bus:
# a plan made on A reaches B, a deletion on A leaves B, an open-file plan from A is a reminder on B.
source "$(dirname "$0")/lib.sh"

# No secret store: the account is not set, and it says why.
make_program_folder
tarrowin() { env -u DISPLAY -u WAYLAND_DISPLAY "$PROGRAM_DIR/tarrowin" "$@"; }
run() { # run NAME args...: the status, standard output and standard error of one command
    local name=$1
    shift
    tarrowin "$@" > "$E2E_WORK/$name.out" 2> "$E2E_WORK/$name.err" < "$E2E_WORK/password" && STATUS=0 || STATUS=$?
}
echo 'secret' > "$E2E_WORK/password"
DBUS_SESSION_BUS_ADDRESS="unix:path=$E2E_WORK/no-bus" run nokeyring \
    --sync-account "http://127.0.0.1:9/alice/plans/" alice
check "without a secret store --sync-account ends with 1 (got $STATUS)" test "$STATUS" -eq 1
check "and says there is no secret store" grep -q "^tarrowin: 桌面没有可用的密码保管服务" "$E2E_WORK/nokeyring.err"
check "and sets no account" bash -c "! grep -qs Sync '$SETTINGS_FILE'"

start_radicale
start_secret_store

# machine NAME: the program folder and configuration of one machine.
machine() {
    PROGRAM_DIR="$E2E_WORK/$1"
    export XDG_CONFIG_HOME="$E2E_WORK/config-$1"
    SETTINGS_FILE="$XDG_CONFIG_HOME/Brisquel/Tarrowin.conf"
    DATABASE="$PROGRAM_DIR/Data.edb"
}
make_program_folder
mv "$E2E_WORK/program" "$E2E_WORK/A"
make_program_folder
mv "$E2E_WORK/program" "$E2E_WORK/B"

machine A
run plainhttp --sync-account "http://dav.example.org/alice/plans/" alice
check "a plain-http address to another machine is refused (got $STATUS)" test "$STATUS" -eq 1
check "and it says how to confirm it" grep -q -- '--allow-http' "$E2E_WORK/plainhttp.err"
run usage --sync-account "$ADDRESS"
check "--sync-account without a user ends with 2 (got $STATUS)" test "$STATUS" -eq 2

for name in A B; do
    machine $name
    run account$name --sync-account "$ADDRESS" alice
    check "$name: --sync-account ends with 0 (got $STATUS)" test "$STATUS" -eq 0
    check "$name: the address and user are in the settings" grep -q "^SyncAddress=$ADDRESS" "$SETTINGS_FILE"
    check "$name: the password is not" bash -c "! grep -q secret '$SETTINGS_FILE'"
done

machine A
run firstA --sync-now
check "A: a first sync with an empty calendar ends with 0 (got $STATUS)" test "$STATUS" -eq 0
require "A: it made the planner's file" test -s "$DATABASE"
add_plans <<'SQL'
('2026-12-20', '09:00:00.000', '任务提醒', '执行一次', '周日聚会', '带上蛋糕', '未执行', ''),
('2026-12-21', '10:00:00.000', '任务提醒', '每日定时执行', '每日站会', '', '未执行', ''),
('2026-12-22', '11:00:00.000', '打开文件', '执行一次', '打开报表', '', '未执行', '/tmp/report.ods')
SQL
run syncA --sync-now
check "A: the sync ends with 0 (got $STATUS; $(cat "$E2E_WORK/syncA.err"))" test "$STATUS" -eq 0
check "A: it says it synced" grep -q '^已与 .* 同步。$' "$E2E_WORK/syncA.out"
check "the server holds three events" test "$(ls "$E2E_WORK/radicale/collections/collection-root/alice/plans/" | grep -c '\.ics$')" -eq 3

machine B
run syncB --sync-now
check "B: the sync ends with 0 (got $STATUS; $(cat "$E2E_WORK/syncB.err"))" test "$STATUS" -eq 0
check "B: A's plan arrived" test "$(plan_status 周日聚会)" = 未执行
check "B: with its description" \
    test "$(sqlite3 "$DATABASE" "SELECT \"说明\" FROM \"计划表\" WHERE \"名称\" = '周日聚会'")" = 带上蛋糕
opened=$(sqlite3 "$DATABASE" "SELECT \"类型\" || '|' || ifnull(\"文件\", '') FROM \"计划表\" WHERE \"名称\" = '打开报表'")
check "B: the open-file plan arrived as a reminder without its file (got $opened)" test "$opened" = '任务提醒|'

machine A
sqlite3 "$DATABASE" "DELETE FROM \"计划表\" WHERE \"名称\" = '每日站会'"
run deleteA --sync-now
check "A: the sync after a deletion ends with 0 (got $STATUS)" test "$STATUS" -eq 0
machine B
run deleteB --sync-now
check "B: the sync ends with 0 (got $STATUS)" test "$STATUS" -eq 0
check "B: the plan deleted on A is gone" test -z "$(plan_status 每日站会)"
check "B: the others stay" test "$(plan_status 周日聚会)" = 未执行

# A wrong password: the sync fails with the reason and the plans stay.
machine B
before=$(sqlite3 "$DATABASE" "SELECT count(*) FROM \"计划表\"")
echo 'wrong' > "$E2E_WORK/password"
run wrongB --sync-account "$ADDRESS" alice
run refusedB --sync-now
check "B: a refused login ends with 1 (got $STATUS)" test "$STATUS" -eq 1
check "B: and says why in Chinese" grep -q '^tarrowin: 同步失败: ' "$E2E_WORK/refusedB.err"
check "B: the plans stay" test "$(sqlite3 "$DATABASE" "SELECT count(*) FROM \"计划表\"")" = "$before"

finish
