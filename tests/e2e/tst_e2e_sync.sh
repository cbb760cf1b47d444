#!/usr/bin/env bash
# Two machines syncing their plans through a real CalDAV server (Radicale), each with its account set on
# the command line and the password in a real secret store (GNOME Keyring) on the test's session bus:
# a plan made on A reaches B, a deletion on A leaves B, an open-file plan from A is a reminder on B, an
# event another program put there stays as it is and is listed once. A's address is the calendar, B's the
# server's root, from which B finds the calendar.
source "$(dirname "$0")/synclib.sh"

# No secret store: the account is not set, and it says why.
make_program_folder
echo 'secret' > "$E2E_WORK/password"
DBUS_SESSION_BUS_ADDRESS="unix:path=$E2E_WORK/no-bus" run nokeyring \
    --sync-account "http://127.0.0.1:9/alice/plans/" alice
check "without a secret store --sync-account ends with 1 (got $STATUS)" test "$STATUS" -eq 1
check "and says there is no secret store" grep -q "^tarrowin: 桌面没有可用的密码保管服务" "$E2E_WORK/nokeyring.err"
check "and sets no account" bash -c "! grep -qs Sync '$SETTINGS_FILE'"

start_radicale
start_secret_store
make_machines A B

machine A
run plainhttp --sync-account "http://dav.example.org/alice/plans/" alice
check "a plain-http address to another machine is refused (got $STATUS)" test "$STATUS" -eq 1
check "and it says how to confirm it" grep -q -- '--allow-http' "$E2E_WORK/plainhttp.err"
run usage --sync-account "$ADDRESS"
check "--sync-account without a user ends with 2 (got $STATUS)" test "$STATUS" -eq 2

ROOT="http://127.0.0.1:$PORT/"
for name in A B; do
    machine $name
    address=$ADDRESS
    [ $name = A ] || address=$ROOT
    run account$name --sync-account "$address" alice
    check "$name: --sync-account ends with 0 (got $STATUS)" test "$STATUS" -eq 0
    check "$name: the address and user are in the settings" grep -q "^SyncAddress=$address" "$SETTINGS_FILE"
    check "$name: the password is not" bash -c "! grep -q secret '$SETTINGS_FILE'"
done

machine A
run firstA --sync-now
check "A: a first sync with an empty calendar ends with 0 (got $STATUS)" test "$STATUS" -eq 0
require "A: it made the planner's file" test -s "$DATABASE"
add_three_plans
run syncA --sync-now
check "A: the sync ends with 0 (got $STATUS; $(cat "$E2E_WORK/syncA.err"))" test "$STATUS" -eq 0
check "A: it says it synced" grep -q "^已与 $ADDRESS 同步。\$" "$E2E_WORK/syncA.out"
check "A: and what it did ($(tail -n1 "$E2E_WORK/syncA.out"))" \
    grep -q '^发出 3 个，取回 0 个，删除 0 个（本机 0 个，服务器上 0 个）。$' "$E2E_WORK/syncA.out"
check "the server holds three events" test "$(ls "$E2E_WORK/radicale/collections/collection-root/alice/plans/" | grep -c '\.ics$')" -eq 3

machine B
run syncB --sync-now
check "B: the sync ends with 0 (got $STATUS; $(cat "$E2E_WORK/syncB.err"))" test "$STATUS" -eq 0
check "B: from the server's root it found alice's calendar" grep -q "^已与 $ADDRESS 同步。\$" "$E2E_WORK/syncB.out"
check "B: and took the three events" grep -q '^发出 0 个，取回 3 个，' "$E2E_WORK/syncB.out"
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
check "B: it says it deleted one here" grep -q '删除 1 个（本机 1 个，服务器上 0 个）' "$E2E_WORK/deleteB.out"

# A third program's event, written with python3-icalendar and put with curl: a yearly rule, a property of
# its own and one with parameters. Neither machine can hold it: it stays byte for byte as it was, and each
# lists it once.
/usr/bin/python3 - "$E2E_WORK/third.ics" <<'PY'
import sys
from datetime import datetime
from icalendar import Calendar, Event
calendar = Calendar()
calendar.add('prodid', '-//Third Program//Test//EN')
calendar.add('version', '2.0')
event = Event()
event.add('uid', 'third-program-anniversary@example.org')
event.add('dtstamp', datetime(2026, 12, 1, 8, 0, 0))
event.add('dtstart', datetime(2027, 5, 20, 19, 0, 0))
event.add('rrule', {'freq': 'yearly'})
event.add('summary', '结婚纪念日')
event.add('x-third-colour', '#c04060')
event.add('x-third-note', '订餐厅', parameters={'LANGUAGE': 'zh-CN', 'X-SOURCE': 'phone'})
calendar.add_component(event)
open(sys.argv[1], 'wb').write(calendar.to_ical())
PY
THIRD="${ADDRESS}third-program-anniversary.ics"
put=$(curl -s -o /dev/null -w '%{http_code}' -u alice:secret -T "$E2E_WORK/third.ics" \
    -H 'Content-Type: text/calendar; charset=utf-8' -H 'If-None-Match: *' "$THIRD")
require "the third program's event is put (got $put)" test "$put" = 201
curl -s -u alice:secret -D "$E2E_WORK/third-before.head" -o "$E2E_WORK/third-before.ics" "$THIRD"
for name in A B A B; do
    machine $name
    run third$name --sync-now
    check "$name: a sync with the third program's event ends with 0 (got $STATUS)" test "$STATUS" -eq 0
    cat "$E2E_WORK/third$name.out" >> "$E2E_WORK/third-listed-$name.out"
done
for name in A B; do
    listed=$(grep -c '^未导入 “结婚纪念日”: 每年重复的规则没有对应的执行方式$' "$E2E_WORK/third-listed-$name.out" || true)
    check "$name: the event is listed as not imported once in two syncs (got $listed)" test "$listed" -eq 1
    machine $name
    check "$name: no plan was made of it" test -z "$(plan_status 结婚纪念日)"
done
curl -s -u alice:secret -D "$E2E_WORK/third-after.head" -o "$E2E_WORK/third-after.ics" "$THIRD"
check "the event on the server is byte for byte the same after both synced" \
    cmp "$E2E_WORK/third-before.ics" "$E2E_WORK/third-after.ics"
check "and so is its ETag" test "$(grep -i '^etag' "$E2E_WORK/third-before.head")" = "$(grep -i '^etag' "$E2E_WORK/third-after.head")"
check "it still holds the third program's properties" \
    grep -q '^X-THIRD-NOTE;LANGUAGE=zh-CN;X-SOURCE=phone:订餐厅' "$E2E_WORK/third-after.ics"

# A wrong password: the sync fails with the reason and the plans stay.
machine B
before=$(sqlite3 "$DATABASE" "SELECT count(*) FROM \"计划表\"")
echo 'wrong' > "$E2E_WORK/password"
run wrongB --sync-account "$ADDRESS" alice
run refusedB --sync-now
check "B: a refused login ends with 1 (got $STATUS)" test "$STATUS" -eq 1
check "B: and says the login was refused" grep -q '^tarrowin: 同步失败: 服务器拒绝了登录' "$E2E_WORK/refusedB.err"
check "B: the plans stay" test "$(sqlite3 "$DATABASE" "SELECT count(*) FROM \"计划表\"")" = "$before"

finish
