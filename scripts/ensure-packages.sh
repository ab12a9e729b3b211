# Sourced by the set-up scripts: installs the Debian packages that are missing.
# Usage: ensure_packages NAME...
# Prints one line before and one after; apt-get's own output goes to a log
# file, whose last lines are shown if it fails. Returns non-zero on failure,
# which stops the calling script (set -e).
ensure_packages() {
    local missing=()
    local p
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0

    local sudo=()
    if [ "$(id -u)" -ne 0 ]; then
        if ! command -v sudo >/dev/null; then
            echo "Missing packages: ${missing[*]}; installing them needs root (or sudo)." >&2
            return 1
        fi
        sudo=(sudo)
    fi
    local log
    log=$(mktemp "${TMPDIR:-/tmp}/fft-demo-kep-packages.XXXXXX.log")
    echo "Installing packages: ${missing[*]} (apt-get's output goes to $log)"
    # sudo drops the environment, so env passes DEBIAN_FRONTEND on.
    if "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update </dev/null >"$log" 2>&1 &&
        "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive \
            apt-get install -y --no-install-recommends "${missing[@]}" </dev/null >>"$log" 2>&1; then
        echo "Installed."
        return 0
    fi
    echo "Installing packages failed. The last lines of $log:" >&2
    tail -n 25 "$log" >&2
    return 1
}

# What building the program needs.
BUILD_PACKAGES=(cmake g++ make pkg-config qt6-base-dev libgl-dev qt6-qpa-plugins fonts-dejavu-core fonts-dejavu-extra libqt6svg6
    libsndfile1-dev)
# What building and running the tests needs besides; clang (Debian 12: Clang 14)
# because the engine and the toolkit are also built and tested with it; Ninja,
# which compiles a target's sources while the libraries it links are still
# being built (Make waits for them, and one core idles).
TEST_PACKAGES=(libgtest-dev xvfb xauth xdotool imagemagick fonts-dejavu-core desktop-file-utils valgrind python3-numpy clang
    ninja-build)
# What fuzzing the picture loader needs: clang and its libFuzzer and sanitizer runtimes.
FUZZ_PACKAGES=(clang libclang-rt-14-dev qt6-base-dev)
# What building and running the speed benchmark (./bench.sh) needs.
BENCH_PACKAGES=(cmake g++ make pkg-config python3 libbenchmark-dev libfftw3-dev libkissfft-dev time)
