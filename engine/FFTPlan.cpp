/*
 * Carries out a plan's complex transforms in one and two dimensions. The public calls reduce to
 * Execute or ExecuteRows plus a direction flag; 2-D matrices first become row pointers. Both paths
 * size the calling thread's scratch for the chosen executors' lanes, then pass it to the executor
 * with a view of the plan's constant tables. A guard opened before the arithmetic checks the flags
 * afterwards, including those brought back from other threads.
 */
#include "engine/NoFloatContraction.h"  // first: no fused multiply-add below

#include "engine/FFTPlan.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "engine/FFTs.h"
#include "engine/detail/FloatFlagGuard.h"
#include "engine/detail/PlanTables.h"
#include "engine/detail/RealTables.h"
#include "engine/detail/Workspace.h"

namespace fftkep {

using namespace fft_detail;

namespace {

constexpr std::int64_t kThreaded1D = 1 << 15;  // below this, a second thread costs more than it saves
constexpr std::int64_t kThreaded2D = 1 << 18;  // elements of a matrix: 256 x 256 is faster on one core here

// Runs inside the constructor's initializer list, so a bad argument throws before any table is
// built.
std::unique_ptr<const TPlanTables> MakeTables(std::int32_t n, TTwiddles twiddles)
{
    if (n < 1) throw std::invalid_argument("FFT plan length must be at least 1");
    if (twiddles != TTwiddles::Chained && twiddles != TTwiddles::CorrectlyRounded)
        throw std::invalid_argument("unknown kind of FFT twiddles");
    return std::make_unique<const TPlanTables>(n, twiddles);
}

}  // namespace

// bytes_ is computed from tables_, so tables_ must stay declared before bytes_ in the class.
TFFTPlan::TFFTPlan(std::int32_t n, TTwiddles twiddles)
    : n_(n), twiddles_(twiddles), tables_(MakeTables(n, twiddles)), bytes_(sizeof *this + sizeof(TPlanTables) + tables_->Bytes())
{
}

// Takes ownership of the tables, which must be non-null and made for the same n and twiddles;
// nothing here checks that.
TFFTPlan::TFFTPlan(std::int32_t n, TTwiddles twiddles, std::unique_ptr<const TPlanTables> tables)
    : n_(n), twiddles_(twiddles), tables_(std::move(tables)), bytes_(sizeof *this + sizeof(TPlanTables) + tables_->Bytes())
{
}

// Defined here because the header only forward-declares the table types, and unique_ptr needs them
// complete to delete them.
TFFTPlan::~TFFTPlan() = default;

void TFFTPlan::Forward(const TComplex* X, TComplex* Y) const
{
    Execute(X, Y, false);
}

void TFFTPlan::Inverse(const TComplex* X, TComplex* Y) const
{
    Execute(X, Y, true);
}

void TFFTPlan::Forward2DRows(TComplex* const* rows) const
{
    ExecuteRows(rows, false);
}

void TFFTPlan::Inverse2DRows(TComplex* const* rows) const
{
    ExecuteRows(rows, true);
}

void TFFTPlan::Forward2D(TComplex* matrix) const
{
    ExecuteRows(RowsOf(matrix), false);
}

void TFFTPlan::Inverse2D(TComplex* matrix) const
{
    ExecuteRows(RowsOf(matrix), true);
}

void TFFTPlan::Execute(const TComplex* X, TComplex* Y, bool inverse) const
{
    FloatFlagGuard flags;
    // Floating-point flags belong to a thread, so those raised on workers come back as a value and
    // are handed to the guard.
    const int raised = Run(X, Y, inverse);
    flags.Check(raised);
}

int TFFTPlan::Run(const TComplex* X, TComplex* Y, bool inverse) const
{
    const TPlanTables& t = *tables_;
    const Executors& exec = ChosenExecutors();  // once: the buffers are sized for its lanes
    if (t.passes.size() == 1) {  // one butterfly in registers: no scratch, no threads
        const PlanView view = t.View(1);
        static constexpr Workspace kNoScratch{};
        return exec.one(view, X, Y, inverse, kNoScratch);
    }
    const int threads = n_ >= kThreaded1D ? std::min(FFTThreadCount(), kMaxWorkers) : 1;
    // Points covered by one block after the last lane pass: sofar 16 and radix 4 give 64, so 4
    // lanes need 2 * 4 * 64 = 512 doubles plus the skew.
    const std::size_t run =
        t.lanePasses > 0 ? static_cast<std::size_t>(t.passes[t.lanePasses - 1].sofar) * t.passes[t.lanePasses - 1].radix
                         : 0;
    ThreadScratch& w = ThisThreadScratch();
    // Destroyed on return, hence only after the executor has finished with the buffers.
    const ScratchTrim trim(w);
    const std::size_t laneDoubles = run > 0 ? 2 * exec.lanes * run + kLaneSkew : 0;
    const Workspace ws = w.Prepare(static_cast<std::size_t>(n_), laneDoubles, threads);
    const PlanView view = t.View(threads);
    return exec.one(view, X, Y, inverse, ws);
}

int TFFTPlan::ThreadsFor2D() const
{
    // Widened before multiplying, since n = 65536 would overflow 32 bits. The threshold is met at
    // n = 512 (262144 elements) but not at 511.
    const std::int64_t elements = static_cast<std::int64_t>(n_) * n_;
    return elements >= kThreaded2D ? std::min(FFTThreadCount(), kMaxWorkers) : 1;
}

TComplex* const* TFFTPlan::RowsOf(TComplex* matrix) const
{
    std::vector<TComplex*>& rows = ThisThreadScratch().rows;
    // The pointers live in the thread's scratch and hold until its next 2-D call refills them.
    rows.resize(static_cast<std::size_t>(n_));
    for (std::int32_t i = 0; i < n_; ++i) rows[i] = matrix + static_cast<std::size_t>(i) * n_;
    return rows.data();
}

void TFFTPlan::ExecuteRows(TComplex* const* rows, bool inverse) const
{
    const int threads = ThreadsFor2D();
    const Executors& exec = ChosenExecutors();
    // The matrix is transformed inside its own rows: lane buffers are all the scratch.
    const Workspace ws = ThisThreadScratch().PrepareLanes(2 * static_cast<std::size_t>(exec.lanes) * n_ + kLaneSkew, threads);
    const PlanView view = tables_->View2D(threads);
    FloatFlagGuard flags;
    const int raised = exec.two(view, rows, inverse, ws);
    flags.Check(raised);
}

}  // namespace fftkep
