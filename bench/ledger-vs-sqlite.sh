#!/usr/bin/env bash
# The ledger page with 100,000 entries (bench_ledgerpage), beside the same work as one statement each in the
# sqlite3 shell on the same file.
# Usage: bench/ledger-vs-sqlite.sh   (needs a built build/bench/bench_ledgerpage)
set -euo pipefail
cd "$(dirname "$0")/.."
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -p -m 700 "$XDG_RUNTIME_DIR"

echo "== the ledger page"
QT_QPA_PLATFORM=offscreen build/bench/bench_ledgerpage "$work"

echo "== the same work in the sqlite3 shell"
run() { # run "what" statement
    cp "$work/Filled.edb" "$work/shell.edb"
    echo "$1:"
    printf '.timer on\n%s\n' "$2" | sqlite3 "$work/shell.edb" | grep -E '^Run Time' | tail -n1
}
run "entering the page (the keys in date order)" \
    'SELECT count(*) FROM (SELECT rowid FROM "理财表" ORDER BY "日期时间", rowid);'
run "range totals over the whole table" \
    'SELECT "收支类别", SUM(CASE WHEN "金额" > 0 THEN CAST(ROUND("金额" * 100) AS INTEGER) END), SUM(CASE WHEN "金额" <= 0 THEN CAST(ROUND("金额" * 100) AS INTEGER) END) FROM "理财表" WHERE "日期时间" >= '"'1899-12-30'"' AND "日期时间" < '"'2027-01-01'"' GROUP BY 1;'
run "every row in date order (what scrolling shows)" \
    'SELECT count(*), max(length("备注")) FROM (SELECT * FROM "理财表" ORDER BY "日期时间");'
run "range deletion of one year" \
    'DELETE FROM "理财表" WHERE "日期时间" >= '"'2020-01-01'"' AND "日期时间" < '"'2021-01-01'"';'
