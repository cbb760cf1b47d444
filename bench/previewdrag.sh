#!/usr/bin/env bash
# The appearance editor's steps (bench_previewdrag) on the offscreen platform and on a real X server with
# a window manager, the end-to-end tests' desktop (Xvfb, fluxbox), where each step of the size boxes
# resizes the preview's native window. Prints the median, mean and worst milliseconds per step of every
# control for both.
# Usage: bench/previewdrag.sh [bench_previewdrag arguments, such as dragStep:FormWidth]
#   (needs build/bench/bench_previewdrag, from a build configured with -DTARROWIN_BUILD_BENCH=ON)
set -euo pipefail
cd "$(dirname "$0")/.."
bench=$PWD/build/bench/bench_previewdrag
[ -x "$bench" ] || { echo "no $bench: configure with -DTARROWIN_BUILD_BENCH=ON and build" >&2; exit 1; }
export E2E_PROGRAM_BUILD_DIR=$PWD/build/bin LC_ALL=C.UTF-8
source tests/e2e/lib.sh
trap - ERR

export XDG_RUNTIME_DIR="$E2E_WORK/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
table() { sed -n '/^Preview step on/,/^$/p'; }
QT_QPA_PLATFORM=offscreen "$bench" "$@" | table
start_desktop 2> /dev/null
"$bench" "$@" | table
