// Speed of the engine's forward transform beside FFTW 3 and KissFFT.
//
// Every contender transforms the same input, generated once per size, in this
// one process. Only the call is timed, with whatever the contender does
// inside it: FFTW's plans, KissFFT's twiddle tables and the benchmark's own
// buffers are made before the timed loop, kept for the whole run and touched
// once beforehand, so that neither planning nor the first touch of fresh pages
// is counted. The engine keeps its plans in a small cache of its own, which the
// other sizes of an interleaved run evict: one untimed call before the timed
// loop puts the plan back, as FFTW's plan is made before. After its timed loop each benchmark compares its result with
// FFTW's and fails when they disagree, so a table never compares different
// transforms.
//
// Benchmark names (read by bench/performance_table.py):
//   fft1d/<contender>/<N>                    ForwardFFT, ForwardFFT with TTwiddles::CorrectlyRounded,
//                                            fftw_execute, kissfft<double>::transform
//   fft2d/<contender>/<n>x<n>/threads:<t>    FFT2D, fftw_execute of a 2-D plan
//   rfft1d/<contender>/<N>                   RealForwardFFT's plan, fftw_execute of an r2c plan
//   rfft2d/<contender>/<n>x<n>/threads:<t>   TFFTPlan::RealForward2D, fftw_execute of a 2-D r2c plan
// with <contender> one of engine, accurate (1-D only), fftw, kissfft. Counters: Mflop (shown per
// second: 5 N log2 N per microsecond, N the number of points), max_rel_diff
// (max |y - y_fftw| / max |y_fftw|) and thread_count (the threads the
// contender was allowed: the engine's setting, FFTW's plan). The CPU
// time is that of the whole process, so CPU time / real time shows how many
// cores a contender kept busy, and a value well below 1 in a single-thread
// benchmark that its core was shared with other work.
//
// Options of this program, besides Google Benchmark's own:
//   --large_repetitions=R   repetitions for transforms of a million points or
//                           more (default 3); the other sizes follow
//                           --benchmark_repetitions
//   --large_min_time=S      minimum time in seconds of one repetition of those
//                           (default 0.2)
#include <benchmark/benchmark.h>
#include <fftw3.h>
#include <kissfft.hh>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <map>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/FFTPlan.h"
#include "engine/FFTs.h"
#include "toolkit/FFT_KEP.h"

using namespace fftkep;

namespace {

using Complex = std::complex<double>;

// The everyday lengths, a prime and its square, and lengths of the form
// 2^a 3^b 5^c between 256 and 2^20 that are not powers of two.
constexpr std::int32_t c1DLengths[] = {8,    64,    256,   384,    480,    1000,   1021,    1024,    1536,
                                       2048, 2310,  3000,  4096,   15625,  46656,  65536,   100000,  262144,
                                       531441, 1000000, 1048576, 1042441};
constexpr std::int32_t c2DSizes[] = {256, 1024, 2048};
// Real transforms: the lengths and sizes they are to match FFTW's r2c at.
constexpr std::int32_t cReal1DLengths[] = {64, 256, 1000, 1024, 4096, 65536, 1048576};
constexpr std::int32_t cReal2DSizes[] = {1024, 2048};
constexpr std::int32_t c2DThreadCounts[] = {1, 2};

// Transforms of at least this many points get their own repetition count.
constexpr double cLargePoints = 1e6;

// A result further than this from FFTW's (relative to FFTW's largest
// modulus) means the contenders do not compute the same transform.
constexpr double cAgreementTolerance = 1e-8;

struct Options {
    int largeRepetitions = 3;
    double largeMinTime = 0.2;
};

// ---------------------------------------------------------------------------
// Inputs and reference results

// Reproducible values in [-1, 1) for both components (splitmix64).
std::vector<TComplex> MakeInput(std::size_t count, std::uint64_t seed)
{
    std::uint64_t state = seed;
    auto next = [&state] {
        std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        z ^= z >> 31;
        return static_cast<double>(z >> 11) * 0x1.0p-52 - 1.0;
    };
    std::vector<TComplex> values(count);
    for (TComplex& v : values) {
        v.Re = next();
        v.Im = next();
    }
    return values;
}

struct FftwFree {
    void operator()(fftw_complex* p) const { fftw_free(p); }
};
using FftwArray = std::unique_ptr<fftw_complex[], FftwFree>;

struct FftwPlanDestroy {
    void operator()(fftw_plan p) const { fftw_destroy_plan(p); }
};
using FftwPlan = std::unique_ptr<std::remove_pointer_t<fftw_plan>, FftwPlanDestroy>;

// An aligned FFTW array, zero-filled so that its pages are touched now.
FftwArray AllocateFftw(std::size_t count)
{
    FftwArray array(fftw_alloc_complex(count));
    if (!array) throw std::bad_alloc();
    std::memset(static_cast<void*>(array.get()), 0, count * sizeof(fftw_complex));
    return array;
}

void CopyToFftw(const std::vector<TComplex>& from, fftw_complex* to)
{
    for (std::size_t i = 0; i < from.size(); ++i) {
        to[i][0] = from[i].Re;
        to[i][1] = from[i].Im;
    }
}

FftwPlan CheckedPlan(fftw_plan plan)
{
    if (plan == nullptr) throw std::runtime_error("FFTW could not make a plan");
    return FftwPlan(plan);
}

// FFTW's forward transform of input (n0 rows of n1 points, row-major), from a
// plan of its own, as the result every contender is compared with.
std::vector<Complex> FftwReference(const std::vector<TComplex>& input, int n0, int n1)
{
    FftwArray in = AllocateFftw(input.size());
    FftwArray out = AllocateFftw(input.size());
    fftw_plan_with_nthreads(1);
    FftwPlan plan = CheckedPlan(n0 == 1 ? fftw_plan_dft_1d(n1, in.get(), out.get(), FFTW_FORWARD, FFTW_ESTIMATE)
                                        : fftw_plan_dft_2d(n0, n1, in.get(), out.get(), FFTW_FORWARD, FFTW_ESTIMATE));
    CopyToFftw(input, in.get());
    fftw_execute(plan.get());
    std::vector<Complex> result(input.size());
    for (std::size_t i = 0; i < result.size(); ++i) result[i] = Complex(out[i][0], out[i][1]);
    return result;
}

struct Input {
    std::vector<TComplex> values;     // row-major for 2-D
    std::vector<Complex> reference;   // FFTW's transform of values
};

// The input of one size, made on first use and kept: for 1-D rows == 1.
const Input& GetInput(std::int32_t rows, std::int32_t length)
{
    static std::map<std::pair<std::int32_t, std::int32_t>, std::unique_ptr<Input>> cache;
    auto& slot = cache[{rows, length}];
    if (!slot) {
        slot = std::make_unique<Input>();
        const std::size_t count = static_cast<std::size_t>(rows) * static_cast<std::size_t>(length);
        slot->values = MakeInput(count, 0x5EED0000ull + count);
        slot->reference = FftwReference(slot->values, rows, length);
    }
    return *slot;
}

// max |result(i) - reference[i]| / max |reference[i]|; NaN if any result is NaN.
template <typename Result>
double MaxRelativeDifference(const std::vector<Complex>& reference, Result result)
{
    double largest = 0.0;
    double difference = 0.0;
    for (std::size_t i = 0; i < reference.size(); ++i) {
        const double d = std::abs(result(i) - reference[i]);
        if (std::isnan(d)) return std::numeric_limits<double>::quiet_NaN();
        difference = std::max(difference, d);
        largest = std::max(largest, std::abs(reference[i]));
    }
    return largest > 0.0 ? difference / largest : difference;
}

void Report(benchmark::State& state, double points, double maxRelativeDifference, int threads)
{
    state.counters["thread_count"] = threads;
    state.counters["Mflop"] =
        benchmark::Counter(5.0 * points * std::log2(points) / 1e6, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["max_rel_diff"] = maxRelativeDifference;
    if (!(maxRelativeDifference <= cAgreementTolerance)) state.SkipWithError("result differs from FFTW's");
}

// Runs one benchmark body; an exception (a refused length, an arithmetic
// error) marks the benchmark as failed instead of ending the program.
template <typename Body>
void Guarded(benchmark::State& state, Body body)
{
    try {
        body();
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
    }
}

// The engine's thread count is a setting of the engine (SetFFTThreadCount,
// all hardware threads by default). Each engine benchmark sets the count it
// measures for its duration, outside the timed loop.
class EngineThreads {
public:
    explicit EngineThreads(int threads) : previous_(FFTThreadCount()) { SetFFTThreadCount(threads); }
    ~EngineThreads() { SetFFTThreadCount(previous_); }
    EngineThreads(const EngineThreads&) = delete;
    EngineThreads& operator=(const EngineThreads&) = delete;

    // The count in effect (the engine caps it at the hardware threads).
    int Count() const { return FFTThreadCount(); }

private:
    int previous_;
};

// ---------------------------------------------------------------------------
// 1-D forward transforms, out of place, one thread

void Engine1D(benchmark::State& state, std::int32_t n, TTwiddles twiddles)
{
    Guarded(state, [&] {
        const Input& input = GetInput(1, n);
        const EngineThreads threads(1);
        static std::map<std::int32_t, std::vector<TComplex>> outputs;
        std::vector<TComplex>& out = outputs[n];
        out.assign(static_cast<std::size_t>(n), TComplex{0.0, 0.0});
        ForwardFFT(input.values.data(), out.data(), n, twiddles);  // the plan, untimed
        for (auto _ : state) {
            ForwardFFT(input.values.data(), out.data(), n, twiddles);
            benchmark::DoNotOptimize(out.data());
            benchmark::ClobberMemory();
        }
        Report(state, n,
               MaxRelativeDifference(input.reference, [&](std::size_t i) { return Complex(out[i].Re, out[i].Im); }),
               threads.Count());
    });
}

struct Fftw1D {
    FftwArray in, out;
    FftwPlan plan;
};

void Fftw1DForward(benchmark::State& state, std::int32_t n)
{
    Guarded(state, [&] {
        const Input& input = GetInput(1, n);
        static std::map<std::int32_t, std::unique_ptr<Fftw1D>> cache;
        auto& slot = cache[n];
        if (!slot) {
            slot = std::make_unique<Fftw1D>();
            slot->in = AllocateFftw(static_cast<std::size_t>(n));
            slot->out = AllocateFftw(static_cast<std::size_t>(n));
            fftw_plan_with_nthreads(1);
            // FFTW_MEASURE overwrites both arrays while planning: input after.
            slot->plan = CheckedPlan(fftw_plan_dft_1d(n, slot->in.get(), slot->out.get(), FFTW_FORWARD, FFTW_MEASURE));
            CopyToFftw(input.values, slot->in.get());
        }
        Fftw1D& f = *slot;
        for (auto _ : state) {
            fftw_execute(f.plan.get());
            benchmark::DoNotOptimize(f.out.get());
            benchmark::ClobberMemory();
        }
        Report(state, n,
               MaxRelativeDifference(input.reference,
                                     [&](std::size_t i) { return Complex(f.out[i][0], f.out[i][1]); }),
               1);
    });
}

struct Kiss1D {
    explicit Kiss1D(std::size_t n) : fft(n, false), in(n), out(n) {}
    kissfft<double> fft;
    std::vector<Complex> in, out;
};

void Kiss1DForward(benchmark::State& state, std::int32_t n)
{
    Guarded(state, [&] {
        const Input& input = GetInput(1, n);
        static std::map<std::int32_t, std::unique_ptr<Kiss1D>> cache;
        auto& slot = cache[n];
        if (!slot) {
            slot = std::make_unique<Kiss1D>(static_cast<std::size_t>(n));
            for (std::size_t i = 0; i < input.values.size(); ++i)
                slot->in[i] = Complex(input.values[i].Re, input.values[i].Im);
        }
        Kiss1D& k = *slot;
        for (auto _ : state) {
            k.fft.transform(k.in.data(), k.out.data());
            benchmark::DoNotOptimize(k.out.data());
            benchmark::ClobberMemory();
        }
        Report(state, n, MaxRelativeDifference(input.reference, [&](std::size_t i) { return k.out[i]; }), 1);
    });
}

// ---------------------------------------------------------------------------
// 2-D forward transforms, in place (as FFT2D is). Each timed transform starts
// from the input again: the copy back is done with the timer paused.

void Engine2D(benchmark::State& state, std::int32_t n, std::int32_t threadCount)
{
    Guarded(state, [&] {
        const Input& input = GetInput(n, n);
        const EngineThreads threads(threadCount);
        const std::size_t rowLength = static_cast<std::size_t>(n);
        static std::map<std::int32_t, TComplex2DArray> matrices;
        TComplex2DArray& m = matrices[n];
        m.assign(rowLength, TComplexArray(rowLength, TComplex{0.0, 0.0}));
        auto restore = [&] {
            for (std::size_t i = 0; i < rowLength; ++i)
                std::copy_n(input.values.begin() + static_cast<std::ptrdiff_t>(i * rowLength), rowLength,
                            m[i].begin());
        };
        restore();
        FFT2D(cForward, n, m);  // the plan, untimed
        for (auto _ : state) {
            state.PauseTiming();
            restore();
            state.ResumeTiming();
            FFT2D(cForward, n, m);
            benchmark::DoNotOptimize(m.data());
            benchmark::ClobberMemory();
        }
        Report(state, static_cast<double>(n) * n,
               MaxRelativeDifference(input.reference,
                                     [&](std::size_t i) {
                                         const TComplex& v = m[i / rowLength][i % rowLength];
                                         return Complex(v.Re, v.Im);
                                     }),
               threads.Count());
    });
}

struct Fftw2D {
    FftwArray data, input;
    FftwPlan plan;
};

void Fftw2DForward(benchmark::State& state, std::int32_t n, std::int32_t threads)
{
    Guarded(state, [&] {
        const Input& input = GetInput(n, n);
        const std::size_t count = static_cast<std::size_t>(n) * static_cast<std::size_t>(n);
        static std::map<std::pair<std::int32_t, std::int32_t>, std::unique_ptr<Fftw2D>> cache;
        auto& slot = cache[{n, threads}];
        if (!slot) {
            slot = std::make_unique<Fftw2D>();
            slot->data = AllocateFftw(count);
            slot->input = AllocateFftw(count);
            fftw_plan_with_nthreads(threads);
            slot->plan = CheckedPlan(fftw_plan_dft_2d(n, n, slot->data.get(), slot->data.get(), FFTW_FORWARD,
                                                      FFTW_MEASURE));
            fftw_plan_with_nthreads(1);
            CopyToFftw(input.values, slot->input.get());
        }
        Fftw2D& f = *slot;
        for (auto _ : state) {
            state.PauseTiming();
            std::memcpy(static_cast<void*>(f.data.get()), f.input.get(), count * sizeof(fftw_complex));
            state.ResumeTiming();
            fftw_execute(f.plan.get());
            benchmark::DoNotOptimize(f.data.get());
            benchmark::ClobberMemory();
        }
        Report(state, static_cast<double>(count),
               MaxRelativeDifference(input.reference,
                                     [&](std::size_t i) { return Complex(f.data[i][0], f.data[i][1]); }),
               threads);
    });
}

// ---------------------------------------------------------------------------
// Real-input forward transforms, out of place (FFTW's r2c keeps its input
// out of place), N/2 + 1 outputs per row.

struct RealInput {
    std::vector<double> values;      // the real parts of the complex input, row-major for 2-D
    std::vector<Complex> reference;  // FFTW's r2c of values: rows of n/2 + 1
};

const RealInput& GetRealInput(std::int32_t rows, std::int32_t length)
{
    static std::map<std::pair<std::int32_t, std::int32_t>, std::unique_ptr<RealInput>> cache;
    auto& slot = cache[{rows, length}];
    if (!slot) {
        slot = std::make_unique<RealInput>();
        const std::size_t count = static_cast<std::size_t>(rows) * static_cast<std::size_t>(length);
        const std::size_t halfCount = static_cast<std::size_t>(rows) * static_cast<std::size_t>(length / 2 + 1);
        const std::vector<TComplex> c = MakeInput(count, 0x2EA10000ull + count);
        slot->values.resize(count);
        for (std::size_t i = 0; i < count; ++i) slot->values[i] = c[i].Re;
        std::vector<double> in = slot->values;
        FftwArray out = AllocateFftw(halfCount);
        fftw_plan_with_nthreads(1);
        FftwPlan plan =
            CheckedPlan(rows == 1 ? fftw_plan_dft_r2c_1d(length, in.data(), out.get(), FFTW_ESTIMATE)
                                  : fftw_plan_dft_r2c_2d(rows, length, in.data(), out.get(), FFTW_ESTIMATE));
        fftw_execute(plan.get());
        slot->reference.resize(halfCount);
        for (std::size_t i = 0; i < halfCount; ++i) slot->reference[i] = Complex(out[i][0], out[i][1]);
    }
    return *slot;
}

void EngineReal(benchmark::State& state, std::int32_t rows, std::int32_t n, std::int32_t threadCount)
{
    Guarded(state, [&] {
        const RealInput& input = GetRealInput(rows, n);
        const EngineThreads threads(threadCount);
        std::vector<TComplex> out(input.reference.size(), TComplex{0.0, 0.0});
        const auto plan = CachedFFTPlan(n);
        auto transform = [&] {
            if (rows == 1)
                plan->RealForward(input.values.data(), out.data());
            else
                plan->RealForward2D(input.values.data(), out.data());
        };
        transform();  // the real tables and the scratch, untimed
        for (auto _ : state) {
            transform();
            benchmark::DoNotOptimize(out.data());
            benchmark::ClobberMemory();
        }
        Report(state, static_cast<double>(rows) * n,
               MaxRelativeDifference(input.reference, [&](std::size_t i) { return Complex(out[i].Re, out[i].Im); }),
               threads.Count());
    });
}

struct FftwReal {
    std::vector<double> in;
    FftwArray out;
    FftwPlan plan;
};

void FftwRealForward(benchmark::State& state, std::int32_t rows, std::int32_t n, std::int32_t threads)
{
    Guarded(state, [&] {
        const RealInput& input = GetRealInput(rows, n);
        static std::map<std::tuple<std::int32_t, std::int32_t, std::int32_t>, std::unique_ptr<FftwReal>> cache;
        auto& slot = cache[{rows, n, threads}];
        if (!slot) {
            slot = std::make_unique<FftwReal>();
            slot->in.assign(input.values.size(), 0.0);
            slot->out = AllocateFftw(input.reference.size());
            fftw_plan_with_nthreads(threads);
            // FFTW_MEASURE overwrites both arrays while planning: input after.
            double* in = slot->in.data();
            fftw_complex* out = slot->out.get();
            slot->plan = CheckedPlan(rows == 1 ? fftw_plan_dft_r2c_1d(n, in, out, FFTW_MEASURE)
                                               : fftw_plan_dft_r2c_2d(rows, n, in, out, FFTW_MEASURE));
            fftw_plan_with_nthreads(1);
            slot->in = input.values;
        }
        FftwReal& f = *slot;
        for (auto _ : state) {
            fftw_execute(f.plan.get());
            benchmark::DoNotOptimize(f.out.get());
            benchmark::ClobberMemory();
        }
        Report(state, static_cast<double>(rows) * n,
               MaxRelativeDifference(input.reference,
                                     [&](std::size_t i) { return Complex(f.out[i][0], f.out[i][1]); }),
               threads);
    });
}

// ---------------------------------------------------------------------------
// Registration and options

// Times are real (wall-clock) times; the CPU time is that of the whole
// process, threads included.
void Configure(benchmark::internal::Benchmark* b, double points, const Options& options)
{
    b->Unit(benchmark::kMicrosecond)->UseRealTime()->MeasureProcessCPUTime();
    if (points >= cLargePoints) b->Repetitions(options.largeRepetitions)->MinTime(options.largeMinTime);
}

// Joins the parts of a benchmark name (appending, which also avoids GCC 12's
// false -Wrestrict warning on "literal" + std::string temporaries).
template <typename... Parts>
std::string Name(const Parts&... parts)
{
    std::string name;
    (name.append(parts), ...);
    return name;
}

void RegisterAll(const Options& options)
{
    for (const std::int32_t n : c1DLengths) {
        const std::string size = std::to_string(n);
        Configure(benchmark::RegisterBenchmark(Name("fft1d/engine/", size).c_str(), Engine1D, n,
                                               TTwiddles::Chained),
                  n, options);
        Configure(benchmark::RegisterBenchmark(Name("fft1d/accurate/", size).c_str(), Engine1D, n,
                                               TTwiddles::CorrectlyRounded),
                  n, options);
        Configure(benchmark::RegisterBenchmark(Name("fft1d/fftw/", size).c_str(), Fftw1DForward, n), n, options);
        Configure(benchmark::RegisterBenchmark(Name("fft1d/kissfft/", size).c_str(), Kiss1DForward, n), n, options);
    }
    for (const std::int32_t n : c2DSizes) {
        const double points = static_cast<double>(n) * n;
        const std::string side = std::to_string(n);
        for (const std::int32_t t : c2DThreadCounts) {
            const std::string suffix = Name("/", side, "x", side, "/threads:", std::to_string(t));
            Configure(benchmark::RegisterBenchmark(Name("fft2d/engine", suffix).c_str(), Engine2D, n, t), points,
                      options);
            Configure(benchmark::RegisterBenchmark(Name("fft2d/fftw", suffix).c_str(), Fftw2DForward, n, t), points,
                      options);
        }
    }
}

void RegisterReal(const Options& options)
{
    for (const std::int32_t n : cReal1DLengths) {
        const std::string size = std::to_string(n);
        Configure(benchmark::RegisterBenchmark(Name("rfft1d/engine/", size).c_str(), EngineReal, 1, n, 1), n,
                  options);
        Configure(benchmark::RegisterBenchmark(Name("rfft1d/fftw/", size).c_str(), FftwRealForward, 1, n, 1), n,
                  options);
    }
    for (const std::int32_t n : cReal2DSizes) {
        const double points = static_cast<double>(n) * n;
        const std::string side = std::to_string(n);
        for (const std::int32_t t : c2DThreadCounts) {
            const std::string suffix = Name("/", side, "x", side, "/threads:", std::to_string(t));
            Configure(benchmark::RegisterBenchmark(Name("rfft2d/engine", suffix).c_str(), EngineReal, n, n, t),
                      points, options);
            Configure(benchmark::RegisterBenchmark(Name("rfft2d/fftw", suffix).c_str(), FftwRealForward, n, n, t),
                      points, options);
        }
    }
}

// Takes --name=value for our own options out of argv; false on a bad value.
bool ParseOwnOptions(int& argc, char** argv, Options& options)
{
    int kept = 1;
    bool ok = true;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg(argv[i]);
        auto value = [&](std::string_view prefix) -> const char* {
            return arg.starts_with(prefix) ? argv[i] + prefix.size() : nullptr;
        };
        char* end = nullptr;
        if (const char* v = value("--large_repetitions=")) {
            const long r = std::strtol(v, &end, 10);
            ok = ok && *end == '\0' && r >= 1 && r <= 1000;
            options.largeRepetitions = static_cast<int>(r);
        } else if (const char* s = value("--large_min_time=")) {
            const double t = std::strtod(s, &end);
            ok = ok && *end == '\0' && t > 0.0;
            options.largeMinTime = t;
        } else {
            argv[kept++] = argv[i];
        }
    }
    argc = kept;
    return ok;
}

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    Options options;
    if (!ParseOwnOptions(argc, argv, options)) {
        std::fprintf(stderr, "fft_bench: bad value for --large_repetitions or --large_min_time\n");
        return 1;
    }
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    if (fftw_init_threads() == 0) {
        std::fprintf(stderr, "fft_bench: FFTW's threads could not be initialised\n");
        return 1;
    }
    RegisterAll(options);
    RegisterReal(options);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
