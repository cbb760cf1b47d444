#!/usr/bin/env bash
# The planner's store beside the sqlite3 shell: bench_planner's figures, then the same work as plain SQL
# statements run by the shell on the same files (each statement's real, user and system time).
set -euo pipefail
build=${1:-build}
work=$(mktemp -d "${TMPDIR:-/tmp}/tarrowin-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT

"$build/bench/bench_planner" "$work"

# runs "what" file: the statements on standard input, timed by the shell; prints the sum of their times.
shell_time() {
    local what=$1 file=$2
    sqlite3 "$file" | awk -v what="$what" '/^Run Time/ {r += $4; u += $6; s += $8}
        END {printf "  %-22s %8.1f ms wall %8.1f ms processor\n", what, r * 1000, (u + s) * 1000}'
}

echo "sqlite3 shell, the same work on the same files:"
cp "$work/plans.edb" "$work/shell.edb"
shell_time "purge (DELETE, UPDATE)" "$work/shell.edb" <<'SQL'
.timer on
PRAGMA synchronous=FULL;
BEGIN;
DELETE FROM "计划表" WHERE ("状态" = '已执行' AND "执行方式" = '执行一次') OR ("状态" IS NOT '已执行'
    AND "执行方式" = '执行一次' AND ("日期" IS NULL OR "日期" || ' ' || ifnull("时间", '00:00:00.000')
    < '2026-12-13 12:00:00.000'));
UPDATE "计划表" SET "状态" = '未执行' WHERE "状态" = '已执行';
COMMIT;
SQL
shell_time "arm (one SELECT)" "$work/shell.edb" <<'SQL'
.output /dev/null
.timer on
SELECT rowid FROM "计划表" WHERE "状态" = '未执行' AND "时间" >= '12:00:00.000' AND ("执行方式" NOT IN
    ('每月当日定时执行', '每周当日定时执行', '每工作日定时执行', '每周周末定时执行')
    OR ("执行方式" = '每月当日定时执行' AND substr("日期", 9, 2) = '13')
    OR ("执行方式" = '每周当日定时执行' AND strftime('%w', "日期") = '0')
    OR "执行方式" = '每周周末定时执行') ORDER BY "时间", rowid LIMIT 1;
SQL
shell_time "ledger: every row" "$work/ledger.edb" <<'SQL'
.output /dev/null
.timer on
SELECT * FROM "理财表" ORDER BY "日期时间", rowid;
SQL
shell_time "ledger: count" "$work/ledger.edb" <<'SQL'
.output /dev/null
.timer on
SELECT count(*) FROM "理财表";
SQL
