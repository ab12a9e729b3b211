#!/usr/bin/env bash
# Installs a build into fresh folders, once with --prefix and once staged with
# DESTDIR, and checks that every file lands where the GNU layout puts it, that
# the desktop entry is valid and points at the installed program and photograph,
# and that the installed program, started where the entry starts it, runs the
# photograph demo. The libraries are installed beside the program.
# Usage: install_layout.sh CMAKE BUILD_DIR SOURCE_DIR BINDIR DATADIR VERSION LIBDIR INCLUDEDIR
set -euo pipefail
cmake=$1 build=$2 source=$3 bindir=$4 datadir=$5 version=$6 libdir=$7 includedir=$8
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

source "$source/tests/install/library_checks.sh"

# check_layout ROOT PREFIX: the files under ROOT of an install to PREFIX.
check_layout() {
    local root=$1 prefix=$2
    local bin="$root$prefix/$bindir/FFT_Demo_KEP"
    local data="$root$prefix/$datadir"
    local entry="$data/applications/FFT_Demo_KEP.desktop"

    [ -f "$bin" ] && [ -x "$bin" ] || fail "no executable $bin"
    cmp "$source/vobix.bmp" "$data/fft-demo-kep/vobix.bmp" || fail "photograph not installed"
    cmp "$source/app/icons/fft_demo_kep.svg" "$data/icons/hicolor/scalable/apps/fft_demo_kep.svg" ||
        fail "icon not installed"
    [ -f "$entry" ] || fail "no desktop entry $entry"
    desktop-file-validate "$entry" || fail "desktop entry not valid"

    # The paths in the entry are the installed ones, without any staging root.
    local -A want=(
        [Exec]="$prefix/$bindir/FFT_Demo_KEP %f"
        [TryExec]="$prefix/$bindir/FFT_Demo_KEP"
        [Path]="$prefix/$datadir/fft-demo-kep"
        [Icon]="fft_demo_kep"
        [Type]="Application"
    )
    local key got
    for key in "${!want[@]}"; do
        got=$(sed -n "s/^$key=//p" "$entry")
        [ "$got" = "${want[$key]}" ] || fail "$key is '$got', expected '${want[$key]}'"
    done
    echo "layout under $root$prefix: ok"
    check_library_layout "$root" "$prefix" "$source" "$libdir" "$includedir" "$version"
}

echo "== --prefix"
prefix="$work/prefix"
"$cmake" --install "$build" --prefix "$prefix" >"$work/install.log" || { cat "$work/install.log"; fail "install"; }
check_layout "" "$prefix"

# Started as the desktop entry starts it, the program finds the photograph.
path=$(sed -n 's/^Path=//p' "$prefix/$datadir/applications/FFT_Demo_KEP.desktop")
exec=$(sed -n 's/^Exec=//p' "$prefix/$datadir/applications/FFT_Demo_KEP.desktop")
exec=${exec% %f}   # without the file name of "Open with"
(cd "$path" && QT_QPA_PLATFORM=offscreen "$exec" --render photo --out "$work/out") ||
    fail "the installed program cannot run the photograph demo in $path"
# It is this build's program.
got=$(QT_QPA_PLATFORM=offscreen "$exec" --version)
[ "$got" = "FFT_Demo_KEP $version" ] || fail "the installed program says '$got', expected version $version"
# The input surface holds the photograph's 256 x 256 grey levels.
head -c 2 "$work/out/input.pgm" | grep -q P5 || fail "no input.pgm"
[ "$(stat -c %s "$work/out/output.pgm")" -gt 65536 ] || fail "output.pgm too small"

echo "== DESTDIR"
DESTDIR="$work/stage" "$cmake" --install "$build" --prefix /opt/fft-demo-kep >"$work/install.log" ||
    { cat "$work/install.log"; fail "staged install"; }
check_layout "$work/stage" /opt/fft-demo-kep
echo "PASS"
