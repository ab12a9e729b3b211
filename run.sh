#!/usr/bin/env bash
# Installs what is missing, builds, and starts the demo window in this folder,
# where it finds vobix.bmp. Without a display it renders the three demos into
# out/ instead. ./run.sh ARGS runs the program here with ARGS (see --help).
# It builds the program alone, in build/; ./test.sh builds elsewhere.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/ensure-packages.sh
ensure_packages "${BUILD_PACKAGES[@]}"
# Explicit, so that an older build/ configured with the tests or with
# warnings as errors is set back.
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFFT_BUILD_APP=ON -DFFT_BUILD_TESTS=OFF -DFFT_WERROR=OFF \
    -DFFT_SANITIZE=OFF >/dev/null
cmake --build build -j"$(nproc)" --target FFT_Demo_KEP
program=build/app/FFT_Demo_KEP

if [ $# -gt 0 ]; then
    exec "$program" "$@"
fi
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "No display (DISPLAY and WAYLAND_DISPLAY are empty): rendering the three demos instead."
    for demo in pulse square photo; do
        "$program" --render "$demo" --out "out/$demo"
        echo "  $demo: $PWD/out/$demo/input.png, output.png (and .pgm)"
    done
    exit 0
fi
exec "$program"
