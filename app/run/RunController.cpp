#include "run/RunController.h"

#include "core/run/DataRun.h"

#include <QDir>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QTimer>
#include <QtConcurrent>
#include <exception>
#include <optional>

#include "core/run/PictureRun.h"
#include "core/run/SignalRun.h"
#include "core/signals/SignalRecipe.h"

// A finished picture run, or the message of its failure.
struct TPictureOutcome {
    std::optional<TPictureRun> run;
    QString error;
};

namespace {

// Runs longer than this show the busy indicator.
constexpr int cBusyAfterMs = 200;

}  // namespace

TRunController::TRunController(QObject* parent) : QObject(parent)
{
    FThreads.setMaxThreadCount(1);
}

TRunController::~TRunController()
{
    FThreads.waitForDone();
}

void TRunController::RunHere(const TRunSettings& settings)
{
    FTickets.Start();
    FCore.Run(settings);
}

bool TRunController::RanHereSince(std::uint64_t runsBefore)
{
    const bool ranHere = FTickets.Current() != runsBefore && !FTickets.IsCurrent(FTickets.Pending());
    if (ranHere && Pending()) {
        FTickets.ClearPending();
        emit busyChanged(false, {});
    }
    return ranHere;
}

void TRunController::StartPicture(const TRunSettings& settings, TShownState state)
{
    const std::uint64_t run = FTickets.Start();
    // Only another view of the picture shown (Phase for Module, Log scale):
    // its spectrum is kept, the file is not read and transformed again. A
    // run still under way gives way to this one, whatever it was. The same
    // view again (Vobix) is a run again: the file may have changed.
    const bool sameSpectrum = FCore.DemoMode() == TDemo::Photograph && FCore.InputShowsLastRun() &&
                              FCore.LastRun().dimensions == 2 && FShown.picture == settings.file &&
                              SameTransform(FShown.settings, settings) && !SameView(FShown.settings, settings);
    FCore.StartPictureRun();
    state.demoMode = FCore.DemoMode();
    state.caption = FCore.Caption();
    TMadeRun picture{RunPicture, [](const TRunSettings& shown, const TPictureRun& finished) {
                         return PictureRunSummary(shown.file, finished);
                     }, {}, {}};
    if (sameSpectrum)
        picture.make = [shown = std::make_shared<const TRunRecord>(FCore.LastRun()), size = FCore.ShownPictureSize(),
                        fileSize = FCore.ShownFileSize()](const TRunSettings& view) {
            return RedisplayedRun(*shown, view, size, fileSize);
        };
    RunElsewhere(run, settings, picture, std::move(state),
                 tr("Reading and transforming %1…").arg(QDir::toNativeSeparators(settings.file)));
}

void TRunController::StartSignal(const TRunSettings& settings, const TMadeRun& made, TShownState state)
{
    const std::uint64_t run = FTickets.Start();
    // An example's picture is no signal of the generator: a 2-D caption.
    FCore.StartSignalRun(made.make ? TSignalRecipe{} : settings.signal);
    state.demoMode = FCore.DemoMode();
    state.caption = FCore.Caption();
    state.made = made;
    RunElsewhere(run, settings, made.make ? made : TMadeRun{RunSignal, SignalRunSummary, made.explanation, made.then},
                 std::move(state), tr("Generating and transforming %1…").arg(SignalRecipeText(settings.signal)));
}

void TRunController::StartData(const TRunSettings& settings, TShownState state)
{
    const std::uint64_t run = FTickets.Start();
    FCore.StartDataRun();
    state.demoMode = FCore.DemoMode();
    state.caption = FCore.Caption();
    const auto summary = [](const TRunSettings&, const TPictureRun& shown) { return shown.summary; };
    RunElsewhere(run, settings, TMadeRun{RunData, summary, {}, {}}, std::move(state),
                 tr("Reading and transforming %1…").arg(QFileInfo(settings.file).fileName()));
}

void TRunController::RunElsewhere(std::uint64_t run, const TRunSettings& settings, const TMadeRun& made,
                                  TShownState state, const QString& what)
{
    FTickets.SetPending(run);
    auto* watcher = new QFutureWatcher<std::shared_ptr<TPictureOutcome>>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, run, state, made] {
        watcher->deleteLater();
        Finish(run, state, watcher->result(), made);
    });
    watcher->setFuture(QtConcurrent::run(&FThreads, [run, settings, make = made.make, isCurrent = FTickets.CurrentCheck()] {
        auto outcome = std::make_shared<TPictureOutcome>();
        if (!isCurrent(run)) return outcome;  // replaced before it started
        try {
            outcome->run = make(settings);
        } catch (const std::exception& error) {
            outcome->error = QString::fromStdString(error.what());
        }
        return outcome;
    }));
    QTimer::singleShot(cBusyAfterMs, this, [this, run, what] {
        if (FTickets.Pending() == run) emit busyChanged(true, what);
    });
}

void TRunController::Finish(std::uint64_t run, TShownState state, const std::shared_ptr<TPictureOutcome>& outcome,
                            const TMadeRun& made)
{
    if (!FTickets.IsCurrent(run)) return;  // a newer run replaced it: nothing of it is shown
    FTickets.ClearPending();
    emit busyChanged(false, {});
    if (!outcome->run) {
        // Nothing of it was shown: the window goes back to what the images
        // belong to, which may be older than the click that started this run.
        emit pictureRunFailed(outcome->error);
        return;
    }
    state.statusText = made.summary(state.settings, *outcome->run);
    FShown = std::move(state);
    FCore.ShowPictureRun(std::move(*outcome->run));
    emit pictureRunShown(made);
}

QString TRunController::SuggestedFileName(const QString& what) const
{
    QString name;
    switch (FCore.DemoMode()) {
    case TDemo::Pulse: name = QStringLiteral("pulse"); break;
    case TDemo::Square: name = QStringLiteral("square"); break;
    case TDemo::Signal: name = QStringLiteral("signal"); break;
    default: name = QStringLiteral("vobix"); break;
    }
    QDir folder = QDir::current();
    if (FCore.DemoMode() == TDemo::Data && !FDataFile.isEmpty()) {
        const QFileInfo data(FDataFile);
        name = data.completeBaseName();
        folder = data.absoluteDir();
    }
    if (FCore.DemoMode() == TDemo::Photograph && !FPicture.isEmpty()) {
        const QFileInfo picture(FPicture);
        name = picture.completeBaseName();
        folder = picture.absoluteDir();
    }
    return folder.filePath(QStringLiteral("%1-%2.png").arg(name, what));
}
