#!/usr/bin/env bash
# Builds and runs the speed benchmarks: the engine's forward transform beside
# FFTW 3 and KissFFT, whole demo runs in the window and mask edits of the
# filter workbench; a batch of pictures beside NumPy; then measures the peak
# memory of photo runs on large pictures. Prints the tables and writes them
# into docs/performance.md; last, the accuracy of both engine flavours beside
# FFTW and KissFFT into docs/numerics.md (a few minutes more: the long double
# reference of 1021²).
# Takes about ten minutes; it is not part of ./test.sh.
#
# Two runs of fft_bench, each with its contenders interleaved at random:
# everything single-threaded pinned to one core, then the two-thread 2-D
# transforms on two cores. Then demo_run_bench pinned to one core, the engine
# at its default thread count (the usable cores: one). Settings (environment):
#   BENCH_REPETITIONS        repetitions per benchmark, also per demo run (default 10)
#   BENCH_LARGE_REPETITIONS  the same for a million points or more (default 3)
#   BENCH_MIN_TIME           minimum seconds per repetition, also of demo runs (default 0.1)
#   BENCH_LARGE_MIN_TIME     the same for a million points or more (default 0.2)
#   BENCH_CLOCK              real (default) or cpu: the time of the single-thread rows
#                            and demo runs; cpu leaves out time the pinned core gave to
#                            other work
#   BENCH_DOC                the file to write the table into (default docs/performance.md)
#   BENCH_NUMERICS_DOC       the file to write the accuracy table into (default docs/numerics.md)
set -euo pipefail
cd "$(dirname "$0")"
source scripts/ensure-packages.sh
# The demo-run benchmark builds the window: Qt and the window's fonts too.
ensure_packages "${BENCH_PACKAGES[@]}" qt6-base-dev libgl-dev qt6-qpa-plugins fonts-dejavu-core fonts-dejavu-extra \
    python3-numpy libsndfile1-dev

repetitions=${BENCH_REPETITIONS:-10}
large_repetitions=${BENCH_LARGE_REPETITIONS:-3}
min_time=${BENCH_MIN_TIME:-0.1}
large_min_time=${BENCH_LARGE_MIN_TIME:-0.2}
clock=${BENCH_CLOCK:-real}
doc=${BENCH_DOC:-docs/performance.md}
numerics_doc=${BENCH_NUMERICS_DOC:-docs/numerics.md}
build=build-bench
jobs=$(( $(nproc) < 2 ? $(nproc) : 2 ))

echo "== Build ($build)"
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DFFT_BUILD_BENCH=ON -DFFT_BUILD_APP=ON \
    -DFFT_BUILD_TESTS=OFF -DFFT_WERROR=ON >/dev/null
cmake --build "$build" -j"$jobs" --target fft_bench fft_numerics demo_run_bench filter_edit_bench noise_finder_bench FFT_Demo_KEP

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
single_filter="^(r?fft1d/.*|r?fft2d/.*/threads:1/.*)$"
double_filter="^r?fft2d/.*/threads:2/.*$"
# What was measured: the commit, and whether the folders differ from it.
version() {  # version FOLDER...
    local changed=() f
    for f in "$@"; do
        if ! git diff --quiet HEAD -- "$f" 2>/dev/null ||
            [ -n "$(git ls-files --others --exclude-standard -- "$f" 2>/dev/null)" ]; then
            changed+=("$f/")
        fi
    done
    echo -n "commit $(git rev-parse --short HEAD 2>/dev/null || echo unknown)"
    [ ${#changed[@]} -eq 0 ] || echo -n " with uncommitted changes in ${changed[*]}"
    echo
}
engine_version=$(version engine toolkit)

results=()
setup="Engine and toolkit: $engine_version. Single thread: pinned to CPU $one"
echo "== Single thread, CPU $one"
run "$one" "$single_filter" "$build/bench-one-thread.json" | { grep -E "_median|^[^fr]" || true; }
results+=("$build/bench-one-thread.json")
if [ -n "$two" ]; then
    echo "== Two threads, CPUs $two"
    run "$two" "$double_filter" "$build/bench-two-threads.json" | { grep -E "_median|^[^fr]" || true; }
    results+=("$build/bench-two-threads.json")
    setup+="; two threads: CPUs $two, a run of its own"
else
    setup+="; only one CPU available, so no two-thread run"
fi
setup+=". In each run the contenders were interleaved at random, $repetitions repetitions of at least"
setup+=" $min_time s each ($large_repetitions of at least $large_min_time s for a million points or more)."

# Whole demo runs in the window, on Qt's offscreen platform unless QT_QPA_PLATFORM
# names another; the engine keeps its default thread count.
echo "== Demo runs, CPU $one"
demo_json="$build/bench-demo-runs.json"
taskset -c "$one" "$build/bench/demo_run_bench" \
    --demo_dir="$PWD" \
    --benchmark_enable_random_interleaving=true \
    --benchmark_repetitions="$repetitions" \
    --benchmark_min_time="$min_time" \
    --benchmark_display_aggregates_only=true \
    --benchmark_out="$demo_json" --benchmark_out_format=json | { grep -E "_median|^[^d]" || true; }
demo_setup="Engine, toolkit and window: $(version engine toolkit app). Pinned to CPU $one, the window on Qt's"
demo_setup+=" ${QT_QPA_PLATFORM:-offscreen} platform; the 3 demos × 20 option combinations were interleaved at"
demo_setup+=" random, $repetitions repetitions of at least $min_time s each."

echo "== Tables"
python3 bench/performance_table.py --doc "$doc" --build-dir "$build" --setup "$setup" --clock "$clock" \
    "${results[@]}"
echo
python3 bench/demo_run_table.py --doc "$doc" --build-dir "$build" --setup "$demo_setup" --clock "$clock" \
    "$demo_json"

# Mask edits in the filter workbench: one thread pinned to one core, then two
# threads on two cores, each run with its benchmarks interleaved at random.
echo
echo "== Filter edits"
filter_runs=()
filter_run() {  # filter_run CPUS THREADS JSON
    taskset -c "$1" "$build/bench/filter_edit_bench" \
        --benchmark_filter="/threads:$2/" \
        --benchmark_enable_random_interleaving=true \
        --benchmark_repetitions="$repetitions" \
        --benchmark_min_time="$min_time" \
        --benchmark_display_aggregates_only=true \
        --benchmark_out="$3" --benchmark_out_format=json | { grep -E "_median|^[^fi]" || true; }
    filter_runs+=("$3")
}
filter_run "$one" 1 "$build/bench-filter-one-thread.json"
filter_setup="Core, toolkit and engine: $(version engine toolkit app). One thread: pinned to CPU $one"
if [ -n "$two" ]; then
    filter_run "$two" 2 "$build/bench-filter-two-threads.json"
    filter_setup+="; two threads: CPUs $two, a run of its own"
else
    filter_setup+="; only one CPU available, so no two-thread run"
fi
filter_setup+=". $repetitions repetitions of at least $min_time s each, interleaved at random."
python3 bench/filter_edit_table.py --doc "$doc" --build-dir "$build" --setup "$filter_setup" --clock "$clock" \
    "${filter_runs[@]}"

# Periodic noise found and removed, on two cores as a user's machine runs it.
echo
echo "== Periodic noise"
noise_json="$build/bench-noise-finder.json"
taskset -c "${two:-$one}" "$build/bench/noise_finder_bench" \
    --benchmark_enable_random_interleaving=true \
    --benchmark_repetitions="$repetitions" \
    --benchmark_min_time="$min_time" \
    --benchmark_display_aggregates_only=true \
    --benchmark_out="$noise_json" --benchmark_out_format=json | { grep -E "_median|^[^f]" || true; }
python3 bench/noise_finder_table.py --doc "$doc" --build-dir "$build" \
    --setup "Core, toolkit and engine: $(version engine toolkit app). CPUs ${two:-$one}; $repetitions repetitions of at least $min_time s each, interleaved at random." \
    "$noise_json"

# A batch of pictures beside NumPy doing the same transforms, on the cores a
# user's machine has.
echo
echo "== Batch throughput"
python3 bench/batch_throughput.py "$build/app/FFT_Demo_KEP" --doc "$doc" \
    --setup "Release build; engine, toolkit and window: $(version engine toolkit app)."

# Peak memory of photo runs on large pictures: unpinned, the engine at its
# default thread count.
echo
echo "== Peak memory of picture runs"
bench/picture_memory.sh "$build/app/FFT_Demo_KEP" --doc "$doc" \
    --setup "Release build; engine, toolkit and window: $(version engine toolkit app)."

# The largest work each bounded input may ask for, and refusals from headers.
echo
echo "== Bounded inputs"
bench/bounded_inputs.sh "$build/app/FFT_Demo_KEP" --doc "$doc"

# Accuracy: the same random inputs through both flavours, FFTW and KissFFT,
# against a long double reference. Deterministic: no pinning needed.
echo
echo "== Accuracy"
"$build/bench/fft_numerics" >"$build/numerics.tsv"
python3 bench/numerics_table.py --doc "$numerics_doc" "$build/numerics.tsv" \
    --setup "Engine and toolkit: $engine_version; FFTW with FFTW_ESTIMATE plans, KissFFT's kissfft<double>."
