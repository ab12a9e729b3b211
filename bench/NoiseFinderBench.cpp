// Speed of Filter > Find periodic noise: a picture's peaks found, fitted and
// subtracted (FindPeriodicNoise, then SubtractNoise), from the picture's
// bytes to the filtered and difference bytes ready.
//
// Benchmark names (read by bench/noise_finder_table.py):
//   find_noise/<N>x<N>/gratings:<G>/threads:<T>
// The picture: the test photograph scaled to N x N at half its contrast,
// with G gratings between bins at fixed random angles, each a tenth of the
// picture's contrast, rounded to grey levels. Counters: engine_threads,
// target_ms (the goal at 1024 x 1024 with two threads), pairs_found.
#include <benchmark/benchmark.h>

#include <QImage>
#include <cmath>
#include <numbers>
#include <random>
#include <string>

#include "core/filters/NoiseFinder.h"
#include "core/run/EngineNames.h"

namespace {

TFilterSource NoisyPhotograph(int n, int gratings)
{
    const QImage photo = QImage(QStringLiteral(FFT_SOURCE_DIR "/vobix.bmp"))
                             .convertToFormat(QImage::Format_Grayscale8)
                             .scaled(n, n, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    std::mt19937 random(7);
    const auto uniform = [&random](double low, double high) { return low + (high - low) * (random() / 4294967296.0); };
    std::vector<std::array<double, 3>> waves;  // kx, ky, phase
    for (int g = 0; g < gratings; ++g) {
        const double rho = uniform(n / 10.0, n / 2.6), angle = uniform(0, std::numbers::pi);
        waves.push_back({rho * std::cos(angle), rho * std::sin(angle), uniform(-3, 3)});
    }
    TRunRecord record;
    record.dimensions = 2;
    record.input.assign(static_cast<std::size_t>(n), TByteDynArray(static_cast<std::size_t>(n)));
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            double value = 64 + photo.constScanLine(y)[x] / 2.0;
            for (const auto& [kx, ky, phase] : waves)
                value += 12 * std::cos(2 * std::numbers::pi * (kx * x + ky * y) / n + phase);
            record.input[y][x] = static_cast<std::uint8_t>(std::clamp(std::round(value), 0.0, 255.0));
        }
    return MakeFilterSource(record, {});
}

void FindNoise(benchmark::State& state, int n, int gratings, int threads)
{
    SetFFTThreadCount(threads);
    const TFilterSource source = NoisyPhotograph(n, gratings);
    TFilterResult result;
    std::size_t found = 0;
    for (auto _ : state) {
        const std::vector<TNoisePair> pairs = FindPeriodicNoise(source);
        SubtractNoise(source, pairs, result);
        benchmark::DoNotOptimize(result.difference.constBits());
        found = pairs.size();
    }
    state.counters["engine_threads"] = FFTThreadCount();
    state.counters["target_ms"] = n == 1024 ? 1000 : 0;
    state.counters["pairs_found"] = static_cast<double>(found);
}

const int cRegistered = [] {
    for (const int n : {512, 1024})
        for (const int gratings : {0, 1, 5})
            for (const int threads : {1, 2}) {
                const std::string name = "find_noise/" + std::to_string(n) + "x" + std::to_string(n) +
                                         "/gratings:" + std::to_string(gratings) + "/threads:" + std::to_string(threads);
                benchmark::RegisterBenchmark(name.c_str(), FindNoise, n, gratings, threads)
                    ->Unit(benchmark::kMillisecond)
                    ->UseRealTime();
            }
    return 0;
}();

}  // namespace

BENCHMARK_MAIN();
