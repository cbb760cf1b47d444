#!/usr/bin/env bash
# What each window beside the clock costs while it shows and once it is closed: the clock's resident and
# proportional memory, and its own dirty pages, at rest; after the menu every window is opened from (made
# at the first click and kept); for each window opened from the menu (the calendar tool, the options window
# on its general page, the editor with its preview) while it shows and 10 s after it was closed; and after
# every window was opened and closed three times in turn, where a leak would show. Each row also gives its
# difference to the figures at rest. Last, the mappings (libraries, fonts, heap, anonymous memory) whose
# resident part grew by more than 128 KiB from rest to after the menu, and from there to the end: what
# stays. Uses the end-to-end tests' desktop (Xvfb, fluxbox) and menu clicks.
# Usage: bench/window-cost.sh   (needs a built build/bin/tarrowin)
#   TARROWIN_BENCH_SETTLE=S waits S seconds after each close instead of 10.
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/lib.sh
on_own_bus "$@"
use_test_desktop
settle=${TARROWIN_BENCH_SETTLE:-10}

clock_on_test_desktop

# Resident KiB of each mapped file, the heap and the stack, and all anonymous mappings together.
resident_by_mapping() {
    awk '/^[0-9a-f]+-[0-9a-f]+ / { name = (NF >= 6 ? $6 : "[anonymous]") } $1 == "Rss:" { rss[name] += $2 }
        END { for (n in rss) print n, rss[n] }' "/proc/$CLOCK_PID/smaps" | sort
}
resident_by_mapping > "$E2E_WORK/rest.smaps"
rest_rss=$(clock_kib Rss)
rest_pss=$(clock_kib Pss)
rest_dirty=$(clock_kib Private_Dirty)
# PSS moves with what other processes share; the clock's own dirty pages (heap, stacks, images) do not.
row() {
    awk -v n="$1" -v r="$(clock_kib Rss)" -v p="$(clock_kib Pss)" -v d="$(clock_kib Private_Dirty)" \
        -v r0="$rest_rss" -v p0="$rest_pss" -v d0="$rest_dirty" 'BEGIN { printf "%-40s %7.1f %7.1f %7.1f %+7.1f %+7.1f %+7.1f\n",
        n, r / 1024, p / 1024, d / 1024, (r - r0) / 1024, (p - p0) / 1024, (d - d0) / 1024 }'
}

# measure NAME ENTRY TITLE: the rows of one window, open and closed.
measure() {
    open_window "$2" "$3"
    sleep 2
    row "$1 open"
    close_window "$3"
    sleep "$settle"
    row "$1, ${settle} s after closing"
}

printf '%-40s %7s %7s %7s %7s %7s %7s\n' "clock, MiB" "RSS" "PSS" "dirty" "ΔRSS" "ΔPSS" "Δdirty"
row "at rest"
# The menu every window is opened from: made at the first click on the clock and kept from then on.
clock=$(clock_window)
read -r x y w h < <(window_geometry "$clock")
xdotool mousemove $((x + w / 2)) $((y + h / 2)) click 3
wait_for 3 popup_shown
xdotool key Escape
popup_gone() { ! popup_shown; }
wait_for 3 popup_gone
sleep "$settle"
row "menu shown and dismissed, ${settle} s after"
resident_by_mapping > "$E2E_WORK/menu.smaps"
measure "calendar tool" 4 日历工具框
measure "options window" 2 时钟设置
measure "editor with preview" 3 时钟设置
for _ in 1 2 3; do
    for window in "4 日历工具框" "2 时钟设置" "3 时钟设置"; do
        read -r entry title <<< "$window"
        open_window "$entry" "$title"
        sleep 1
        close_window "$title"
        sleep 1
    done
done
sleep "$settle"
row "every window three times, ${settle} s after"

resident_by_mapping > "$E2E_WORK/end.smaps"
# growth FROM TO: the mappings whose resident KiB grew by more than 128 from one snapshot to the other.
growth() {
    join -a 2 -e 0 -o 0,1.2,2.2 "$E2E_WORK/$1.smaps" "$E2E_WORK/$2.smaps" \
        | awk '$3 - $2 > 128 { printf "%8d %8d %+8d  %s\n", $2, $3, $3 - $2, $1 }' | sort -k3 -g -r
}
echo
echo "resident KiB by mapping that grew, at rest to after the menu"
growth rest menu
echo
echo "resident KiB by mapping that grew, after the menu to the end"
growth menu end
