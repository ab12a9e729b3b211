// Speed of a mask edit in the filter workbench: from a brush dab on the mask
// to the filtered picture's and the difference's display bytes ready (the
// mask product, the inverse 2-D transform, the rounding and the difference),
// the forward spectrum kept from the run as the window keeps it.
//
// Benchmark names (read by bench/filter_edit_table.py):
//   filter_edit/<N>x<N>/threads:<T>      a dab, then RunFilterStages
//   inverse_only/<N>x<N>/threads:<T>     the inverse transform alone, beside it
//   ring_move/<N>x<N>/threads:1           a low-pass ring dragged one step: the last
//                                         ring taken back, the next painted (the
//                                         window's thread; the tint not included)
// Counters: engine_threads (what the engine was allowed), target_ms (the
// goal for the size) and changed_bins (bins a dab changed, per edit).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "core/filters/FilteredRun.h"
#include "core/filters/MaskTools.h"
#include "core/run/EngineNames.h"

namespace {

// The run's signal: a picture-like pattern of grey levels.
TFilterSource Source(int n)
{
    TRunRecord record;
    record.dimensions = 2;
    record.input.assign(static_cast<std::size_t>(n), TByteDynArray(static_cast<std::size_t>(n)));
    std::uint32_t noise = 12345;
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c) {
            noise = noise * 1664525u + 1013904223u;
            record.input[r][c] = static_cast<std::uint8_t>(((r / 16 + c / 16) % 2) * 160 + (noise >> 26));
        }
    return MakeFilterSource(record, {});
}

// With two threads: a dab within a frame at 60 Hz up to 2048 x 2048.
double TargetMs(int n)
{
    return n <= 2048 ? 16.0 : 70.0;
}

void FilterEdit(benchmark::State& state, int n, int threads)
{
    SetFFTThreadCount(threads);
    const TFilterSource source = Source(n);
    TFilterMask mask(n, n);
    TFilterResult result;
    RunFilterStages(source, mask, result);  // the plans and the result's storage, as the first edit makes them
    // Dabs that remove and restore along a circle, so that each edit changes the mask.
    long long changed = 0, edits = 0;
    for (auto _ : state) {
        const double angle = 0.37 * static_cast<double>(edits);
        const TFrequency at{0.2 * n * std::cos(angle), 0.2 * n * std::sin(angle)};
        const TPaint paint = (edits / 16) % 2 == 0 ? TPaint::Remove : TPaint::Restore;
        changed += static_cast<long long>(PaintDab(mask, at, {n / 64.0, 0.5, paint}).indices.size());
        RunFilterStages(source, mask, result);
        benchmark::DoNotOptimize(result.difference.constBits());
        ++edits;
    }
    state.counters["engine_threads"] = FFTThreadCount();
    state.counters["target_ms"] = TargetMs(n);
    state.counters["changed_bins"] = static_cast<double>(changed) / static_cast<double>(edits);
}

void InverseOnly(benchmark::State& state, int n, int threads)
{
    SetFFTThreadCount(threads);
    // As the edit runs it: in the product's storage, which the columns' stage overwrites.
    const TComplexArray spectrum = Source(n).spectrum;
    TComplexArray product = spectrum;
    std::vector<double> values(static_cast<std::size_t>(n) * static_cast<std::size_t>(n));
    const auto plan = CachedFFTPlan(n);
    plan->RealInverse2DOverwriting(product.data(), values.data());
    for (auto _ : state) {
        state.PauseTiming();
        std::copy(spectrum.begin(), spectrum.end(), product.begin());
        state.ResumeTiming();
        plan->RealInverse2DOverwriting(product.data(), values.data());
        benchmark::DoNotOptimize(values.data());
    }
    state.counters["engine_threads"] = FFTThreadCount();
}

void RingMove(benchmark::State& state, int n)
{
    TFilterMask mask(n, n);
    const double inf = std::numeric_limits<double>::infinity();
    TMaskChange last = PaintRing(mask, {n / 10.0, inf}, TPaint::Remove);
    long long moves = 0;
    for (auto _ : state) {
        // Outward and back by a few bins, as a mouse moves between events.
        const double radius = n / 10.0 + static_cast<double>(moves % 8);
        UndoChange(mask, last);
        RecycleChange(std::move(last));
        last = PaintRing(mask, {radius, inf}, TPaint::Remove);
        benchmark::DoNotOptimize(last.indices.data());
        ++moves;
    }
    state.counters["changed_bins"] = static_cast<double>(last.indices.size());
}

void RegisterAll()
{
    for (const int n : {2048, 4096})
        benchmark::RegisterBenchmark(("ring_move/" + std::to_string(n) + "x" + std::to_string(n) + "/threads:1").c_str(),
                                     [n](benchmark::State& s) { RingMove(s, n); })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    for (const int n : {512, 2048, 4096})
        for (const int threads : {1, 2}) {
            const std::string size = std::to_string(n) + "x" + std::to_string(n);
            const std::string suffix = "/" + size + "/threads:" + std::to_string(threads);
            benchmark::RegisterBenchmark(("filter_edit" + suffix).c_str(),
                                         [n, threads](benchmark::State& s) { FilterEdit(s, n, threads); })
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime()
                ->MeasureProcessCPUTime();
            benchmark::RegisterBenchmark(("inverse_only" + suffix).c_str(),
                                         [n, threads](benchmark::State& s) { InverseOnly(s, n, threads); })
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime()
                ->MeasureProcessCPUTime();
        }
}

}  // namespace

int main(int argc, char** argv)
{
    RegisterAll();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
