#include "engine/NoFloatContraction.h"  // first: no fused multiply-add below

// The real transforms of a plan. An even length N goes through the complex
// transform of N/2 points, z[j] = x[2j] + i x[2j+1], whose spectrum Z gives
//   Y[k] = (Z[k] + conj Z[M-k]) / 2 - i/2 * w^k * (Z[k] - conj Z[M-k]),
// M = N/2, w = exp(-2*pi*i/N), indices mod M; the inverse undoes each step.
// An odd length goes through the complex transform of N points. The 2-D
// forms put two real rows into one complex row
// (engine/detail/PlanExecutor.inc). Every value is computed by the same scalar
// operations on every path.

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "engine/FFTPlan.h"
#include "engine/FFTSettings.h"
#include "engine/detail/FloatFlagGuard.h"
#include "engine/detail/PlanTables.h"
#include "engine/detail/RealTables.h"
#include "engine/detail/RoundedTrig.h"
#include "engine/detail/Workspace.h"

namespace fftkep {

using namespace fft_detail;

namespace {

// The lengths R * R whose forward transform runs in registers, without the
// half plan, whose fixed costs are most of a small transform's time.
constexpr bool InRegisters(std::int32_t n) { return n == 64 || n == 256; }
constexpr std::int32_t SideOf(std::int32_t n) { return n == 64 ? 8 : 16; }

// Complex scratch of the calling thread for the odd lengths and the inverse
// 2-D transform's copy; freed after a call when large, as the engine's own.
struct RealScratch {
    std::unique_ptr<TComplex[]> values;  // not zeroed: every call writes what it reads
    std::size_t capacity = 0;
    TComplex* Reserve(std::size_t count)
    {
        if (count > capacity) {
            values.reset();
            values.reset(new TComplex[count]);
            capacity = count;
        }
        return values.get();
    }
};

RealScratch& ThisThreadRealScratch()
{
    thread_local RealScratch s;
    return s;
}

class RealScratchTrim {
public:
    RealScratchTrim() = default;
    RealScratchTrim(const RealScratchTrim&) = delete;
    RealScratchTrim& operator=(const RealScratchTrim&) = delete;
    ~RealScratchTrim()
    {
        RealScratch& s = ThisThreadRealScratch();
        if (s.capacity * sizeof(TComplex) > kKeptScratchBytes) {
            s.values.reset();
            s.capacity = 0;
        }
    }
};

}  // namespace

const TRealTables& TFFTPlan::RealTables() const
{
    std::call_once(realOnce_, [this] {
        auto t = std::make_unique<TRealTables>();
        if (n_ % 2 == 0) {
            const std::int32_t m = n_ / 2;
            // The accurate twiddles: as fast, and the real transform's bits are its
            // own anyway; so is the order of its radices.
            std::int32_t factors[cMaxFactorCount];
            const std::int32_t count = SplitRealHalf(m, factors);
            auto tables = std::make_unique<const TPlanTables>(m, TTwiddles::CorrectlyRounded,
                                                              RadixTablesOf(factors, count));
            t->half.reset(new TFFTPlan(m, TTwiddles::CorrectlyRounded, std::move(tables)));
            std::vector<double> c(static_cast<std::size_t>(m) + 1), s(static_cast<std::size_t>(m) + 1);
            RoundedCosSinOfTurns(n_, m + 1, c.data(), s.data());
            t->wr = std::move(c);
            t->wi.resize(s.size());
            for (std::size_t k = 0; k < s.size(); ++k) t->wi[k] = -s[k];
            if (InRegisters(n_)) {
                // w^(n2 k1) for k1 = 1 .. R-1: R real parts, then R imaginary
                // ones; w^j for j >= m is -w^(j - m), exactly.
                const std::int32_t r = SideOf(n_);
                for (std::int32_t k1 = 1; k1 < r; ++k1) {
                    for (int part = 0; part < 2; ++part) {
                        const std::vector<double>& w = part == 0 ? t->wr : t->wi;
                        for (std::int32_t n2 = 0; n2 < r; ++n2) {
                            const std::int32_t j = n2 * k1;
                            t->squareTwiddles.push_back(j < m ? w[j] : -w[j - m]);
                        }
                    }
                }
            }
        }
        real_ = std::move(t);
    });
    return *real_;
}

void TFFTPlan::RealForward(const double* x, TComplex* Y) const
{
    const TRealTables& t = RealTables();
    FloatFlagGuard flags;
    int raised = 0;
    if (n_ % 2 != 0) {
        const RealScratchTrim trim;
        TComplex* z = ThisThreadRealScratch().Reserve(static_cast<std::size_t>(n_));
        for (std::int32_t j = 0; j < n_; ++j) z[j] = TComplex{x[j], 0.0};
        raised = Run(z, z, false);
        std::copy(z, z + n_ / 2 + 1, Y);
        flags.Check(raised);
        return;
    }
    if (InRegisters(n_)) {
        ChosenExecutors().realForwardSquare(x, Y, t.squareTwiddles.data(), n_);
        flags.Check();
        return;
    }
    const std::int32_t m = n_ / 2;
    // x's pairs are the complex values z; Z lands in Y[0..M-1].
    raised = t.half->Run(reinterpret_cast<const TComplex*>(x), Y, false);
    const TComplex z0 = Y[0];
    Y[0] = TComplex{z0.Re + z0.Im, 0.0};
    Y[m] = TComplex{z0.Re - z0.Im, 0.0};
    // Y[k] and Y[M-k] both come from Z[k] and Z[M-k]: done in pairs, in place.
    ChosenExecutors().realSplit(Y, t.wr.data(), t.wi.data(), m);
    flags.Check(raised);
}

void TFFTPlan::RealInverse(const TComplex* Y, double* x) const
{
    const TRealTables& t = RealTables();
    FloatFlagGuard flags;
    int raised = 0;
    if (n_ % 2 != 0) {
        const RealScratchTrim trim;
        TComplex* z = ThisThreadRealScratch().Reserve(static_cast<std::size_t>(n_));
        z[0] = TComplex{Y[0].Re, 0.0};
        for (std::int32_t k = 1; 2 * k < n_; ++k) {
            z[k] = Y[k];
            z[n_ - k] = TComplex{Y[k].Re, -Y[k].Im};
        }
        raised = Run(z, z, true);
        for (std::int32_t j = 0; j < n_; ++j) x[j] = z[j].Re;
        flags.Check(raised);
        return;
    }
    const std::int32_t m = n_ / 2;
    // Z[k] = E[k] + i O[k], E[k] = (Y[k] + conj Y[M-k]) / 2,
    // O[k] = (Y[k] - conj Y[M-k]) * conj(w^k) / 2, written as x's pairs.
    auto* z = reinterpret_cast<TComplex*>(x);
    const double y0 = Y[0].Re, ym = Y[m].Re;
    z[0] = TComplex{(y0 + ym) * 0.5, (y0 - ym) * 0.5};
    ChosenExecutors().realJoin(Y, z, t.wr.data(), t.wi.data(), m);
    raised = t.half->Run(z, z, true);
    flags.Check(raised);
}

namespace {

// Runs a real 2-D executor on the n rows of n/2 + 1 values at Y, with the
// calling thread's lane buffers and the engine's threads, under one guard.
template <class Execute>
void RunReal2D(std::int32_t n, int threads, const TPlanTables& tables, TComplex* Y, Execute execute)
{
    const std::size_t columns = static_cast<std::size_t>(n) / 2 + 1;
    const Executors& exec = ChosenExecutors();
    ThreadScratch& w = ThisThreadScratch();
    w.rows.resize(static_cast<std::size_t>(n));
    for (std::int32_t i = 0; i < n; ++i) w.rows[i] = Y + i * columns;
    const Workspace ws = w.PrepareLanes(2 * static_cast<std::size_t>(exec.lanes) * n + kLaneSkew, threads);
    const PlanView view = tables.View2D(threads);
    FloatFlagGuard flags;
    const int raised = execute(exec, view, w.rows.data(), ws);
    flags.Check(raised);
}

}  // namespace

void TFFTPlan::RealForward2D(const double* x, TComplex* Y) const
{
    RunReal2D(n_, ThreadsFor2D(), *tables_, Y,
              [x](const Executors& exec, const PlanView& view, TComplex* const* rows, const Workspace& ws) {
                  return exec.real2D(view, x, rows, ws);
              });
}

void TFFTPlan::RealInverse2D(const TComplex* Y, double* x) const
{
    const std::size_t count = static_cast<std::size_t>(n_) * (static_cast<std::size_t>(n_) / 2 + 1);
    const RealScratchTrim trim;
    TComplex* copy = ThisThreadRealScratch().Reserve(count);
    std::copy(Y, Y + count, copy);
    RealInverse2DOverwriting(copy, x);
}

void TFFTPlan::RealInverse2DOverwriting(TComplex* Y, double* x) const
{
    RunReal2D(n_, ThreadsFor2D(), *tables_, Y,
              [x](const Executors& exec, const PlanView& view, TComplex* const* rows, const Workspace& ws) {
                  return exec.realInverse2D(view, rows, x, ws);
              });
}

}  // namespace fftkep
