/*
 * Shares numbered tasks between the calling thread and workers that are started on demand and then
 * kept. Run publishes a job under mutex_, wakes the helpers and works alongside them, all drawing
 * task numbers from one atomic counter. It returns once pending_ is zero, so the job's fields hold
 * still while helpers read them.
 */
#include "engine/NoFloatContraction.h"  // first: no fused multiply-add below

#include "engine/detail/ThreadPool.h"

#include <algorithm>
#include <atomic>
#include <cfenv>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

#ifdef __linux__
#include <sched.h>
#endif

namespace fftkep::fft_detail {

namespace {

constexpr int kReportedFlags = FE_OVERFLOW | FE_INVALID | FE_DIVBYZERO;

class Pool {
public:
    static Pool& Instance()
    {
        static Pool pool;
        return pool;
    }

    int Run(int count, int threads, TaskFn fn, void* context)
    {
        threads = std::min({threads, count, HardwareThreads()});
        std::unique_lock<std::mutex> busy;
        // An attempt, not a wait: a caller that finds busy_ taken runs its own tasks in the loop
        // below, as does one with a single task or thread.
        if (threads > 1) busy = std::unique_lock<std::mutex>(busy_, std::try_to_lock);
        if (!busy.owns_lock()) {
            for (int t = 0; t < count; ++t) fn(context, t, 0);
            return 0;  // the caller's own flags tell
        }
        StartWorkers(threads - 1);
        {
            std::lock_guard<std::mutex> lock(mutex_);
            fn_ = fn;
            context_ = context;
            count_ = count;
            next_.store(0);
            flags_.store(0);
            helpers_ = threads - 1;
            pending_ = helpers_;
            ++generation_;
        }
        wake_.notify_all();
        Work(0);
        std::unique_lock<std::mutex> lock(mutex_);
        done_.wait(lock, [this] { return pending_ == 0; });
        return flags_.load();
    }

private:
    Pool() = default;
    ~Pool()
    {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        for (auto& t : workers_) t.join();
    }

    void StartWorkers(int wanted)
    {
        while (static_cast<int>(workers_.size()) < wanted) {
            const int id = static_cast<int>(workers_.size()) + 1;
            workers_.emplace_back([this, id] { WorkerLoop(id); });
        }
    }

    void WorkerLoop(int id)
    {
        // A new worker cannot mistake the previous job for its own, although generation_ may
        // already differ from 0: its id is above the helpers_ of that job.
        std::uint64_t seen = 0;
        for (;;) {
            {
                std::unique_lock<std::mutex> lock(mutex_);
                // With helpers_ at 3, worker 5 sleeps on and leaves seen behind; the next job that
                // needs it still differs from seen.
                wake_.wait(lock, [&] { return stop_ || (generation_ != seen && id <= helpers_); });
                if (stop_) return;
                seen = generation_;
            }
            // Flags are sticky and belong to the thread, so those of an earlier job would be
            // reported again.
            std::feclearexcept(FE_ALL_EXCEPT);
            Work(id);
            // Merged before pending_ falls, since the caller reads flags_ as soon as it sees zero.
            flags_.fetch_or(std::fetestexcept(kReportedFlags));
            {
                std::lock_guard<std::mutex> lock(mutex_);
                --pending_;
            }
            done_.notify_one();
        }
    }

    void Work(int worker)
    {
        // Each thread overshoots once before it stops: 3 tasks on 2 threads leave next_ at 5.
        for (int t = next_.fetch_add(1); t < count_; t = next_.fetch_add(1)) fn_(context_, t, worker);
    }

    std::mutex busy_;  // one transform at a time uses the helpers
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    std::vector<std::thread> workers_;
    std::uint64_t generation_ = 0;
    bool stop_ = false;
    int helpers_ = 0;
    int pending_ = 0;
    TaskFn fn_ = nullptr;
    void* context_ = nullptr;
    int count_ = 0;
    std::atomic<int> next_{0};
    std::atomic<int> flags_{0};
};

}  // namespace

int ParallelFor(int count, int threads, TaskFn fn, void* context)
{
    return Pool::Instance().Run(count, threads, fn, context);
}

int HardwareThreads()
{
    // The cores this process may run on (taskset, cgroups), not all the machine's.
    static const int n = [] {
#ifdef __linux__
        cpu_set_t set;
        if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
#endif
        return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    }();
    return n;
}

}  // namespace fftkep::fft_detail
