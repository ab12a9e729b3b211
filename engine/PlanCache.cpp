// The plans ForwardFFT and InverseFFT use: a small cache shared by all
// threads, and each thread's last plan.
#include "engine/NoFloatContraction.h"  // first: no fused multiply-add below

#include <cstddef>
#include <iterator>
#include <list>
#include <memory>
#include <mutex>

#include "engine/FFTPlan.h"
#include "engine/detail/PlanForCall.h"

namespace fftkep {

namespace {

constexpr std::size_t kCachedPlans = 8;
// Plans the cache keeps, in bytes: all plans up to 2^21 points (about 55 MB
// for 2^21), so that the lengths a program alternates between stay planned,
// while one of 2^24 points (about 440 MB) is not kept: planning it again costs
// about one transform of it, and its caller can hold it.
constexpr std::size_t kDefaultPlanCacheBytes = std::size_t(64) << 20;
// ForwardFFT and InverseFFT hold their thread's last plan up to this size
// (plans of up to about 10000 points).
constexpr std::size_t kThreadHeldPlanBytes = std::size_t(256) << 10;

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

std::shared_ptr<const TFFTPlan> SharedPlan(std::int32_t n, TTwiddles twiddles)
{
    PlanCache& cache = Cache();
    std::list<std::shared_ptr<const TFFTPlan>> evicted;  // freed outside the lock
    std::lock_guard<std::mutex> lock(cache.mutex);
    for (auto it = cache.recent.begin(); it != cache.recent.end(); ++it) {
        if ((*it)->Length() == n && (*it)->Twiddles() == twiddles) {
            cache.recent.splice(cache.recent.begin(), cache.recent, it);
            return *it;
        }
    }
    auto plan = std::make_shared<const TFFTPlan>(n, twiddles);
    if (plan->Bytes() <= cache.limit) {
        cache.recent.push_front(plan);
        cache.bytes += plan->Bytes();
        cache.Trim(evicted);
    }
    return plan;
}

bool Fits(const TFFTPlan* plan, std::int32_t n, TTwiddles twiddles)
{
    return plan && plan->Length() == n && plan->Twiddles() == twiddles;
}

}  // namespace

std::shared_ptr<const TFFTPlan> CachedFFTPlan(std::int32_t n, TTwiddles twiddles)
{
    // Repeated calls for one length, the common case, skip the shared lock.
    // The thread's reference is weak: a plan the cache dropped is freed once
    // its last caller lets go, not kept alive by a thread that used it once.
    thread_local std::weak_ptr<const TFFTPlan> last;
    if (auto plan = last.lock(); Fits(plan.get(), n, twiddles)) return plan;
    auto plan = SharedPlan(n, twiddles);
    last = plan;
    return plan;
}

const TFFTPlan& fft_detail::PlanForCall(std::int32_t n, TTwiddles twiddles, std::shared_ptr<const TFFTPlan>& keep)
{
    // Held strongly, but only when small: at most that much per thread stays
    // alive after the cache dropped it.
    thread_local std::shared_ptr<const TFFTPlan> lastSmall;
    if (Fits(lastSmall.get(), n, twiddles)) return *lastSmall;
    keep = CachedFFTPlan(n, twiddles);
    if (keep->Bytes() <= kThreadHeldPlanBytes) lastSmall = keep;
    return *keep;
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

}  // namespace fftkep
