#!/usr/bin/env bash
# Fuzzes the picture loaders for SECONDS, starting from the seed corpus in
# fuzz/corpus (left as it is; new inputs go to WORK/corpus). Any finding (a
# crash, a sanitizer report, a leak, more than 2048 MiB in one allocation or in
# all, an input that takes longer than 30 s) stops it with a non-zero status
# and leaves the input in WORK/findings/ (the whole log: WORK/fuzz.log).
# Usage: fuzz/run.sh FUZZER SECONDS WORK
set -euo pipefail
fuzzer=$(realpath "$1")
seconds=$2
work=$3
seeds="$(cd "$(dirname "$0")" && pwd)/corpus"
mkdir -p "$work/corpus" "$work/findings"

# No picture window or plugin may need a display.
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=1:allocator_may_return_null=0"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-}:print_stacktrace=1:halt_on_error=1"
# Qt and libpng complain about every broken input: their words go to the log.
status=0
"$fuzzer" "$work/corpus" "$seeds" \
    -max_total_time="$seconds" -rss_limit_mb=2048 -malloc_limit_mb=2048 -timeout=30 \
    -max_len=70000 -print_final_stats=1 -artifact_prefix="$work/findings/" 2>"$work/fuzz.log" || status=$?
if [ "$status" -ne 0 ]; then
    tail -n 120 "$work/fuzz.log"
    echo "FAIL: the fuzzer found a fault (status $status); input in $work/findings/, log in $work/fuzz.log"
    exit "$status"
fi
grep -E '^#[0-9]+\s+(INITED|DONE)|^stat::|^Done ' "$work/fuzz.log"
