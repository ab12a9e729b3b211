#!/usr/bin/env bash
# Builds and runs the speed benchmark: the engine's forward transform beside
# FFTW 3 and KissFFT. Prints the table and writes it into docs/performance.md.
# Takes about four minutes; it is not part of ./test.sh.
#
# Two runs of the same binary, each with its contenders interleaved at random:
# everything single-threaded pinned to one core, then the two-thread 2-D
# transforms on two cores. Settings (environment):
#   BENCH_REPETITIONS        repetitions per benchmark (default 10)
#   BENCH_LARGE_REPETITIONS  the same for a million points or more (default 3)
#   BENCH_MIN_TIME           minimum seconds per repetition (default 0.1)
#   BENCH_LARGE_MIN_TIME     the same for a million points or more (default 0.2)
#   BENCH_CLOCK              real (default) or cpu: the time of the single-thread rows;
#                            cpu leaves out time the pinned core gave to other work
#   BENCH_DOC                the file to write the table into (default docs/performance.md)
set -euo pipefail
cd "$(dirname "$0")"
source scripts/ensure-packages.sh
ensure_packages "${BENCH_PACKAGES[@]}"

repetitions=${BENCH_REPETITIONS:-10}
large_repetitions=${BENCH_LARGE_REPETITIONS:-3}
min_time=${BENCH_MIN_TIME:-0.1}
large_min_time=${BENCH_LARGE_MIN_TIME:-0.2}
clock=${BENCH_CLOCK:-real}
doc=${BENCH_DOC:-docs/performance.md}
build=build-bench
jobs=$(( $(nproc) < 2 ? $(nproc) : 2 ))

echo "== Build ($build)"
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DFFT_BUILD_BENCH=ON -DFFT_BUILD_APP=OFF \
    -DFFT_BUILD_TESTS=OFF -DFFT_WERROR=ON >/dev/null
cmake --build "$build" -j"$jobs" --target fft_bench

# The cores this process may use; the single-thread run takes the last one,
# the two-thread run the last two.
read -r -a cpus <<<"$(python3 -c 'import os; print(*sorted(os.sched_getaffinity(0)))')"
one=${cpus[-1]}
two=""
[ ${#cpus[@]} -ge 2 ] && two="${cpus[-2]},${cpus[-1]}"

run() {  # run CPUS FILTER JSON
    taskset -c "$1" "$build/bench/fft_bench" \
        --benchmark_filter="$2" \
        --benchmark_enable_random_interleaving=true \
        --benchmark_repetitions="$repetitions" \
        --large_repetitions="$large_repetitions" \
        --benchmark_min_time="$min_time" \
        --large_min_time="$large_min_time" \
        --benchmark_display_aggregates_only=true \
        --benchmark_out="$3" --benchmark_out_format=json
}

# Everything that is not a two-thread 2-D transform, then those.
single_filter="^(fft1d/.*|fft2d/.*/threads:1/.*)$"
double_filter="^fft2d/.*/threads:2/.*$"
# Which engine was measured: the commit, and whether the tree differs from it.
engine_version="commit $(git rev-parse --short HEAD 2>/dev/null || echo unknown)"
if ! git diff --quiet HEAD -- engine toolkit 2>/dev/null ||
    [ -n "$(git ls-files --others --exclude-standard -- engine toolkit 2>/dev/null)" ]; then
    engine_version+=" with uncommitted changes in engine/ or toolkit/"
fi

results=()
setup="Engine and toolkit: $engine_version. Single thread: pinned to CPU $one"
echo "== Single thread, CPU $one"
run "$one" "$single_filter" "$build/bench-one-thread.json" | { grep -E "_median|^[^f]" || true; }
results+=("$build/bench-one-thread.json")
if [ -n "$two" ]; then
    echo "== Two threads, CPUs $two"
    run "$two" "$double_filter" "$build/bench-two-threads.json" | { grep -E "_median|^[^f]" || true; }
    results+=("$build/bench-two-threads.json")
    setup+="; two threads: CPUs $two, a run of its own"
else
    setup+="; only one CPU available, so no two-thread run"
fi
setup+=". In each run the contenders were interleaved at random, $repetitions repetitions of at least"
setup+=" $min_time s each ($large_repetitions of at least $large_min_time s for a million points or more)."

echo "== Table"
python3 bench/performance_table.py --doc "$doc" --build-dir "$build" --setup "$setup" --clock "$clock" \
    "${results[@]}"
