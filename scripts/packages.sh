# Debian packages the clock needs, sourced by run.sh and test.sh.

BUILD_PACKAGES=(cmake ninja-build g++ qt6-base-dev qt6-base-dev-tools qt6-base-private-dev libqt6sql6-sqlite
    qt6-qpa-plugins libgl-dev pkg-config libxcb1-dev libxcb-shape0-dev libcanberra-dev librsvg2-bin lld
    libical-dev qtkeychain-qt6-dev)
RUNTIME_PACKAGES=(fonts-noto-cjk fonts-urw-base35 fonts-dejavu-core libcanberra0 libcanberra-pulse
    qt6-translations-l10n libical3 libqt6keychain1 libsecret-1-0)
TEST_PACKAGES=(dbus-bin dbus-daemon xvfb xauth fluxbox xdotool wmctrl trayer imagemagick x11-utils x11-apps procps
    x11-xserver-utils python3-dbusmock faketime sqlite3 tesseract-ocr tesseract-ocr-chi-sim weston xwayland
    python3-icalendar radicale gnome-keyring curl openssl)
# Continuous integration also checks the formatting, compiles the fuzz targets with clang, and makes and
# checks the Debian package (dpkg-shlibdeps comes with dpkg-dev).
CI_PACKAGES=(clang clang-format libclang-rt-dev desktop-file-utils appstream lintian dpkg-dev)

# Installs whichever of the named packages are missing; quick when all are there.
ensure_packages() {
    local missing=()
    local package
    for package in "$@"; do
        dpkg-query -W -f='${Status}\n' "$package" 2>/dev/null | grep -q '^install ok installed$' \
            || missing+=("$package")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    $sudo apt-get update
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
}

# Configures once and builds incrementally into build/. Options in TARROWIN_CMAKE_ARGS (such as
# -DTARROWIN_WERROR=ON) are applied to the configuration whenever they are given.
build_clock() {
    if [ ! -f build/build.ninja ] || [ -n "${TARROWIN_CMAKE_ARGS:-}" ]; then
        # shellcheck disable=SC2086 # the options are meant to split into words
        cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo ${TARROWIN_CMAKE_ARGS:-}
    fi
    cmake --build build
}

# Fails listing the C++ files that differ from the committed .clang-format.
check_format() {
    git ls-files -z '*.h' '*.cpp' | xargs -0 clang-format --dry-run --Werror
}

# Builds the unit and widget tests with the address and undefined-behaviour sanitizers into
# build-sanitize/ and runs them (the end-to-end tests run against the plain build).
run_sanitized_tests() {
    cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTARROWIN_SANITIZE=ON \
        -DTARROWIN_WERROR=ON -DTARROWIN_BUILD_BENCH=OFF
    cmake --build build-sanitize
    ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1} \
        UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1} \
        LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PWD/tests/lsan.supp} \
        ctest --test-dir build-sanitize --label-exclude e2e --output-on-failure
}

# Compiles every fuzz target (one per folder of fuzz/corpus/) with clang into build-fuzz/ and replays its
# committed corpus once.
check_fuzz_target() {
    CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DTARROWIN_FUZZ=ON -DTARROWIN_WERROR=ON -DTARROWIN_BUILD_TESTS=OFF -DTARROWIN_BUILD_BENCH=OFF
    local targets=() corpus target
    for corpus in fuzz/corpus/*/; do
        targets+=("$(basename "$corpus")")
    done
    cmake --build build-fuzz --target "${targets[@]/#/fuzz_}"
    for target in "${targets[@]}"; do
        build-fuzz/bin/fuzz_"$target" fuzz/corpus/"$target"/*
    done
}

# Validates the menu entry and the AppStream metadata, makes the Debian package from build/ into
# build/package/ and has lintian check it: errors fail, warnings and information are listed.
check_package() {
    desktop-file-validate data/org.brisquel.Tarrowin.desktop
    appstreamcli validate --pedantic --no-net data/org.brisquel.Tarrowin.metainfo.xml
    rm -rf build/package
    cpack --config build/CPackConfig.cmake -B build/package
    local deb
    deb=$(ls build/package/tarrowin_*.deb)
    dpkg-deb --info "$deb"
    lintian --fail-on error --display-info "$deb"
    # The packaged program answers from its unpacked tree, without a display.
    local unpacked
    unpacked=$(mktemp -d)
    dpkg-deb -x "$deb" "$unpacked"
    env -u DISPLAY "$unpacked/usr/bin/tarrowin" --version
    rm -rf "$unpacked"
}
