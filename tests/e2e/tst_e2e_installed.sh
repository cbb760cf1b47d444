#!/usr/bin/env bash
# The installed program as an ordinary user meets it: a tree made by the install rules under a prefix and
# made read-only, started by an unprivileged user with a home of its own. The user's things go to the
# user's data folder, the shipped skins and the user's share one menu, and nothing is written under the
# prefix. Qt's own dialogs speak the user's language.
# The unprivileged user needs to reach the test's folder, which the isolated run keeps private to root.
export TMPDIR=/tmp
source "$(dirname "$0")/lib.sh"
export LC_ALL=C.UTF-8
E2E_BUILD_DIR=${E2E_BUILD_DIR:?the build folder}

PREFIX=$E2E_WORK/usr
USER_HOME=$E2E_WORK/home
USER_DATA=$USER_HOME/.local/share/tarrowin
# The read-only tree would stop the removal of the test's folder by a user who is not root.
trap 'status=$?; chmod -R u+w "$PREFIX" 2>/dev/null; (exit $status); cleanup' EXIT

# Root runs the program as "nobody"; anybody else is unprivileged already.
as_user=()
if [ "$(id -u)" -eq 0 ]; then
    as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
fi
chmod 755 "$E2E_WORK"
mkdir -p "$USER_HOME" "$E2E_WORK/runtime" "$E2E_WORK/install"
chmod 700 "$E2E_WORK/runtime"
[ "$(id -u)" -ne 0 ] || chown nobody:nogroup "$USER_HOME" "$E2E_WORK/runtime"

# A Chinese user: Qt's own texts follow LANGUAGE. The character set stays UTF-8 (C.UTF-8, the one UTF-8
# locale every Debian machine has), which the X tools need to find the windows by their Chinese titles.
start_installed_clock() {
    as_user DISPLAY="$DISPLAY" QT_QPA_PLATFORM=xcb LC_ALL=C.UTF-8 LANGUAGE=zh_CN \
        QT_LOGGING_RULES=tarrowin.folder.info=true \
        dbus-run-session -- "$PREFIX/bin/tarrowin" > "$E2E_WORK/clock.log" 2>&1 &
    CLOCK_PID=$!
    E2E_PIDS+=($CLOCK_PID)
}
clock_started() {
    local pid
    pid=$(descendant "$CLOCK_PID" tarrowin) || return 1
    E2E_PIDS+=($pid)
}
install_tree() {
    cmake -DBUILD_DIR="$E2E_BUILD_DIR" -DPREFIX="$PREFIX" -DSCRATCH="$E2E_WORK/install" \
        -P "$(dirname "$0")/install-tree.cmake" > "$E2E_WORK/install.log"
    chmod -R a-w "$PREFIX"
    prefix_state > "$E2E_WORK/prefix-before.txt"
}
prefix_state() { find "$PREFIX" -printf '%p %s %m %T@\n' | sort; }
install_tree
require "the executable is installed in bin/" test -x "$PREFIX/bin/tarrowin"
check "no portable marker is installed" test ! -e "$PREFIX/bin/tarrowin.portable"

# as_user program...: runs the program as the user, in the user's own environment only.
as_user() {
    "${as_user[@]}" env -i PATH="$PATH" HOME="$USER_HOME" XDG_RUNTIME_DIR="$E2E_WORK/runtime" \
        XDG_DATA_HOME="$USER_HOME/.local/share" XDG_CONFIG_HOME="$USER_HOME/.config" "$@"
}

# Help and version: Chinese, status 0, and neither a display nor a session bus needed.
no_desktop=(LANG=C DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent)
help=$(as_user "${no_desktop[@]}" "$PREFIX/bin/tarrowin" --help) && status=0 || status=$?
check "--help ends with 0 (got $status)" test "$status" -eq 0
check "--help prints the usage in Chinese" grep -q '^用法: tarrowin \[选项\]' <<< "$help"
check "--help names --version" grep -q -- '-v, --version  显示版本信息并退出' <<< "$help"
version=$(as_user "${no_desktop[@]}" "$PREFIX/bin/tarrowin" --version) && status=0 || status=$?
check "--version ends with 0 (got $status)" test "$status" -eq 0
check "--version prints the version" grep -q '^tarrowin 3\.0$' <<< "$version"
as_user "${no_desktop[@]}" "$PREFIX/bin/tarrowin" --frobnicate > "$E2E_WORK/out.txt" 2> "$E2E_WORK/err.txt" \
    && status=0 || status=$?
check "an unknown option ends with 2 (got $status)" test "$status" -eq 2
check "an unknown option is named" grep -q '未知选项: frobnicate' "$E2E_WORK/err.txt"
check "an unknown option prints the usage" grep -q '^用法: tarrowin' "$E2E_WORK/err.txt"
check "an unknown option prints nothing on the standard output" test ! -s "$E2E_WORK/out.txt"

start_desktop
start_tray
start_installed_clock
require "the program starts as the user" wait_for 10 clock_started
require "the clock window appears" wait_for 10 clock_visible
check "the program knows it is installed" grep -q '^tarrowin.folder: installed' "$E2E_WORK/clock.log"
check "the database is made in the user's data folder" wait_for 10 test -s "$USER_DATA/Data.edb"
check "the user's skin folder is made" test -d "$USER_DATA/csk"
check "the autostart entry names the installed executable" \
    grep -q "^Exec=$PREFIX/bin/tarrowin\$" "$USER_HOME/.config/autostart/Tarrowin.desktop"

# The editor's save: its dialog is Qt's own, in Chinese; the skin lands in the user's skin folder.
require "编辑外观 from the clock's menu opens 时钟设置" wait_for 30 open_editor
read -r ex ey ew eh < <(geometry_of "$(named_window 时钟设置)")
skin_save=(130 40)
form_close=(278 218)
xdotool mousemove $((ex + skin_save[0])) $((ey + skin_save[1])) click 1
require "保存当前外观 opens the save dialog" wait_for 10 shown 保存当前外观
dialog=$(named_window 保存当前外观)
# The dialog as the user sees it, read back: Qt's own labels ("文件名称", "文件类型", "取消") in Chinese.
dialog_words() {
    local dx dy dw dh
    read -r dx dy dw dh < <(geometry_of "$dialog") || return 1
    screenshot file-dialog-zh_CN > /dev/null
    convert "$E2E_WORK/file-dialog-zh_CN.png" -crop "${dw}x${dh}+${dx}+${dy}" +repage -resize 200% \
        "$E2E_WORK/file-dialog.png"
    tesseract "$E2E_WORK/file-dialog.png" "$E2E_WORK/file-dialog" -l chi_sim > /dev/null 2>&1 || return 1
    grep -o -e 取消 -e 名称 -e 类型 -e 计算机 -e 查找 "$E2E_WORK/file-dialog.txt" | sort -u | wc -l
}
speaks_chinese() { [ "$(dialog_words)" -ge 2 ]; }
check "Qt's file dialog speaks Chinese" wait_for 15 speaks_chinese
timeout 5 xdotool windowactivate --sync "$dialog" 2> /dev/null || true
xdotool type --delay 50 Mine
xdotool key Return
check "the saved skin lands in the user's skin folder" wait_for 10 test -s "$USER_DATA/csk/Mine.csk"
xdotool mousemove $((ex + form_close[0])) $((ey + form_close[1])) click 1
check "关闭 closes the options window" wait_for 10 gone 时钟设置

# The menu's skins: the user's first, then the shipped ones.
skins_menu_text() {
    local x y w h mx my mw mh popup
    read -r x y w h < <(geometry_of "$(clock_window)") || return 1
    xdotool mousemove $((x + w / 2)) $((y + h / 2)) click 3
    wait_for 3 popup_shown || return 1
    read -r mx my mw mh < <(geometry_of "$(popup_window)") || return 1
    # "更改外观" is the first entry; its submenu opens beside it.
    xdotool mousemove $((mx + mw / 2)) $((my + 15))
    two_popups() { [ "$(popup_windows | wc -l)" -ge 2 ]; }
    if ! wait_for 5 two_popups; then
        xdotool key Escape Escape
        return 1
    fi
    screenshot skins-menu > /dev/null
    for popup in $(popup_windows); do
        read -r x y w h < <(geometry_of "$popup")
        [ "$x $y" = "$mx $my" ] && continue
        convert "$E2E_WORK/skins-menu.png" -crop "${w}x${h}+${x}+${y}" +repage -resize 300% \
            "$E2E_WORK/skins.png"
    done
    xdotool key Escape Escape
    tesseract "$E2E_WORK/skins.png" - 2>/dev/null | grep -v '^\s*$' > "$E2E_WORK/skins.txt"
}
require "the skins submenu opens" wait_for 30 skins_menu_text
check "the user's skin is the first entry ($(head -n1 "$E2E_WORK/skins.txt"))" grep -q 'Mine' <(head -n1 "$E2E_WORK/skins.txt")
for skin in Amber Float Midnight Ocean Paper; do
    check "the shipped skin $skin is listed" grep -q "$skin" "$E2E_WORK/skins.txt"
done

# The exit save writes the user's default skin.
wmctrl -c Morvane
check "the clock ends on a window manager's close" wait_for 10 process_ended "$CLOCK_PID"
check "the exit save writes Default.csk in the user's skin folder" test -s "$USER_DATA/csk/Default.csk"
check "the settings are saved" test -s "$USER_HOME/.config/Brisquel/Tarrowin.conf"
prefix_state > "$E2E_WORK/prefix-after.txt"
check "nothing under the prefix changed" diff "$E2E_WORK/prefix-before.txt" "$E2E_WORK/prefix-after.txt"
check "the user owns what the program wrote" test -z "$(find "$USER_HOME" ! -user "$(as_user id -un)")"

# A newer build installed over this one, and a skin of a portable copy moved into the user's skin folder by
# the user: nothing of the user's is lost, and the moved skin is offered.
(cd "$USER_DATA" && md5sum csk/Mine.csk csk/Default.csk) > "$E2E_WORK/user-before.txt"
chmod -R u+w "$PREFIX"
install_tree
cp "$E2E_PROGRAM_BUILD_DIR/csk/Amber.csk" "$USER_DATA/csk/Carried.csk"
[ "$(id -u)" -ne 0 ] || chown nobody:nogroup "$USER_DATA/csk/Carried.csk"
start_installed_clock
require "the program starts again after the new install" wait_for 10 clock_started
check "the clock window appears again" wait_for 10 clock_visible
check "the user's skins are kept" bash -c "cd '$USER_DATA' && md5sum --check --quiet '$E2E_WORK/user-before.txt'"
database_holds_tables() { [ "$(sqlite3 "$USER_DATA/Data.edb" 'SELECT count(*) FROM sqlite_master')" -gt 0 ]; }
check "the database is kept" database_holds_tables
require "the skins submenu opens again" wait_for 30 skins_menu_text
check "the moved skin is offered ($(head -n1 "$E2E_WORK/skins.txt"))" grep -q 'Carried' "$E2E_WORK/skins.txt"
check "the saved skin is still offered" grep -q 'Mine' "$E2E_WORK/skins.txt"
wmctrl -c Morvane
check "the clock ends again" wait_for 10 process_ended "$CLOCK_PID"
prefix_state > "$E2E_WORK/prefix-after.txt"
check "nothing under the new prefix changed" diff "$E2E_WORK/prefix-before.txt" "$E2E_WORK/prefix-after.txt"

finish
