#!/usr/bin/env bash
# Builds the engine and the toolkit the way the README tells a user to, every
# source of engine/ and toolkit/ on the compiler's command line with the given
# flags and none of the project's (no -ffp-contract=off), together with a
# probe program. Then checks that
#  - no engine or toolkit object holds a fused multiply-add instruction (x86),
#  - the probe's fast engine matches the literal algorithm bit for bit on every
#    vector path, and
#  - its literal results are the bits of REFERENCE_PROBE, the same probe as the
#    project's own build makes it (another compiler, maybe): a build that fused
#    the reference and the engine alike would pass the second check alone;
#    and so are its real transforms' results, which have bits of their own.
# Usage: source_build_bits.sh SOURCE_DIR REFERENCE_PROBE CXX [FLAG...]
# Exits with 77 (skipped) when CXX is not installed.
set -euo pipefail
src=$1 reference=$2 cxx=$3
shift 3
fail() { echo "FAIL: $*"; exit 1; }
failed=0
report() { echo "FAIL: $*"; failed=1; }

if ! command -v "$cxx" >/dev/null; then
    echo "skipped: $cxx is not installed"
    exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

expected=$("$reference") || fail "the reference probe itself failed: $expected"
expectedReal=$(sed -n 's/^real digest //p' <<<"$expected")
expected=$(sed -n 's/^reference digest //p' <<<"$expected")
[ -n "$expected" ] && [ -n "$expectedReal" ] || fail "the reference probe printed no digest"

echo "$cxx $* -std=c++20 -I<sources> engine/*.cpp engine/detail/*.cpp toolkit/*.cpp <probe>"
start=$SECONDS
mkdir "$work/engine" "$work/detail" "$work/toolkit" "$work/probe"
# One directory per folder, so that equal file names cannot collide.
(cd "$work/engine" && "$cxx" -std=c++20 "$@" -I"$src" -c "$src"/engine/*.cpp)
(cd "$work/detail" && "$cxx" -std=c++20 "$@" -I"$src" -c "$src"/engine/detail/*.cpp)
(cd "$work/toolkit" && "$cxx" -std=c++20 "$@" -I"$src" -c "$src"/toolkit/*.cpp)
(cd "$work/probe" && "$cxx" -std=c++20 "$@" -I"$src" -I"$src/tests" -c "$src/tests/engine/SourceBuildProbe.cpp" \
    "$src/tests/engine/LiteralReference.cpp" "$src/tests/engine/ReferenceDft.cpp")
"$cxx" "$@" "$work"/engine/*.o "$work"/detail/*.o "$work"/toolkit/*.o "$work"/probe/*.o -o "$work/probe/probe"
echo "compiled in $((SECONDS - start)) s"

"$(dirname "$0")/no_fused_multiply_add.sh" "$work"/engine/*.o "$work"/detail/*.o "$work"/toolkit/*.o || {
    [ $? -eq 77 ] || failed=1
}

start=$SECONDS
output=$("$work/probe/probe") || report "the fast engine differs from the literal algorithm"
echo "$output"
echo "probe ran in $((SECONDS - start)) s"
got=$(sed -n 's/^reference digest //p' <<<"$output")
[ "$got" = "$expected" ] ||
    report "the literal algorithm's results differ from the project build's (digest $got, expected $expected)"
got=$(sed -n 's/^real digest //p' <<<"$output")
[ "$got" = "$expectedReal" ] ||
    report "the real transforms' results differ from the project build's (digest $got, expected $expectedReal)"
exit "$failed"
