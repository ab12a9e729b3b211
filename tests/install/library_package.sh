#!/usr/bin/env bash
# Builds the libraries alone (-DFFT_BUILD_APP=OFF) from the sources, installs
# them into a fresh prefix and checks what lands there (the libraries'
# files, nothing of the program). Then builds a user's program against the
# installed package with each compiler, once through find_package(FFTs
# CONFIG) and once on a plain command line with pkg-config, runs it and
# compares its results with the pass-by-pass algorithm's (REFERENCE, built in
# the project's tree). Also: every installed header compiles alone, an older
# major version is refused, and the libraries link into a shared object.
# Usage: library_package.sh CMAKE SOURCE_DIR BUILD_TYPE REFERENCE LIBDIR INCLUDEDIR VERSION CXX [OTHER_CXX]
# FFT_COMPILER_LAUNCHER (e.g. ccache), if set, is used for the libraries' build.
# Exits with 77 (skipped) when OTHER_CXX is not installed, after every check
# with CXX passed.
set -euo pipefail
cmake=$1 source=$2 build_type=$3 reference=$4 libdir=$5 includedir=$6 version=$7 cxx=$8 other=${9:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source "$source/tests/install/library_checks.sh"
consumer=$source/tests/install/consumer
prefix=$work/prefix

expected=$(reference_digest "$reference")

echo "== the libraries alone, built with $cxx"
start=$SECONDS
launcher=()
[ -z "${FFT_COMPILER_LAUNCHER:-}" ] || launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER="$FFT_COMPILER_LAUNCHER")
run_logged() { "$@" >"$work/log" 2>&1 || { cat "$work/log"; fail "$*"; }; }
run_logged "$cmake" -S "$source" -B "$work/build" -DFFT_BUILD_APP=OFF -DFFT_WERROR=ON \
    -DCMAKE_BUILD_TYPE="$build_type" -DCMAKE_CXX_COMPILER="$cxx" "${launcher[@]}" \
    -DCMAKE_INSTALL_LIBDIR="$libdir" -DCMAKE_INSTALL_INCLUDEDIR="$includedir"
run_logged "$cmake" --build "$work/build" -j2
run_logged "$cmake" --install "$work/build" --prefix "$prefix"
echo "built and installed in $((SECONDS - start)) s"
check_library_layout "" "$prefix" "$source" "$libdir" "$includedir" "$version"
[ ! -e "$prefix/bin" ] && [ ! -e "$prefix/share" ] || fail "the program's files were installed without the program"

export PKG_CONFIG_PATH=$prefix/$libdir/pkgconfig
[ "$(pkg-config --modversion fft-kep-toolkit)" = "$version" ] || fail "pkg-config does not find fft-kep-toolkit $version"
# Every user's translation unit that includes the headers gets it.
grep -qw -- -ffp-contract=off <<<"$(pkg-config --cflags fft-kep-toolkit)" ||
    fail "pkg-config's Cflags lack -ffp-contract=off: $(pkg-config --cflags fft-kep-toolkit)"

compilers=("$cxx")
missing=
if [ -n "$other" ]; then
    if command -v "$other" >/dev/null; then compilers+=("$other"); else missing=$other; fi
fi
for c in "${compilers[@]}"; do
    name=$(basename "$c")
    echo "== the consumer built with $c"
    for header in "$prefix/$includedir"/fft-kep/*/*.h; do
        rel=${header#"$prefix/$includedir/fft-kep/"}
        echo "#include \"$rel\"" | "$c" -std=c++14 -Wall -Wextra -Werror -pedantic -I"$prefix/$includedir/fft-kep" \
            -x c++ -fsyntax-only - || fail "$rel does not compile alone with $c"
    done
    echo "each installed header compiles alone (C++14)"

    start=$SECONDS
    run_logged "$cmake" -S "$consumer" -B "$work/find-$name" -DCMAKE_CXX_COMPILER="$c" \
        -DCMAKE_PREFIX_PATH="$prefix" -DFFTS_VERSION="$version"
    run_logged "$cmake" --build "$work/find-$name"
    check_digest "find_package, $name" "$work/find-$name/consumer" "$expected"

    # The README's command line.
    "$c" "$consumer/consumer.cpp" $(pkg-config --cflags --libs fft-kep-toolkit) -o "$work/pkg-$name" ||
        fail "the consumer does not build with $c and pkg-config"
    check_digest "pkg-config, $name" "$work/pkg-$name" "$expected"
    echo "consumer built twice and run in $((SECONDS - start)) s"
done

echo "== the version and shared objects"
major=${version%%.*}
if "$cmake" -S "$consumer" -B "$work/newer" -DCMAKE_PREFIX_PATH="$prefix" -DFFTS_VERSION="$((major + 1)).0" \
    >"$work/log" 2>&1; then
    fail "find_package(FFTs $((major + 1)).0) accepted version $version"
fi
grep -q "considered but not accepted" "$work/log" || { cat "$work/log"; fail "no version check refused $((major + 1)).0"; }
echo "find_package(FFTs $((major + 1)).0) refuses version $version"
"$cxx" -shared -fPIC -Wl,--no-undefined "$consumer/consumer.cpp" $(pkg-config --cflags --libs fft-kep-toolkit) \
    -o "$work/libconsumer.so" || fail "the static libraries do not link into a shared object"
echo "the libraries link into a shared object"

if [ -n "$missing" ]; then
    echo "skipped: $missing is not installed"
    exit 77
fi
echo "PASS"
