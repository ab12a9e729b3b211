# Sourced by the set-up scripts: installs the Debian packages that are missing.
# Usage: ensure_packages NAME...
ensure_packages() {
    local missing=()
    local p
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# What building the program needs.
BUILD_PACKAGES=(cmake g++ make pkg-config qt6-base-dev libgl-dev qt6-qpa-plugins fonts-dejavu-core fonts-dejavu-extra libqt6svg6)
# What building and running the tests needs besides.
TEST_PACKAGES=(libgtest-dev xvfb xauth xdotool imagemagick fonts-dejavu-core desktop-file-utils valgrind)
# What fuzzing the picture loader needs: clang and its libFuzzer and sanitizer runtimes.
FUZZ_PACKAGES=(clang libclang-rt-14-dev qt6-base-dev)
# What building and running the speed benchmark (./bench.sh) needs.
BENCH_PACKAGES=(cmake g++ make pkg-config python3 libbenchmark-dev libfftw3-dev libkissfft-dev time)
