#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: once in an optimised
# build, the engine's and the toolkit's once more built with Clang, and all
# once under AddressSanitizer + UndefinedBehaviorSanitizer; then fuzzes the
# picture loader for a minute.
# Its builds are its own: build-test, build-clang, build-asan and build-fuzz; ./run.sh's
# build/ never sees the tests or warnings as errors.
# Exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/ensure-packages.sh
ensure_packages "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}" "${FUZZ_PACKAGES[@]}"

jobs=$(nproc)

echo "== Optimised build"
cmake -S . -B build-test -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFFT_WERROR=ON -DFFT_BUILD_APP=ON -DFFT_BUILD_TESTS=ON \
    >/dev/null
cmake --build build-test -j"$jobs"
(cd build-test && ctest --output-on-failure -j"$jobs")

echo "== Engine and toolkit built with Clang"
# The engine_source_build and library tests are left out here: the optimised
# build's ran them with clang++ too, against that build's reference bits.
cmake -S . -B build-clang -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ -DFFT_WERROR=ON \
    -DFFT_BUILD_APP=OFF -DFFT_BUILD_TESTS=ON >/dev/null
cmake --build build-clang -j"$jobs" --target engine_tests engine_allocation_tests toolkit_tests
(cd build-clang && ctest --output-on-failure -j"$jobs" -E '^(engine_source_build\.|library_)')

echo "== Sanitizer build (ASan + UBSan)"
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFFT_WERROR=ON -DFFT_SANITIZE=ON \
    -DFFT_BUILD_APP=ON -DFFT_BUILD_TESTS=ON >/dev/null
cmake --build build-asan -j"$jobs"
(cd build-asan && ctest --output-on-failure -j"$jobs")

echo "== Fuzzing the picture loader (libFuzzer, ASan + UBSan, 60 s)"
cmake -S fuzz -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build build-fuzz -j"$jobs" --target picture_loader_fuzzer
fuzz/run.sh build-fuzz/picture_loader_fuzzer 60 build-fuzz/run
