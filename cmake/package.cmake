# The Debian package, made by CPack from the install rules: cpack --config <build>/CPackConfig.cmake.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tarrowin)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_CONTACT "Brisquel <tarrowin@brisquel.org>")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Brisquel <tarrowin@brisquel.org>")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://brisquel.org/tarrowin/")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "skinnable desktop clock with hourly chimes and a planner")
# CPack keeps the line breaks; Debian wants the lines of the long description under 80 characters.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "Morvane keeps the time in a small frameless window on top of the desktop.\n"
    "It strikes the hours, hides itself when the mouse rests and comes back when\n"
    "it moves, and lives in the notification area.\n"
    "\n"
    "Its look is a skin (size, frame, background, transparency, time format and\n"
    "font) that an appearance editor changes with a live preview. A calendar tool\n"
    "holds a twelve-month calendar, scheduled reminders, notes and a personal\n"
    "money ledger. The program's texts are Chinese.")
# The libraries the program links come from dpkg-shlibdeps. What it loads at run time is named here: Qt's
# SQLite driver and window-system plugin, the event-sound library for the chimes, and libsecret, which
# QtKeychain loads to reach the desktop's secret store.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6sql6-sqlite, qt6-qpa-plugins")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libcanberra0, fonts-noto-cjk, qt6-translations-l10n, libsecret-1-0")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "libcanberra-pulse")
include(CPack)
