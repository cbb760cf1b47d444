#!/usr/bin/env bash
# Builds the skin reader's fuzz target with clang and the sanitizers in fuzz-build/ and runs it.
# Usage: fuzz/run-fuzz.sh SECONDS
# Prints the executions and the crashes found; exits non-zero when a crash was found.
set -euo pipefail

seconds=${1:?usage: $0 SECONDS}
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/fuzz-build

CC=clang CXX=clang++ cmake -S "$root" -B "$build" -DTARROWIN_FUZZ=ON -DTARROWIN_BUILD_TESTS=OFF \
    -DTARROWIN_BUILD_BENCH=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target fuzz_skinreader -j2 >/dev/null

corpus=$build/corpus/skinreader
artifacts=$build/artifacts/skinreader
mkdir -p "$corpus" "$artifacts"
find "$root/tests/data" -name '*.csk' -exec cp {} "$corpus/" \;

marker=$build/fuzz_skinreader.started
touch "$marker"
log=$build/fuzz_skinreader.log
status=0
"$build/bin/fuzz_skinreader" "$corpus" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -dict="$root/fuzz/skinreader.dict" -artifact_prefix="$artifacts/" -print_final_stats=1 >"$log" 2>&1 || status=$?
crashes=$(find "$artifacts" -type f -newer "$marker" | wc -l)

executions=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
echo "executions: ${executions:-unknown}"
echo "crashes: $crashes"
if [ "$status" -ne 0 ] || [ "$crashes" -ne 0 ]; then
    grep -E '^(==[0-9]+==|SUMMARY|.*runtime error)' "$log" | head -n 20 || true
    find "$artifacts" -type f -newer "$marker" -printf 'artifact: %p\n' | head -n 20
    exit 1
fi
