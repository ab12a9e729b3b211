#!/usr/bin/env bash
# Builds a user's program with the sources added by add_subdirectory (no
# options set: the window is left out by default), runs it and compares its
# results with the pass-by-pass algorithm's (REFERENCE, built in the project's
# tree). Installing the user's build installs nothing of the project's.
# Usage: library_subdirectory.sh CMAKE SOURCE_DIR BUILD_TYPE REFERENCE CXX
# FFT_COMPILER_LAUNCHER (e.g. ccache), if set, is used for the build.
set -euo pipefail
cmake=$1 source=$2 build_type=$3 reference=$4 cxx=$5
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source "$source/tests/install/library_checks.sh"

expected=$(reference_digest "$reference")
launcher=()
[ -z "${FFT_COMPILER_LAUNCHER:-}" ] || launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER="$FFT_COMPILER_LAUNCHER")
run_logged() { "$@" >"$work/log" 2>&1 || { cat "$work/log"; fail "$*"; }; }

start=$SECONDS
run_logged "$cmake" -S "$source/tests/install/consumer" -B "$work/build" -DFFTS_SOURCE_DIR="$source" \
    -DCMAKE_BUILD_TYPE="$build_type" -DCMAKE_CXX_COMPILER="$cxx" "${launcher[@]}"
run_logged "$cmake" --build "$work/build" -j2
echo "built in $((SECONDS - start)) s"
check_digest "add_subdirectory" "$work/build/consumer" "$expected"

run_logged "$cmake" --install "$work/build" --prefix "$work/prefix"
[ -z "$(find "$work/prefix" -type f 2>/dev/null)" ] ||
    fail "installing the user's build installed the project's files: $(find "$work/prefix" -type f)"
echo "PASS"
