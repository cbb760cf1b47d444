#!/usr/bin/env bash
# The calendar tool as a person opens it from the clock's menu: its title and four tabs on the screen, and
# a ledger entry typed into its editors that lands in "Data.edb".
source "$(dirname "$0")/lib.sh"

start_desktop
make_program_folder
DATABASE="$PROGRAM_DIR/Data.edb"
start_clock
check "the clock window appears" wait_for 10 clock_visible
# The planner opens the file when the clock starts.
check "the clock makes Data.edb when it starts" wait_for 15 test -s "$DATABASE"

task_window() { xdotool search --onlyvisible --name '^日历工具框$' 2>/dev/null | head -n1; }
task_shown() { [ -n "$(task_window)" ]; }
# The line of text tesseract reads in a region "WxH+X+Y" of a picture, in grey and enlarged for the small
# interface font. Options: a language (chi_sim by default) and "negate" for light text on a dark ground.
read_text() {
    local language=${3:-chi_sim} negate=()
    [ "${4:-}" = negate ] && negate=(-negate)
    convert "$1" -crop "$2" +repage -colorspace gray "${negate[@]}" -scale 300% "$E2E_WORK/ocr.png"
    tesseract "$E2E_WORK/ocr.png" - -l "$language" --psm 7 2>/dev/null | tr -d ' \n'
}

# The open popup menu: a mapped override-redirect top-level window of the program.
menu_open() {
    local w
    for w in $(xdotool search --onlyvisible --classname tarrowin 2>/dev/null); do
        xwininfo -id "$w" | grep -q 'Override Redirect State: yes' && return 0
    done
    return 1
}

# 日历工具 is the third entry from the bottom of the menu.
read -r x y w h < <(window_geometry "$(clock_window)")
xdotool mousemove $((x + w / 2)) $((y + h / 2)) click 3
check "the clock's menu opens" wait_for 5 menu_open
xdotool key Up Up Up Return
check "日历工具 opens the window 日历工具框" wait_for 10 task_shown
window=$(task_window)
read -r x y w h < <(window_geometry "$window")
check "the window is 646 x 556 (got ${w}x${h})" test "$w $h" = "646 556"

title_reads() {
    title=$(read_text "$(screenshot calendar-tool)" "300x22+$((x + 173))+$((y + 1))")
    [ "$title" = 日历工具框 ]
}
title=""
wait_for 5 title_reads || true
check "the title bar reads 日历工具框 (read \"$title\")" test "$title" = 日历工具框
shot="$E2E_WORK/calendar-tool.png"
tabs=$(read_text "$shot" "300x28+$((x + 2))+$((y + 26))")
for tab in 日历 计划 记事 理财; do
    check "the tab $tab shows (read \"$tabs\")" grep -q "$tab" <<< "$tabs"
done
check "the window's face is light grey" near "$(pixel "$shot" $((x + 600)) $((y + 300)))" E7E7E7 6

# To the ledger page with the keyboard.
xdotool windowactivate --sync "$window" 2>/dev/null || true
xdotool key ctrl+Tab ctrl+Tab ctrl+Tab
ledger_shown() {
    headings=$(read_text "$(screenshot ledger-page)" "380x22+$((x + 30))+$((y + 64))")
    grep -q 收支类别.*金额 <<< "$headings"
}
headings=""
wait_for 5 ledger_shown || true
check "the ledger page shows its grid's titles (read \"$headings\")" grep -q 收支类别.*金额 <<< "$headings"

# From the tab bar: the grid, then 添加. A new entry puts the cursor in the amount; two tabs reach 确定.
# The program takes the keys in order, so they need no pauses.
xdotool key Tab Tab space
xdotool type --delay 40 "1234.56"
xdotool key Tab Tab space
ledger_row() { sqlite3 "$DATABASE" 'SELECT "收支类别", "金额" FROM "理财表"' 2>/dev/null; }
has_row() { [ "$(ledger_row)" = "职业收支|1234.56" ]; }
wait_for 10 has_row || true
check "the entry is in Data.edb (got \"$(ledger_row)\")" has_row
check "its date is today" test "$(sqlite3 "$DATABASE" 'SELECT substr("日期时间", 1, 10) FROM "理财表"')" = "$(date +%Y-%m-%d)"
grid_shows() {
    amount=$(read_text "$(screenshot ledger-entry)" "180x20+$((x + 290))+$((y + 88))" eng negate)
    [ "$amount" = "1,234.56" ]
}
amount=""
wait_for 5 grid_shows || true
check "the grid's selected row shows the amount (read \"$amount\")" test "$amount" = "1,234.56"

# Closing only hides the window; the clock runs on.
xdotool mousemove --window "$window" 12 11 click 1
check "the close button hides the window" wait_for 5 bash -c "! xdotool search --onlyvisible --name '^日历工具框$' >/dev/null"
check "the clock runs on" kill -0 "$CLOCK_PID"
finish
