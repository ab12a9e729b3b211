#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the engine's, the
# toolkit's and the program's own (scripts, valgrind) in an optimised build,
# the engine's and the toolkit's once more built with Clang, and all, the
# program's unit tests too, under AddressSanitizer + UndefinedBehaviorSanitizer;
# then fuzzes the picture loader for a minute (40 s on two cores).
# Its builds are its own: build-test, build-clang, build-asan and build-fuzz; ./run.sh's
# build/ never sees the tests or warnings as errors.
# Exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/ensure-packages.sh
ensure_packages "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}" "${FUZZ_PACKAGES[@]}"

jobs=$(nproc)

# Each stage's wall time, printed at the end (and on a failure, up to it).
stage_names=() stage_seconds=() stage_start=$SECONDS
stage() {
    finish_stage
    echo "== $1"
    stage_names+=("$1")
    stage_start=$SECONDS
}
finish_stage() {
    [ ${#stage_names[@]} -gt ${#stage_seconds[@]} ] && stage_seconds+=($((SECONDS - stage_start)))
    return 0
}
print_stage_times() {
    finish_stage
    echo "== Stage times"
    local i
    for i in "${!stage_seconds[@]}"; do
        printf '%6d s  %s\n' "${stage_seconds[$i]}" "${stage_names[$i]}"
    done
    printf '%6d s  in all\n' "$SECONDS"
}
trap print_stage_times EXIT

# Every build with Ninja. A folder that another generator made is made afresh.
configure() {  # configure SOURCE BUILD [CMAKE OPTION...]
    local source=$1 build=$2
    shift 2
    if [ -f "$build/CMakeCache.txt" ] && ! grep -q '^CMAKE_GENERATOR:INTERNAL=Ninja$' "$build/CMakeCache.txt"; then
        rm -rf "$build"
    fi
    cmake -G Ninja -S "$source" -B "$build" "$@" >/dev/null
}

# The test builds carry no debug information (the sanitizer build line tables
# only, for its reports): it is a third of what compiling the program costs.
# The program's unit tests are built and run once, in the sanitizer build,
# which checks all they check and more: compiling them twice was a quarter
# of the time.
stage "Optimised build"
configure . build-test -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -DNDEBUG" \
    -DFFT_WERROR=ON -DFFT_BUILD_APP=ON -DFFT_BUILD_TESTS=ON -DFFT_BUILD_APP_UNIT_TESTS=OFF
cmake --build build-test -j"$jobs"
stage "Optimised tests"
(cd build-test && ctest --output-on-failure -j"$jobs")

stage "Engine and toolkit built with Clang"
# The engine_source_build and library tests are left out here: the optimised
# build's ran them with clang++ too, against that build's reference bits. This
# build's probe is compared with the optimised build's instead.
configure . build-clang -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -DNDEBUG" \
    -DCMAKE_CXX_COMPILER=clang++ -DFFT_WERROR=ON -DFFT_BUILD_APP=OFF -DFFT_BUILD_TESTS=ON \
    -DFFT_OTHER_BUILD_PROBE="$PWD/build-test/tests/engine_source_build_probe"
cmake --build build-clang -j"$jobs" --target engine_tests engine_allocation_tests toolkit_tests \
    engine_source_build_probe engine_real_numpy_probe
stage "Clang tests"
(cd build-clang && ctest --output-on-failure -j"$jobs" -E '^(engine_source_build\.|library_)')

stage "Sanitizer build (ASan + UBSan)"
configure . build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" \
    -DFFT_WERROR=ON -DFFT_SANITIZE=ON -DFFT_BUILD_APP=ON -DFFT_BUILD_TESTS=ON
cmake --build build-asan -j"$jobs"
stage "Sanitizer tests"
(cd build-asan && ctest --output-on-failure -j"$jobs")

# Two processes for 40 s try about as many inputs as one for a minute.
if [ "$jobs" -ge 2 ]; then fuzz_seconds=40 fuzz_processes=2; else fuzz_seconds=60 fuzz_processes=1; fi
stage "Fuzzing the picture loader (libFuzzer, ASan + UBSan, $fuzz_seconds s on $fuzz_processes processes)"
configure fuzz build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++
cmake --build build-fuzz -j"$jobs" --target picture_loader_fuzzer
fuzz/run.sh build-fuzz/picture_loader_fuzzer "$fuzz_seconds" build-fuzz/run "$fuzz_processes"
