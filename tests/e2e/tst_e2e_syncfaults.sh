#!/usr/bin/env bash
# The sync against servers that fail in the ways a real one does not, from a small server of the test's
# own (faultserver.py): a server error, a refused login, garbage instead of XML, a body of 100 MB, a server
# that never answers, and a certificate the system does not trust. Each time --sync-now ends with 1 and
# says why in Chinese, within the client's time bound and without its memory growing with the body, and
# the plans stay byte for byte as they were. A running clock whose sync waits on such a server keeps its
# second, and a sync from the command line meanwhile waits for the clock's to end.
source "$(dirname "$0")/synclib.sh"

echo 'secret' > "$E2E_WORK/password"
start_radicale
start_secret_store
make_machines A
machine A

# A's plans, synced once through a real server, so that the sync state holds them too.
run accountA --sync-account "$ADDRESS" alice
require "A: --sync-account ends with 0 (got $STATUS)" test "$STATUS" -eq 0
run firstA --sync-now
require "A: a first sync ends with 0 (got $STATUS; $(cat "$E2E_WORK/firstA.err"))" test "$STATUS" -eq 0
add_three_plans
run syncA --sync-now
require "A: the plans are synced (got $STATUS; $(cat "$E2E_WORK/syncA.err"))" test "$STATUS" -eq 0
plan_table > "$E2E_WORK/plans-before.sql"
require "A: the plan table holds the three plans" test "$(grep -c '^INSERT' "$E2E_WORK/plans-before.sql")" -eq 3

# start_fault_server NAME [CERTIFICATE KEY]: the test's server, its port in FAULT_PORT.
start_fault_server() {
    local portfile="$E2E_WORK/$1.port"
    shift
    /usr/bin/python3 "$(dirname "$0")/faultserver.py" "$portfile" "$@" > "$E2E_WORK/faultserver.log" 2>&1 &
    E2E_PIDS+=($!)
    require "the fault server listens" wait_for 20 test -s "$portfile"
    FAULT_PORT=$(cat "$portfile")
}

# measured NAME args...: run, and the peak memory (RSS, kB) in PEAK and the seconds taken in TOOK.
measured() {
    local name=$1
    shift
    /usr/bin/python3 - "$E2E_WORK/$name" "$PROGRAM_DIR/tarrowin" "$@" < "$E2E_WORK/password" <<'PY'
import os, resource, subprocess, sys, time
started = time.monotonic()
with open(sys.argv[1] + ".out", "wb") as out, open(sys.argv[1] + ".err", "wb") as err:
    env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
    status = subprocess.call(sys.argv[2:], stdout=out, stderr=err, env=env)
took = time.monotonic() - started
with open(sys.argv[1] + ".measure", "w") as measure:
    measure.write("%d %d %.1f\n" % (status, resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss, took))
PY
    read -r STATUS PEAK TOOK < "$E2E_WORK/$name.measure"
}

# fault MODE MESSAGE: A's account on the fault server's calendar that fails so; a sync fails with MESSAGE.
fault() {
    local mode=$1 message=$2 scheme=${3:-http}
    run account-$mode --sync-account "$scheme://127.0.0.1:$FAULT_PORT/$mode/cal/" alice
    require "$mode: --sync-account ends with 0 (got $STATUS)" test "$STATUS" -eq 0
    measured fault-$mode --sync-now
    echo "$mode: status $STATUS, peak RSS $PEAK kB, $TOOK s: $(cat "$E2E_WORK/fault-$mode.err")"
    check "$mode: --sync-now ends with 1 (got $STATUS)" test "$STATUS" -eq 1
    check "$mode: it says “$message”" grep -q "^tarrowin: 同步失败: $message" "$E2E_WORK/fault-$mode.err"
    check "$mode: it says nothing on standard output" test ! -s "$E2E_WORK/fault-$mode.out"
    plan_table > "$E2E_WORK/plans-$mode.sql"
    check "$mode: the plan table is byte for byte as it was" cmp "$E2E_WORK/plans-before.sql" "$E2E_WORK/plans-$mode.sql"
}

start_fault_server plain
fault 500 '服务器出错（500）'
BASE_PEAK=$PEAK
fault 401 '服务器拒绝了登录，用户名或密码不对（401）'
fault garbage '服务器的回答不是可以读取的 XML'
fault huge '服务器的回答太大'
# The client keeps at most 32 MiB of an answer; 100 MiB held would show.
check "huge: the peak memory grew by less than 64 MiB over the server error's ($PEAK kB, $BASE_PEAK kB)" \
    test $((PEAK - BASE_PEAK)) -lt $((64 * 1024))
fault stall '服务器太久没有回答'
check "stall: it ended within the client's bound of 30 s and a margin (took $TOOK s)" \
    python3 -c "import sys; sys.exit(0 if 25 <= $TOOK <= 45 else 1)"

# A certificate the system does not trust stops the sync and says why; nothing falls back to trusting it.
openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=127.0.0.1" -addext "subjectAltName=IP:127.0.0.1" \
    -keyout "$E2E_WORK/key.pem" -out "$E2E_WORK/certificate.pem" > "$E2E_WORK/openssl.log" 2>&1
start_fault_server tls "$E2E_WORK/certificate.pem" "$E2E_WORK/key.pem"
fault certificate '服务器的证书不可信（证书是服务器自己签发的，系统不信任它），同步停止' https

# The real server again: nothing was lost on either side, and the sync goes on.
run accountA2 --sync-account "$ADDRESS" alice
run againA --sync-now
check "A: back on the real server the sync ends with 0 (got $STATUS; $(cat "$E2E_WORK/againA.err"))" test "$STATUS" -eq 0
check "A: and had nothing to send or take" grep -q '^发出 0 个，取回 0 个，删除 0 个' "$E2E_WORK/againA.out"
plan_table > "$E2E_WORK/plans-after.sql"
check "A: the plan table is byte for byte as it was" cmp "$E2E_WORK/plans-before.sql" "$E2E_WORK/plans-after.sql"

# The running clock, its account on the server that never answers: the sync it starts with waits its 30 s,
# and meanwhile the clock keeps its second: a reminder due 8 s after the start comes up on time.
start_fault_server stall-clock
run account-clock --sync-account "http://127.0.0.1:$FAULT_PORT/stall/cal/" alice
require "clock: --sync-account ends with 0 (got $STATUS)" test "$STATUS" -eq 0
add_plans <<'SQL'
('2026-12-14', '09:00:08.000', '任务提醒', '执行一次', '喝水', '一杯', '未执行', '')
SQL
start_desktop
start_clock '2026-12-14 09:00:00'
require "clock: the clock window appears" wait_for 15 clock_visible
check "clock: the reminder due at 09:00:08 comes up" wait_for 15 shown 'Morvane提醒您：'
sync_error() { grep -qs '^SyncLastError=.*服务器太久没有回答' "$SETTINGS_FILE"; }
sync_waiting() { ! sync_error; }
check "clock: by then the sync still waits for the server" sync_waiting
check "clock: the plan is marked done" plan_fired 喝水
# The clock's sync is a process of its own, and a sync from the command line (cron) meanwhile waits for it.
sync_child() { pgrep -P "$CLOCK_PID" -f -- '--sync-now' > /dev/null; }
check "clock: its sync runs as a --sync-now process of its own" sync_child
( run cron --sync-now; echo "$STATUS $SECONDS" > "$E2E_WORK/cron.result" ) &
check "clock: the stalled sync ends with its reason kept for the calendar tool" wait_for 45 sync_error
clock_end=$SECONDS
check "clock: and its sync process has ended" wait_for 5 eval '! sync_child'
check "clock: and the clock still runs" kill -0 "$CLOCK_PID"
require "cron: the command-line sync ends" wait_for 60 test -s "$E2E_WORK/cron.result"
read -r cron_status cron_end < "$E2E_WORK/cron.result"
# Its own wait on the server (30 s) began only once the clock's sync had ended; run at once, it would have
# ended as many seconds after the clock's as it was started after it.
check "cron: it waited for the clock's sync, then the server's 30 s (ended $((cron_end - clock_end)) s after)" \
    test $((cron_end - clock_end)) -ge 25
check "cron: then it met the stall itself and said so (got $cron_status)" \
    grep -q '^tarrowin: 同步失败: 服务器太久没有回答' "$E2E_WORK/cron.err"

finish
