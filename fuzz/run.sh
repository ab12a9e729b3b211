#!/usr/bin/env bash
# Fuzzes the picture loaders for SECONDS, starting from the seed corpus in
# fuzz/corpus (left as it is; new inputs go to WORK/corpus). Any finding (a
# crash, a sanitizer report, a leak, more than 2048 MiB in one allocation or in
# all, an input that takes longer than 30 s) stops it with a non-zero status
# and leaves the input in WORK/findings/ (the whole log: WORK/fuzz.log).
# With PROCESSES above 1, libFuzzer's fork mode runs that many fuzzing
# processes at once, which share the corpus: as many inputs in a fraction
# of the time on as many cores.
# Usage: fuzz/run.sh FUZZER SECONDS WORK [PROCESSES]
set -euo pipefail
fuzzer=$(realpath "$1")
seconds=$2
work=$3
processes=${4:-1}
seeds="$(cd "$(dirname "$0")" && pwd)/corpus"
mkdir -p "$work/corpus" "$work/findings"

# No picture window or plugin may need a display.
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=1:allocator_may_return_null=0"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-}:print_stacktrace=1:halt_on_error=1"
# Qt and libpng complain about every broken input: their words go to the log.
status=0
# Fork mode ignores timeouts and running out of memory unless told not to:
# here they are findings as in one process.
fork=()
[ "$processes" -gt 1 ] && fork=(-fork="$processes" -ignore_timeouts=0 -ignore_ooms=0)
"$fuzzer" "$work/corpus" "$seeds" "${fork[@]}" \
    -max_total_time="$seconds" -rss_limit_mb=2048 -malloc_limit_mb=2048 -timeout=30 \
    -max_len=70000 -print_final_stats=1 -artifact_prefix="$work/findings/" 2>"$work/fuzz.log" || status=$?
if [ "$status" -ne 0 ]; then
    tail -n 120 "$work/fuzz.log"
    echo "FAIL: the fuzzer found a fault (status $status); input in $work/findings/, log in $work/fuzz.log"
    exit "$status"
fi
# The summary lines of either mode.
{ grep -E '^#[0-9]+\s+(INITED|DONE)|^#[0-9]+: cov|^stat::|^Done |^INFO: exiting' "$work/fuzz.log" || true; } | tail -n 8
