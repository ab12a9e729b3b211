#include "engine/detail/NoFloatContraction.h"  // first: no fused multiply-add below

#include "engine/FFTPlan.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <new>
#include <list>
#include <iterator>
#include <mutex>
#include <utility>

#include "engine/FFTs.h"
#include "engine/FloatFlagGuard.h"
#include "engine/PlanExecutor.h"
#include "engine/RoundedTrig.h"
#include "engine/ThreadPool.h"

#ifdef __linux__
#include <sys/mman.h>
#endif

using namespace plan_exec;

namespace {

constexpr std::int32_t kMaxLaneRun = 4096;        // a run of lane passes stays in the L2 cache
constexpr std::int64_t kThreaded1D = 1 << 15;     // below this, a second thread costs more than it saves
constexpr std::int64_t kThreaded2D = 1 << 18;     // elements of a matrix: 256 x 256 is faster on one core here
constexpr std::size_t kCachedPlans = 8;
// Plans the cache keeps, in bytes: all plans up to 2^21 points (about 46 MB
// for 2^21), so that the lengths a program alternates between stay planned,
// while one of 2^24 points (about 370 MB) is not kept: planning it again costs
// about one transform of it, and its caller can hold it.
constexpr std::size_t kDefaultPlanCacheBytes = std::size_t(64) << 20;
// Scratch up to this size stays with its thread for the next call: that of
// 1-D arrays of up to about 5 million points. A larger buffer is freed when its
// call returns, so one large call does not pin hundreds of MB.
constexpr std::size_t kKeptScratchBytes = std::size_t(80) << 20;

std::atomic<int> gThreads{0};  // 0: all hardware threads

bool IsDedicatedRadix(std::int32_t r)
{
    return r == 2 || r == 3 || r == 4 || r == 5 || r == 8 || r == 10;
}

// Twiddle lists of every data number, by the chained products of a pass.
void FillTwiddles(TPlanPass& p)
{
    if (p.sofar <= 1) return;
    double c, s;
    RoundedCosSin(TwoPiOver(p.sofar * p.radix), c, s);
    const TComplex step = MakeComplex(c, -s);
    TComplex current = MakeComplex(1.0, 0.0);
    p.twiddles.assign(TwiddleIndex(0, p.sofar - 1 + kLanes, p.radix), 0.0);
    TComplex list[cMaxPrimeFactor];
    for (std::int32_t d = 0; d < p.sofar; ++d) {
        list[0] = MakeComplex(1.0, 0.0);
        list[1] = current;
        for (std::int32_t k = 2; k < p.radix; ++k) list[k] = complex_ops::Mul(current, list[k - 1]);
        current = complex_ops::Mul(step, current);
        for (std::int32_t k = 0; k < p.radix; ++k) {
            p.twiddles[TwiddleIndex(k, d, p.radix)] = list[k].Re;
            p.twiddles[TwiddleIndex(k, d, p.radix) + kLanes] = list[k].Im;
        }
    }
}

// The source index of every output of the digit reversal, by the same counters.
std::vector<std::int32_t> DigitReversal(std::int32_t n, const TFactorTables& t)
{
    std::vector<std::int32_t> perm(static_cast<std::size_t>(n));
    std::int32_t digit[cMaxFactorCount + 2] = {};
    std::int32_t k = 0;
    for (std::int32_t j = 0; j < n - 1; ++j) {
        perm[j] = k;
        k += t.remainRadix[1];
        ++digit[1];
        for (std::int32_t i = 1; digit[i] >= t.actualRadix[i]; ++i) {
            digit[i] = 0;
            k = k - t.remainRadix[i - 1] + t.remainRadix[i + 1];
            ++digit[i + 1];
        }
    }
    perm[n - 1] = n - 1;
    return perm;
}

// Scratch of doubles that grows as calls need it. Large buffers ask for huge
// pages: the passes sweep them with long strides, and 4 KiB pages would thrash
// the TLB.
class ScratchBuffer {
public:
    ~ScratchBuffer() { std::free(data_); }
    std::size_t Bytes() const { return capacity_ * sizeof(double); }
    void Release()
    {
        std::free(data_);
        data_ = nullptr;
        capacity_ = 0;
    }
    double* Reserve(std::size_t count)
    {
        if (count <= capacity_) return data_;
        constexpr std::size_t kHugePage = std::size_t(2) << 20;
        const std::size_t bytes = (count * sizeof(double) + kHugePage - 1) / kHugePage * kHugePage;
        auto* fresh = static_cast<double*>(std::aligned_alloc(kHugePage, bytes));
        if (!fresh) throw std::bad_alloc();
#ifdef MADV_HUGEPAGE
        madvise(fresh, bytes, MADV_HUGEPAGE);
#endif
        std::free(data_);
        data_ = fresh;
        capacity_ = bytes / sizeof(double);
        return data_;
    }

private:
    double* data_ = nullptr;
    std::size_t capacity_ = 0;
};

struct Workspace1D {
    ScratchBuffer parts;  // real parts, then imaginary parts
    std::vector<double> lane[kMaxWorkers];
    std::vector<TComplex*> rows;
};

// Lane buffers only: the split parts stay unset.
Workspace PrepareLanes(Workspace1D& w, std::size_t laneDoubles, int threads)
{
    Workspace view{nullptr, nullptr, {}};
    for (int t = 0; t < threads; ++t) {
        if (w.lane[t].size() < laneDoubles) w.lane[t].resize(laneDoubles);
        view.lane[t] = w.lane[t].data();
    }
    return view;
}

Workspace Prepare(Workspace1D& w, std::size_t whole, std::size_t laneDoubles, int threads)
{
    // The imaginary parts start a few cache lines off the real parts' page
    // alignment, so that element j of both does not compete for one cache set.
    constexpr std::size_t kSkew = 9 * 8;
    double* base = w.parts.Reserve(2 * whole + kSkew);
    Workspace view = PrepareLanes(w, laneDoubles, threads);
    view.re = base;
    view.im = base + whole + kSkew;
    return view;
}

Workspace1D& ThreadWorkspace()
{
    thread_local Workspace1D w;
    return w;
}

// Frees the calling thread's large scratch when a call returns, also by an exception.
class ScratchTrim {
public:
    explicit ScratchTrim(Workspace1D& w) : w_(w) {}
    ScratchTrim(const ScratchTrim&) = delete;
    ScratchTrim& operator=(const ScratchTrim&) = delete;
    ~ScratchTrim()
    {
        if (w_.parts.Bytes() > kKeptScratchBytes) w_.parts.Release();
    }

private:
    Workspace1D& w_;
};

struct Executors {
    Execute1DFn one;
    Execute2DFn two;
};

bool Supported(TVectorPath path)
{
#if defined(__x86_64__) || defined(__i386__)
    static const bool hasAvx2 = __builtin_cpu_supports("avx2");
    static const bool hasAvx512 = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512vl");
    if (path == TVectorPath::Avx2) return hasAvx2;
    if (path == TVectorPath::Avx512) return hasAvx512;
#else
    if (path == TVectorPath::Avx2 || path == TVectorPath::Avx512) return false;
#endif
    return true;
}

const Executors* ExecutorsOf(TVectorPath path)
{
    static constexpr Executors kPortable{portable::Execute1D, portable::Execute2D};
#if defined(__x86_64__) || defined(__i386__)  // the other executors exist only there
    static constexpr Executors kAvx2{avx2::Execute1D, avx2::Execute2D};
    static constexpr Executors kAvx512{avx512::Execute1D, avx512::Execute2D};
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

const Executors& ChosenExecutors()
{
    const Executors* e = gExecutors.load(std::memory_order_acquire);
    if (!e) {
        const Executors* best = ExecutorsOf(TVectorPath::Best);
        // A concurrent SetFFTVectorPath wins over the default.
        gExecutors.compare_exchange_strong(e, best, std::memory_order_acq_rel);
        e = gExecutors.load(std::memory_order_acquire);
    }
    return *e;
}

}  // namespace

TFFTPlan::TFFTPlan(std::int32_t n) : n_(n)
{
    const TFactorTables t = BuildRadixTables(n);  // raises for a refused length
    for (std::int32_t i = 1; i <= t.count; ++i) {
        TPlanPass p;
        p.radix = t.actualRadix[i];
        p.sofar = t.sofarRadix[i];
        p.remain = t.remainRadix[i];
        FillTwiddles(p);
        if (!IsDedicatedRadix(p.radix)) {
            p.roots.resize(static_cast<std::size_t>(p.radix) + 1);
            PrepareRootTable(p.radix, p.roots.data());
        }
        const std::int64_t run = static_cast<std::int64_t>(p.sofar) * p.radix;
        if (run <= kMaxLaneRun && n / run >= kLanes) lanePasses_ = i;
        passes_.push_back(std::move(p));
    }
    permutation_ = DigitReversal(n, t);
    if (lanePasses_ > 0) {
        const std::int32_t run = passes_[lanePasses_ - 1].sofar * passes_[lanePasses_ - 1].radix;
        runByStart_.resize(static_cast<std::size_t>(n / run));
        for (std::int32_t q = 0; q < n / run; ++q) runByStart_[permutation_[static_cast<std::size_t>(q) * run]] = q;
    }
    for (const auto& p : passes_)
        views_.push_back({p.radix, p.sofar, p.remain, p.twiddles.data(), p.roots.data()});
    bytes_ = sizeof *this + passes_.capacity() * sizeof(TPlanPass) + permutation_.capacity() * sizeof(std::int32_t) +
             runByStart_.capacity() * sizeof(std::int32_t) + views_.capacity() * sizeof(PassView);
    for (const auto& p : passes_) bytes_ += p.twiddles.capacity() * sizeof(double) + p.roots.capacity() * sizeof(TComplex);
}

void TFFTPlan::Forward(const TComplex* X, TComplex* Y) const
{
    Execute(X, Y, false);
}

void TFFTPlan::Inverse(const TComplex* X, TComplex* Y) const
{
    Execute(X, Y, true);
}

void TFFTPlan::Execute(const TComplex* X, TComplex* Y, bool inverse) const
{
    const int threads = n_ >= kThreaded1D ? std::min(FFTThreadCount(), kMaxWorkers) : 1;
    const std::size_t run = lanePasses_ > 0
                                ? static_cast<std::size_t>(passes_[lanePasses_ - 1].sofar) * passes_[lanePasses_ - 1].radix
                                : 0;
    Workspace1D& w = ThreadWorkspace();
    const ScratchTrim trim(w);
    const Workspace ws = Prepare(w, static_cast<std::size_t>(n_), 2 * kLanes * run, threads);
    const PlanView view{n_,          static_cast<int>(views_.size()), views_.data(), permutation_.data(),
                        runByStart_.data(), lanePasses_,                     threads};
    FloatFlagGuard flags;
    const int raised = ChosenExecutors().one(view, X, Y, inverse, ws);
    flags.Check(raised);
}

void TFFTPlan::Transform2D(TComplexArray* rows, bool inverse) const
{
    const std::int64_t elements = static_cast<std::int64_t>(n_) * n_;
    const int threads = elements >= kThreaded2D ? std::min(FFTThreadCount(), kMaxWorkers) : 1;
    Workspace1D& w = ThreadWorkspace();
    const ScratchTrim trim(w);
    w.rows.resize(static_cast<std::size_t>(n_));
    for (std::int32_t i = 0; i < n_; ++i) w.rows[i] = rows[i].data();
    // The matrix is transformed inside its own rows: lane buffers are all the scratch.
    const Workspace ws = PrepareLanes(w, 2 * kLanes * static_cast<std::size_t>(n_), threads);
    const int passes = static_cast<int>(views_.size());
    const PlanView view{n_, passes, views_.data(), permutation_.data(), nullptr, passes, threads};
    const Executors& exec = ChosenExecutors();
    FloatFlagGuard flags;
    const int raised = exec.two(view, w.rows.data(), inverse, ws);
    flags.Check(raised);
}

namespace {

// The shared plans, most recently used first, at most kCachedPlans of them and
// at most `limit` bytes together; a plan larger than that is not kept at all.
struct PlanCache {
    std::mutex mutex;
    std::list<std::shared_ptr<const TFFTPlan>> recent;
    std::size_t bytes = 0;
    std::size_t limit = kDefaultPlanCacheBytes;

    // Moves the least recently used plans past either bound to `evicted`,
    // which the caller destroys after releasing the lock.
    void Trim(std::list<std::shared_ptr<const TFFTPlan>>& evicted)
    {
        while (!recent.empty() && (recent.size() > kCachedPlans || bytes > limit)) {
            bytes -= recent.back()->Bytes();
            evicted.splice(evicted.begin(), recent, std::prev(recent.end()));
        }
    }
};

PlanCache& Cache()
{
    static PlanCache cache;
    return cache;
}

std::shared_ptr<const TFFTPlan> SharedPlan(std::int32_t n)
{
    PlanCache& cache = Cache();
    std::list<std::shared_ptr<const TFFTPlan>> evicted;  // freed outside the lock
    std::lock_guard<std::mutex> lock(cache.mutex);
    for (auto it = cache.recent.begin(); it != cache.recent.end(); ++it) {
        if ((*it)->Length() == n) {
            cache.recent.splice(cache.recent.begin(), cache.recent, it);
            return *it;
        }
    }
    auto plan = std::make_shared<const TFFTPlan>(n);
    if (plan->Bytes() <= cache.limit) {
        cache.recent.push_front(plan);
        cache.bytes += plan->Bytes();
        cache.Trim(evicted);
    }
    return plan;
}

}  // namespace

std::shared_ptr<const TFFTPlan> CachedFFTPlan(std::int32_t n)
{
    // Repeated calls for one length, the common case, skip the shared lock.
    // The thread's reference is weak: a plan the cache dropped is freed once
    // its last caller lets go, not kept alive by a thread that used it once.
    thread_local std::weak_ptr<const TFFTPlan> last;
    if (auto plan = last.lock(); plan && plan->Length() == n) return plan;
    auto plan = SharedPlan(n);
    last = plan;
    return plan;
}

std::size_t SetFFTPlanCacheLimit(std::size_t bytes)
{
    PlanCache& cache = Cache();
    std::list<std::shared_ptr<const TFFTPlan>> evicted;
    std::lock_guard<std::mutex> lock(cache.mutex);
    const std::size_t previous = cache.limit;
    cache.limit = bytes;
    cache.Trim(evicted);
    return previous;
}

std::size_t FFTPlanCacheBytes()
{
    PlanCache& cache = Cache();
    std::lock_guard<std::mutex> lock(cache.mutex);
    return cache.bytes;
}

void SetFFTThreadCount(int threads)
{
    gThreads.store(std::clamp(threads, 1, HardwareThreads()));
}

int FFTThreadCount()
{
    const int t = gThreads.load();
    return t > 0 ? t : HardwareThreads();
}

std::size_t FFTScratchBytes()
{
    const Workspace1D& w = ThreadWorkspace();
    std::size_t bytes = w.parts.Bytes() + w.rows.capacity() * sizeof(TComplex*);
    for (const auto& lane : w.lane) bytes += lane.capacity() * sizeof(double);
    return bytes;
}

bool SetFFTVectorPath(TVectorPath path)
{
    if (!Supported(path)) return false;
    gExecutors.store(ExecutorsOf(path), std::memory_order_release);
    return true;
}
