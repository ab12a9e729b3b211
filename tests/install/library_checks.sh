# Sourced by the install tests: checks shared by them.

fail() { echo "FAIL: $*" >&2; exit 1; }

# check_library_layout ROOT PREFIX SOURCE_DIR LIBDIR INCLUDEDIR VERSION: the
# libraries' files under ROOT of an install to PREFIX.
check_library_layout() {
    local root=$1 prefix=$2 source=$3 libdir=$4 includedir=$5 version=$6
    local lib="$root$prefix/$libdir" include="$root$prefix/$includedir/fft-kep"
    local header
    for header in "$source"/engine/*.h; do
        cmp "$header" "$include/engine/$(basename "$header")" || fail "engine/$(basename "$header") not installed"
    done
    cmp "$source/toolkit/FFT_KEP.h" "$include/toolkit/FFT_KEP.h" || fail "toolkit/FFT_KEP.h not installed"
    [ ! -e "$include/engine/detail" ] || fail "the engine's internal headers were installed"
    local file
    for file in libfft-kep-engine.a libfft-kep-toolkit.a \
        cmake/FFTs/FFTsConfig.cmake cmake/FFTs/FFTsConfigVersion.cmake cmake/FFTs/FFTsTargets.cmake; do
        [ -f "$lib/$file" ] || fail "no $lib/$file"
    done
    # The pkg-config files name the prefix installed to, without any staging root.
    local unit got
    for unit in engine toolkit; do
        file="$lib/pkgconfig/fft-kep-$unit.pc"
        [ -f "$file" ] || fail "no $file"
        got=$(sed -n 's/^prefix=//p' "$file")
        [ "$got" = "$prefix" ] || fail "$file says prefix=$got, expected $prefix"
        got=$(sed -n 's/^Version: //p' "$file")
        [ "$got" = "$version" ] || fail "$file says version $got, expected $version"
    done
    echo "libraries under $root$prefix: ok"
}

# check_digest WHAT PROGRAM EXPECTED: runs PROGRAM and compares its digest.
check_digest() {
    local what=$1 program=$2 expected=$3 output
    output=$("$program") || fail "$what: the consumer failed: $output"
    [ "$(sed -n 's/^digest //p' <<<"$output")" = "$expected" ] ||
        fail "$what: the consumer's results differ from the literal algorithm's ($output, expected digest $expected)"
    echo "$what: the literal algorithm's bits"
}

# reference_digest PROGRAM: the digest the in-tree reference program prints.
reference_digest() {
    local digest
    digest=$("$1" | sed -n 's/^digest //p')
    [ -n "$digest" ] || fail "the reference program printed no digest"
    echo "$digest"
}
