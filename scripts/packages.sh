# Debian packages the clock needs, and the steps of a build, sourced by run.sh, test.sh and .ci/run.

BUILD_PACKAGES=(cmake ninja-build g++ qt6-base-dev qt6-base-dev-tools qt6-base-private-dev libqt6sql6-sqlite
    qt6-qpa-plugins libgl-dev pkg-config libxcb1-dev libxcb-shape0-dev libcanberra-dev librsvg2-bin lld
    libical-dev qtkeychain-qt6-dev)
RUNTIME_PACKAGES=(fonts-noto-cjk fonts-urw-base35 fonts-dejavu-core libcanberra0 libcanberra-pulse
    qt6-translations-l10n libical3 libqt6keychain1 libsecret-1-0)
TEST_PACKAGES=(dbus-bin dbus-daemon xvfb xauth fluxbox xdotool wmctrl trayer imagemagick x11-utils x11-apps procps
    x11-xserver-utils python3-dbusmock faketime sqlite3 tesseract-ocr tesseract-ocr-chi-sim weston xwayland
    python3-icalendar radicale gnome-keyring curl openssl)
# Continuous integration also checks the formatting, compiles the fuzz targets with clang, and makes and
# checks the Debian package (dpkg-shlibdeps comes with dpkg-dev). The presets compile through ccache where
# it is installed, which a machine that keeps its cache between runs turns into time saved.
CI_PACKAGES=(clang clang-format libclang-rt-dev desktop-file-utils appstream lintian dpkg-dev ccache)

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

# Every build is configured by a preset of CMakePresets.json, the one place its options are written.

# Configures build/ by the preset in TARROWIN_PRESET ("default", or "bench" with the benchmarks) and any
# options in TARROWIN_CMAKE_ARGS (such as -DTARROWIN_BUILD_BENCH=ON), and builds it. A configuration other
# than the last one (another preset, other options, changed presets) starts from an empty cache, so options
# given once never stay for a later plain run: without either variable, build/ is the default build.
build_clock() {
    local preset=${TARROWIN_PRESET:-default}
    local stamp=build/tarrowin-configuration
    local wanted
    wanted="$preset ${TARROWIN_CMAKE_ARGS:-} $(sha1sum < CMakePresets.json)"
    if [ ! -f build/build.ninja ] || [ "$(cat "$stamp" 2> /dev/null)" != "$wanted" ]; then
        rm -f build/CMakeCache.txt "$stamp"
        # shellcheck disable=SC2086 # the options are meant to split into words
        cmake --preset "$preset" ${TARROWIN_CMAKE_ARGS:-}
        echo "$wanted" > "$stamp"
    fi
    cmake --build --preset "$preset"
}

# Fails listing the C++ files that differ from the committed .clang-format.
check_format() {
    git ls-files -z '*.h' '*.cpp' | xargs -0 clang-format --dry-run --Werror
}

# Builds the unit and widget tests with the address and undefined-behaviour sanitizers into
# build-sanitize/ and runs them (the end-to-end tests run against the plain build).
run_sanitized_tests() {
    cmake --preset sanitize
    cmake --build --preset sanitize
    ctest --preset sanitize
}

# Links each library of build/ whole into a shared object with --no-undefined, against the libraries it
# states: a library that calls into another without linking it fails here, where the program and the
# tests, linking every library they need, succeed anyway.
check_seams() {
    cmake --build --preset "${TARROWIN_PRESET:-default}" --target seams
}

# Compiles every fuzz target (one per folder of fuzz/corpus/) with clang into build-fuzz/ and replays its
# committed corpus once.
check_fuzz_target() {
    cmake --preset fuzz
    local targets=() corpus target
    for corpus in fuzz/corpus/*/; do
        targets+=("$(basename "$corpus")")
    done
    cmake --build --preset fuzz --target "${targets[@]/#/fuzz_}"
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
