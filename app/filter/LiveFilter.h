// The filtered picture kept up to date with a mask that the user edits, on a
// worker thread: the window never waits for it.
//
// At most one computation runs at a time. An edit made while one runs makes
// it stale (it stops at its next stage) and asks for one more, with the mask
// as it is when that one starts: intermediate states are dropped, never
// queued, however fast a drag outruns the computation.
#pragma once

#include <QImage>
#include <QObject>
#include <QString>
#include <QThreadPool>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "core/filters/FilterMask.h"

struct TFilterSource;
struct TFilterResult;

// The values a shared vector holds, or none for null.
inline std::span<const double> ValuesOf(const std::shared_ptr<const std::vector<double>>& values)
{
    return values ? std::span<const double>(*values) : std::span<const double>();
}

class TLiveFilter {
public:
    // Results are delivered on `context`'s thread; `mask` is read there when a
    // computation starts and must outlive this object.
    TLiveFilter(QObject* context, const TFilterMask* mask);
    ~TLiveFilter();
    TLiveFilter(const TLiveFilter&) = delete;
    TLiveFilter& operator=(const TLiveFilter&) = delete;

    // What the mask filters; a computation in progress becomes stale. Null:
    // nothing to compute.
    void SetSource(std::shared_ptr<const TFilterSource> source);
    const std::shared_ptr<const TFilterSource>& Source() const { return FSource; }

    // Taken off the filtered values (periodic noise fitted as sinusoids),
    // or null; Compute follows. A colour source's channels take a third
    // each: red's values, then green's, then blue's.
    void SetSubtracted(std::shared_ptr<const std::vector<double>> subtracted) { FSubtracted = std::move(subtracted); }
    const std::shared_ptr<const std::vector<double>>& Subtracted() const { return FSubtracted; }

    // The mask changed: compute the filtered picture for it, now or after the
    // computation in progress.
    void Compute();

    // The newest finished pictures, for the mask as it was when computed;
    // a 1-D signal's filtered values too (null for pictures, whose values
    // the window does not plot).
    std::function<void(const QImage& filtered, const QImage& difference,
                       const std::shared_ptr<const std::vector<double>>& values)>
        OnResult;
    // A computation failed; its message.
    std::function<void(const QString& message)> OnError;

    // Whether a computation runs or is wanted.
    bool Busy() const { return FRunning || FWanted; }
    // How many computations have started since the source was set.
    int Started() const { return FStarted; }
    // Waits for the computation in progress (its result is still delivered
    // later, on the context's thread).
    void WaitForDone() { FThreads.waitForDone(); }

private:
    void Start();
    void Finished(std::uint64_t generation, bool complete, const QImage& filtered, const QImage& difference,
                  const std::shared_ptr<const std::vector<double>>& values, const QString& error);

    QObject* FContext;
    const TFilterMask* FMask;
    std::shared_ptr<const TFilterSource> FSource;
    std::shared_ptr<const std::vector<double>> FSubtracted;
    // The mask as the last computation took it, reused for the next.
    std::shared_ptr<TFilterMask> FMaskCopy;
    // The worker's result storage, reused from one computation to the next.
    std::shared_ptr<TFilterResult> FResult;
    std::shared_ptr<std::atomic<std::uint64_t>> FLatest = std::make_shared<std::atomic<std::uint64_t>>(0);
    bool FRunning = false;
    bool FWanted = false;
    int FStarted = 0;
    QThreadPool FThreads;
};
