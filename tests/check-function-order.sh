#!/usr/bin/env bash
# Fails when the list of functions the clock runs at start and at rest (src/shell/functionorder.txt) names
# functions the program no longer has: the list was made from older code, and the link places those
# functions no longer. Remake it with bench/function-order.sh.
# Usage: check-function-order.sh PROGRAM LIST
set -euo pipefail
program=$1
list=$2
missing=$(comm -23 <(grep -v '^#' "$list" | sort -u) <(nm --defined-only "$program" | awk '{ print $3 }' | sort -u))
if [ -n "$missing" ]; then
    echo "$list names $(wc -l <<< "$missing") functions $program does not have:" >&2
    echo "$missing" >&2
    echo "Remake the list with bench/function-order.sh." >&2
    exit 1
fi
echo "$program has all $(grep -vc '^#' "$list") functions $list names"
