/*
 * Holds the process-wide thread count and the table of vector executors in two atomics, and
 * answers what a starting transform asks of them. The executor table is resolved lazily: the first
 * ChosenExecutors call picks the best path unless SetFFTVectorPath has already stored one. Later
 * calls cost a single load.
 */
#include "engine/NoFloatContraction.h"  // first: no fused multiply-add below

#include "engine/FFTSettings.h"

#include <algorithm>
#include <atomic>

#include "engine/detail/PlanExecutor.h"
#include "engine/detail/ThreadPool.h"
#include "engine/detail/Workspace.h"

namespace fftkep {

using namespace fft_detail;

namespace {

std::atomic<int> gThreads{0};  // 0: all hardware threads

bool Supported(TVectorPath path)
{
#if defined(__x86_64__) || defined(__i386__)
    static const bool hasAvx2 = __builtin_cpu_supports("avx2");
    // Both features are required; a processor with only the first falls back to a narrower path.
    static const bool hasAvx512 = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512vl");
    if (path == TVectorPath::Avx2) return hasAvx2;
    if (path == TVectorPath::Avx512) return hasAvx512;
#else
    if (path == TVectorPath::Avx2 || path == TVectorPath::Avx512) return false;
#endif
    // Best and Portable need no special instructions, so they are accepted on every processor.
    return true;
}

// An explicit path is not tested here, so callers check Supported first. The tables are static, so
// a transform can keep using its table after the setting changes.
const Executors* ExecutorsOf(TVectorPath path)
{
    static constexpr Executors kPortable{portable::Execute1D, portable::Execute2D, portable::ExecuteReal2D,
                                         portable::ExecuteRealInverse2D, portable::RealSplit, portable::RealJoin,
 portable::RealForwardSquare,
                                         kLanes};
#if defined(__x86_64__) || defined(__i386__)  // the other executors exist only there
    static constexpr Executors kAvx2{avx2::Execute1D, avx2::Execute2D, avx2::ExecuteReal2D,
                                     avx2::ExecuteRealInverse2D, avx2::RealSplit, avx2::RealJoin,
 avx2::RealForwardSquare,
                                     kLanes};
    // The lane count travels with the functions because callers size their buffers by it; the two
    // must come from one table.
    static constexpr Executors kAvx512{avx512::Execute1D, avx512::Execute2D, avx512::ExecuteReal2D,
                                       avx512::ExecuteRealInverse2D, avx512::RealSplit, avx512::RealJoin,
 avx512::RealForwardSquare,
                                       kMaxLanes};
    if (path == TVectorPath::Best)
        path = Supported(TVectorPath::Avx512) ? TVectorPath::Avx512
               : Supported(TVectorPath::Avx2) ? TVectorPath::Avx2
                                              : TVectorPath::Portable;
    if (path == TVectorPath::Avx512) return &kAvx512;
    if (path == TVectorPath::Avx2) return &kAvx2;
#else
    (void)path;
#endif
    return &kPortable;
}

// Resolved once, not on every call: the processor test behind Best costs
// more than a small transform's bookkeeping should.
std::atomic<const Executors*> gExecutors{nullptr};

}  // namespace

const Executors& fft_detail::ChosenExecutors()
{
    const Executors* e = gExecutors.load(std::memory_order_acquire);
    if (!e) {
        const Executors* best = ExecutorsOf(TVectorPath::Best);
        // A concurrent SetFFTVectorPath wins over the default.
        gExecutors.compare_exchange_strong(e, best, std::memory_order_acq_rel);
        // Reloaded because the exchange may have lost to another thread. Nothing stores null, so
        // the result is non-null either way.
        e = gExecutors.load(std::memory_order_acquire);
    }
    return *e;
}

bool SetFFTVectorPath(TVectorPath path)
{
    // Tested before the store, so a refused path leaves the current one in force.
    if (!Supported(path)) return false;
    gExecutors.store(ExecutorsOf(path), std::memory_order_release);
    return true;
}

void SetFFTThreadCount(int threads)
{
    // A request of 0 becomes 1 and does not restore the default; with 8 hardware threads, 64
    // becomes 8.
    gThreads.store(std::clamp(threads, 1, HardwareThreads()));
}

int FFTThreadCount()
{
    // Read once, so the value tested is the value returned even if another thread changes the
    // setting.
    const int t = gThreads.load();
    return t > 0 ? t : HardwareThreads();
}

std::size_t FFTScratchBytes()
{
    return ThisThreadScratch().Bytes();
}

}  // namespace fftkep
