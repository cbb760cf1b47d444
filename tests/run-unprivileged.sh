#!/usr/bin/env bash
# Runs one test process as an unprivileged user, "nobody" when root runs it, with a temporary home,
# runtime, config and temporary folder of its own and a private session bus: file permissions bind that
# user, where root may write into read-only files and folders. The test executable is copied into the
# temporary folder, since the build folder may be out of that user's reach.
set -euo pipefail
scratch=$(mktemp -d /tmp/tarrowin-unprivileged.XXXXXX)
chmod 755 "$scratch"
mkdir -p "$scratch"/{home,runtime,config,tmp,bin}
test=$1
shift
cp "$test" "$scratch/bin/"
as_user=()
if [ "$(id -u)" -eq 0 ]; then
    chown nobody:nogroup "$scratch"/{home,runtime,config,tmp}
    as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
fi
chmod 700 "$scratch/runtime"
# The sanitizers' settings go along (the suppressions file has to be readable by that user).
sanitizers=()
for name in ASAN_OPTIONS UBSAN_OPTIONS LSAN_OPTIONS; do
    [ -z "${!name:-}" ] || sanitizers+=("$name=${!name}")
done
status=0
"${as_user[@]}" env -i PATH="$PATH" HOME="$scratch/home" XDG_RUNTIME_DIR="$scratch/runtime" \
    XDG_CONFIG_HOME="$scratch/config" TMPDIR="$scratch/tmp" QT_QPA_PLATFORM=offscreen "${sanitizers[@]}" \
    dbus-run-session -- "$scratch/bin/$(basename "$test")" "$@" || status=$?
# A failed test leaves its files for inspection.
if [ "$status" -eq 0 ]; then rm -rf "$scratch"; else echo "test files kept in $scratch"; fi
exit "$status"
