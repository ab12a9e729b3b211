#include "engine/NoFloatContraction.h"  // first: no fused multiply-add below

#include "engine/detail/PlanTables.h"

#include <memory>
#include <utility>

#include "engine/FFTs.h"
#include "engine/detail/Factorization.h"
#include "engine/detail/Radices.h"
#include "engine/detail/Twiddles.h"

namespace fftkep::fft_detail {

namespace {

// Runs of lane passes up to 512 points: their lane buffer (16 bytes per
// point and lane, 64 KiB at eight lanes) stays in the first cache levels.
// Measured against 4096 and 1024, 512 was faster from 1536 to 2^20 points
// (15625: 1.8 times, 65536: 1.6 times) but for 100000 (10%).
constexpr std::int32_t kMaxLaneRun = 512;

void StoreTwiddle(TPlanPass& p, std::int32_t k, std::int32_t d, const TComplex& w)
{
    p.twiddles[TwiddleIndex(k, d, p.radix)] = w.Re;
    p.twiddles[TwiddleIndex(k, d, p.radix) + kMaxLanes] = w.Im;
}

// Twiddle lists of every data number, by the chained products of a pass.
void FillTwiddles(TPlanPass& p)
{
    if (p.sofar <= 1) return;
    TTwiddleChain chain(p.sofar, p.radix);
    p.twiddles.assign(TwiddleIndex(0, p.sofar - 1 + kMaxLanes, p.radix), 0.0);
    TComplex list[cMaxPrimeFactor];
    for (std::int32_t d = 0; d < p.sofar; ++d) {
        chain.Next(list);
        for (std::int32_t k = 0; k < p.radix; ++k) StoreTwiddle(p, k, d, list[k]);
    }
}

// The accurate flavour's: twiddle k of data number d is exp(-2*pi*i*d*k/L)
// with L = sofar * radix, a divisor of n: the n-th root d*k*(n/L).
void FillAccurateTwiddles(TPlanPass& p, const TRootsOfUnity& roots, std::int32_t n)
{
    if (p.sofar <= 1) return;
    const std::int64_t step = n / (static_cast<std::int64_t>(p.sofar) * p.radix);
    p.twiddles.assign(TwiddleIndex(0, p.sofar - 1 + kMaxLanes, p.radix), 0.0);
    for (std::int32_t d = 0; d < p.sofar; ++d)
        for (std::int32_t k = 0; k < p.radix; ++k) StoreTwiddle(p, k, d, roots.Root(std::int64_t(d) * k * step));
}

}  // namespace

TPlanTables::TPlanTables(std::int32_t length, TTwiddles twiddles)
    : TPlanTables(length, twiddles, BuildRadixTables(length))  // raises for a refused length
{
}

TPlanTables::TPlanTables(std::int32_t length, TTwiddles twiddles, const TFactorTables& t) : n(length)
{
    const bool accurate = twiddles == TTwiddles::CorrectlyRounded;
    std::unique_ptr<const TRootsOfUnity> nthRoots;
    if (accurate) nthRoots = std::make_unique<const TRootsOfUnity>(n);
    for (std::int32_t i = 1; i <= t.count; ++i) {
        TPlanPass p;
        p.radix = t.actualRadix[i];
        p.sofar = t.sofarRadix[i];
        p.remain = t.remainRadix[i];
        if (accurate)
            FillAccurateTwiddles(p, *nthRoots, n);
        else
            FillTwiddles(p);
        if (!IsDedicatedRadix(p.radix)) {
            p.roots.resize(static_cast<std::size_t>(p.radix) + 1);
            if (accurate)
                for (std::int32_t m = 0; m < p.radix; ++m) p.roots[m] = nthRoots->Root(std::int64_t(m) * (n / p.radix));
            else
                PrepareRootTable(p.radix, p.roots.data());
        }
        const std::int64_t run = static_cast<std::int64_t>(p.sofar) * p.radix;
        // The first pass runs in lanes whatever its radix: an odd prime's
        // butterfly is far cheaper on whole transforms side by side, with
        // each root shared by the lanes, than one group at a time.
        if ((run <= kMaxLaneRun || i == 1) && n / run >= kLanes) lanePasses = i;
        passes.push_back(std::move(p));
    }
    permutation.resize(static_cast<std::size_t>(n));
    inversePermutation.resize(static_cast<std::size_t>(n));
    ForEachDigitReversed(n, t, [this](std::int32_t j, std::int32_t k) {
        permutation[j] = k;
        inversePermutation[k] = j;
    });
    if (lanePasses > 0) {
        const std::int32_t run = passes[lanePasses - 1].sofar * passes[lanePasses - 1].radix;
        runByStart.resize(static_cast<std::size_t>(n / run));
        for (std::int32_t q = 0; q < n / run; ++q) runByStart[permutation[static_cast<std::size_t>(q) * run]] = q;
    }
    for (const auto& p : passes)
        views.push_back({p.radix, p.sofar, p.remain, p.twiddles.data(), p.roots.data(), accurate});
}

std::size_t TPlanTables::Bytes() const
{
    std::size_t bytes = passes.capacity() * sizeof(TPlanPass) +
                        (permutation.capacity() + inversePermutation.capacity()) * sizeof(std::int32_t) +
                        runByStart.capacity() * sizeof(std::int32_t) + views.capacity() * sizeof(PassView);
    for (const auto& p : passes) bytes += p.twiddles.capacity() * sizeof(double) + p.roots.capacity() * sizeof(TComplex);
    return bytes;
}

}  // namespace fftkep::fft_detail
