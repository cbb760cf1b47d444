#!/usr/bin/env bash
# Builds the fuzz targets with clang and the sanitizers in build-fuzz/ (the folder CI checks them in) and
# runs them one after another.
# Usage: fuzz/run-fuzz.sh SECONDS [TARGET...]
#   SECONDS  the time each target runs
#   TARGET   skinreader, bitmaploader or inifile (a folder of fuzz/corpus/); all of them when none is named
# Each target starts from its seed corpus in fuzz/corpus/<target>/ and keeps what it finds in
# build-fuzz/corpus/<target>/ for the next run. Prints per target the executions, the coverage reached and
# the crashes found; exits non-zero when a crash was found. The fuzzers run at low priority, as they share
# the machine.
set -euo pipefail

seconds=${1:?usage: $0 SECONDS [TARGET...]}
shift
targets=("$@")
root=$(cd "$(dirname "$0")/.." && pwd)
if [ ${#targets[@]} -eq 0 ]; then
    for corpus in "$root"/fuzz/corpus/*/; do
        targets+=("$(basename "$corpus")")
    done
fi
build=$root/build-fuzz

(cd "$root" && cmake --preset fuzz >/dev/null && cmake --build --preset fuzz --target "${targets[@]/#/fuzz_}" >/dev/null)

status=0
for target in "${targets[@]}"; do
    corpus=$build/corpus/$target
    artifacts=$build/artifacts/$target
    mkdir -p "$corpus" "$artifacts"
    options=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -artifact_prefix="$artifacts/"
        -print_final_stats=1)
    # The text formats share the skin files' names and spellings.
    case $target in
        skinreader | inifile) options+=(-dict="$root/fuzz/skinreader.dict") ;;
    esac

    marker=$build/fuzz_$target.started
    touch "$marker"
    log=$build/fuzz_$target.log
    result=0
    nice -n 10 "$build/bin/fuzz_$target" "$corpus" "$root/fuzz/corpus/$target" "${options[@]}" >"$log" 2>&1 \
        || result=$?
    crashes=$(find "$artifacts" -type f -newer "$marker" | wc -l)

    executions=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
    coverage=$(grep -o 'cov: [0-9]* ft: [0-9]* corp: [0-9]*/[0-9]*[a-zA-Z]*' "$log" | tail -n 1)
    echo "$target: executions ${executions:-unknown}, ${coverage:-no coverage reported}, crashes $crashes"
    if [ "$result" -ne 0 ] || [ "$crashes" -ne 0 ]; then
        status=1
        grep -E '^(==[0-9]+==|SUMMARY|.*runtime error)' "$log" | head -n 20 || true
        find "$artifacts" -type f -newer "$marker" -printf 'artifact: %p\n' | head -n 20
    fi
done
exit "$status"
