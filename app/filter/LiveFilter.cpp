#include "filter/LiveFilter.h"

#include <QMetaObject>
#include <exception>

#include <array>

#include "core/display/ColourPlanes.h"
#include "core/filters/FilteredRun.h"

TLiveFilter::TLiveFilter(QObject* context, const TFilterMask* mask)
    : FContext(context), FMask(mask), FResult(std::make_shared<TFilterResult>())
{
    FThreads.setMaxThreadCount(1);
}

TLiveFilter::~TLiveFilter()
{
    FLatest->fetch_add(1);  // the one in progress stops at its next stage
    FThreads.waitForDone();
}

void TLiveFilter::SetSource(std::shared_ptr<const TFilterSource> source)
{
    FSource = std::move(source);
    FStarted = 0;
    FLatest->fetch_add(1);
    FWanted = false;
}

void TLiveFilter::Compute()
{
    if (!FSource) return;
    FLatest->fetch_add(1);
    if (FRunning)
        FWanted = true;
    else
        Start();
}

void TLiveFilter::Start()
{
    FWanted = false;
    FRunning = true;
    ++FStarted;
    const std::uint64_t generation = FLatest->load();
    // A copy: the window goes on editing its mask meanwhile. Into the last
    // copy's storage when the worker is done with it: a fresh copy of a
    // large mask at every edit costs more than the copying.
    if (!FMaskCopy || FMaskCopy.use_count() > 1)
        FMaskCopy = std::make_shared<TFilterMask>(*FMask);
    else
        *FMaskCopy = *FMask;
    FThreads.start([this, generation, source = FSource, mask = std::shared_ptr<const TFilterMask>(FMaskCopy),
                    subtracted = FSubtracted, result = FResult, latest = FLatest, context = FContext] {
        bool complete = false;
        QString error;
        QImage filtered, difference;
        std::shared_ptr<const std::vector<double>> values;
        try {
            const auto current = [&] { return latest->load() == generation; };
            if (source->channels.empty()) {
                complete = RunFilterStages(*source, *mask, *result, current, ValuesOf(subtracted));
                // Shared with the window; the next computation detaches from them.
                if (complete) {
                    filtered = result->filtered;
                    difference = result->difference;
                    if (source->dimensions == 1) values = std::make_shared<const std::vector<double>>(result->values);
                }
            } else {
                // Each channel alone, what is subtracted from it the channel's third.
                std::array<QImage, 3> filteredPlanes, differencePlanes;
                const std::span<const double> all = ValuesOf(subtracted);
                const std::size_t plane = all.size() / 3;
                for (std::size_t c = 0; c < 3; ++c) {
                    complete = RunFilterStages(*source->channels[c], *mask, *result, current,
                                               all.empty() ? all : all.subspan(c * plane, plane));
                    if (!complete) break;
                    filteredPlanes[c] = result->filtered;
                    differencePlanes[c] = result->difference;
                }
                if (complete) {
                    filtered = ColourOfPlanes(filteredPlanes);
                    difference = ColourOfPlanes(differencePlanes);
                }
            }
        } catch (const std::exception& failure) {
            error = QString::fromStdString(failure.what());
        }
        QMetaObject::invokeMethod(
            context, [this, generation, complete, filtered, difference, values, error] {
                Finished(generation, complete, filtered, difference, values, error);
            },
            Qt::QueuedConnection);
    });
}

void TLiveFilter::Finished(std::uint64_t generation, bool complete, const QImage& filtered, const QImage& difference,
                           const std::shared_ptr<const std::vector<double>>& values, const QString& error)
{
    FRunning = false;
    const bool current = generation == FLatest->load();
    if (!error.isEmpty() && current) {
        FWanted = false;
        if (OnError) OnError(error);
        return;
    }
    if (current && complete) {
        if (OnResult) OnResult(filtered, difference, values);
        return;
    }
    // Stale: the newest mask is computed next, whatever came in between.
    if (FWanted && FSource) Start();
}
