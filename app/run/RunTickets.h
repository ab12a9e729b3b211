// Which demo run is the current one, and which picture run is in progress.
//
// Every run takes a ticket when it starts; from then on every earlier run is
// stale and nothing of its result is shown. A picture run works on another
// thread: while it does, its ticket is the pending one, and the thread can
// ask whether it is still current before it starts working.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

class TRunTickets {
public:
    // A new current run. On the window's thread.
    std::uint64_t Start() { return FLatest->fetch_add(1) + 1; }
    std::uint64_t Current() const { return FLatest->load(); }
    bool IsCurrent(std::uint64_t run) const { return run == Current(); }

    // The picture run whose result will be shown when it finishes, or 0.
    std::uint64_t Pending() const { return FPending; }
    void SetPending(std::uint64_t run) { FPending = run; }
    void ClearPending() { FPending = 0; }

    // For another thread: whether the run is still current. Valid after the
    // window is gone.
    std::function<bool(std::uint64_t)> CurrentCheck() const
    {
        return [latest = FLatest](std::uint64_t run) { return latest->load() == run; };
    }

private:
    std::shared_ptr<std::atomic<std::uint64_t>> FLatest = std::make_shared<std::atomic<std::uint64_t>>(0);
    std::uint64_t FPending = 0;
};
