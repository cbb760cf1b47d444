# Debian packages the clock needs, sourced by run.sh and test.sh.

BUILD_PACKAGES=(cmake ninja-build g++ qt6-base-dev qt6-base-dev-tools qt6-multimedia-dev libqt6sql6-sqlite
    qt6-qpa-plugins libgl-dev)
RUNTIME_PACKAGES=(fonts-noto-cjk fonts-urw-base35 fonts-dejavu-core)
TEST_PACKAGES=(dbus-bin xvfb xauth fluxbox xdotool wmctrl trayer imagemagick x11-utils x11-apps procps python3-dbusmock faketime sqlite3
    tesseract-ocr tesseract-ocr-chi-sim)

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

# Configures once and builds incrementally into build/.
build_clock() {
    if [ ! -f build/build.ninja ]; then
        cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
    fi
    cmake --build build
}
