#!/usr/bin/env bash
# Remakes src/shell/functionorder.txt: the functions of the clock's own code that it runs from its start to
# SECONDS at rest (default 30) and at its end, with "Data.edb" holding 10,000 plans and one armed, as seen
# by callgrind. The link puts them side by side at the start of the code (see src/shell/CMakeLists.txt), so
# that a clock at rest keeps only those pages of its executable in memory. Run it after changes to what the
# clock does at start or on a tick, on a build configured with lld found (the default when it is installed).
# Usage: bench/function-order.sh [SECONDS]   (needs valgrind and xdotool, and a built build/bin/tarrowin)
set -euo pipefail
command -v valgrind > /dev/null || { echo "needs valgrind (apt-get install valgrind)" >&2; exit 1; }
source "$(dirname "$0")/lib.sh"
on_own_bus "$@"
cd "$(dirname "$0")/.."
seconds=${1:-30}
start_bench
make_plans "$work/program" 10000
program="$work/program/tarrowin"
profile="$work/callgrind.out"
valgrind --tool=callgrind --demangle=no --compress-strings=no --callgrind-out-file="$profile" "$program" \
    > /dev/null 2>&1 &
clock=$!
pids+=("$clock")
wait_window 120 --name '^Morvane$'
sleep "$seconds"
kill -TERM "$clock"
wait "$clock" || true
[ -s "$profile" ] || { echo "callgrind wrote no profile" >&2; exit 1; }

list=src/shell/functionorder.txt
{
    echo "# The functions the clock runs at start, at rest and at its end, first in its code, as"
    echo "# bench/function-order.sh found them; made by that script, not by hand."
    awk -v exe="$program" '
        /^ob=/ { ours = (substr($0, 4) == exe) }
        /^fn=/ && ours {
            # Symbol names only: callgrind names code without a symbol by its address, and marks
            # recursion with a quote.
            name = substr($0, 4)
            if (name ~ /^[A-Za-z_][A-Za-z0-9_.$]*$/ && !(name in seen)) { seen[name] = 1; print name }
        }
    ' "$profile"
} > "$list.new"
mv "$list.new" "$list"
echo "$(grep -vc '^#' "$list") functions in $list"
