// TForm1's picture runs on their own thread, and its status line.
#include <QDir>
#include <QFutureWatcher>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>
#include <QtConcurrent>
#include <exception>

#include "views/ImageView.h"
#include "UnitMain_KEP.h"
#include "settings/RememberedSettings.h"
#include "profile/LineProfile.h"
#include "prompts/Prompts.h"
#include "core/text/ErrorText.h"
#include "core/display/Readout.h"
#include "core/run/PictureRun.h"
#include "core/display/ShownImage.h"

// A finished picture run, or the message of its failure.
struct TPictureOutcome {
    std::optional<TPictureRun> run;
    QString error;
};

namespace {

// Runs longer than this show the busy indicator.
constexpr int cBusyAfterMs = 200;

}  // namespace

void TForm1::RunPictureElsewhere(std::uint64_t run, const TRunSettings& settings)
{
    // Only another view of the picture shown (Phase for Module, Log scale):
    // its spectrum is kept, the file is not read and transformed again. A
    // run still under way gives way to this one, whatever it was. The same
    // view again (Vobix) is a run again: the file may have changed.
    const bool sameSpectrum = FCore.FDemoMode == cPhotographDemo &&
                              FCore.InputShowsLastRun && FCore.LastRun.dimensions == 2 &&
                              FShown.picture == settings.file && SameTransform(FShown.settings, settings) &&
                              !SameView(FShown.settings, settings);
    FCore.StartPictureRun();
    ShowCaption();
    TMadeRun picture{RunPicture, [](const TRunSettings& shown, const TPictureRun& finished) {
                         return PictureRunSummary(shown.file, finished);
                     }, {}, {}};
    if (sameSpectrum)
        picture.make = [shown = std::make_shared<const TRunRecord>(FCore.LastRun),
                        size = FCore.ShownPictureSize, fileSize = FCore.ShownFileSize](const TRunSettings& view) {
            return RedisplayedRun(*shown, view, size, fileSize);
        };
    RunElsewhere(run, settings, picture,
                 QStringLiteral("Reading and transforming %1…").arg(QDir::toNativeSeparators(settings.file)));
}

void TForm1::RunElsewhere(std::uint64_t run, const TRunSettings& settings, const TMadeRun& made, const QString& what)
{
    // What the window will show if this run's result is shown.
    TShownState state = CurrentState();
    FTickets.SetPending(run);
    // Short, so that a whole readout fits beside it; the rest is in the tool tip.
    LBusy->setText(QStringLiteral("Transforming…"));
    LBusy->setToolTip(what);

    auto* watcher = new QFutureWatcher<std::shared_ptr<TPictureOutcome>>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, run, state, made] {
        watcher->deleteLater();
        FinishPictureRun(run, state, watcher->result(), made);
    });
    watcher->setFuture(QtConcurrent::run(&PictureThreads, [run, settings, make = made.make, isCurrent = FTickets.CurrentCheck()] {
        auto outcome = std::make_shared<TPictureOutcome>();
        if (!isCurrent(run)) return outcome;  // replaced before it started
        try {
            outcome->run = make(settings);
        } catch (const std::exception& error) {
            outcome->error = QString::fromStdString(error.what());
        }
        return outcome;
    }));
    QTimer::singleShot(cBusyAfterMs, PBusy, [this, run] {
        if (FTickets.Pending() == run) ShowBusy(true);
    });
}

void TForm1::FinishPictureRun(std::uint64_t run, TShownState state, const std::shared_ptr<TPictureOutcome>& outcome,
                              const TMadeRun& made)
{
    if (!FTickets.IsCurrent(run)) return;  // a newer run replaced it: nothing of it is shown
    FTickets.ClearPending();
    ShowBusy(false);
    if (!outcome->run) {
        // Nothing of it was shown: back to what the images belong to, which
        // may be older than the click that started this run.
        RestoreState(FShown);
        UpdateActions();
        ShowStatus();
        FPrompts->ShowErrorBox(QCoreApplication::applicationName(), MessageForErrorBox(outcome->error));
        return;
    }
    state.statusText = FStatusText = made.summary(state.settings, *outcome->run);
    FShown = std::move(state);
    FCore.ShowPictureRun(std::move(*outcome->run));
    ShowImages();
    UpdateActions();
    FProfile->Update();
    ShowStatus();
    SuggestLogScale();
    if (!made.explanation.isEmpty()) ShowExplanation(made.explanation);
    if (made.then) Dispatch(made.then);
    // The example's settings as it first showed (a run again keeps them).
    if (!made.explanation.isEmpty()) FRemembered->ExampleShown();
}

void TForm1::ShowBusy(bool busy)
{
    LBusy->setVisible(busy);
    PBusy->setVisible(busy);
}

void TForm1::ConnectReadout(TImageView* image)
{
    // Where the readout rounds, the tool tip over the pixel has every digit.
    // The readout names the value of the image pixel under the mouse, at any zoom.
    if (image == Image2)
        image->ToolTipAt = [this](QPoint at) {
            const auto data = Image2->DataPoint(at);
            const QString exact = FCore.Image2Drawn && data ? OutputExactValue(FCore.LastRun, FCore.OutputImage(), data->x(), data->y()) : QString();
            return exact.isEmpty() ? exact : QStringLiteral("Exact: ") + exact;
        };
    image->OnHover = [this, image](QPoint at) {
        FHoverImage = image;
        FHoverPoint = at;
        ShowStatus();
    };
    image->OnLeave = [this] {
        FHoverImage = nullptr;
        ShowStatus();
    };
}

void TForm1::ShowStatus()
{
    // Blank images have nothing to read out.
    QString text;
    const auto data = FHoverImage ? FHoverImage->DataPoint(FHoverPoint) : std::nullopt;
    if (data && FHoverImage == Image1 && !FFilter->Readout(*data).isEmpty())
        text = FFilter->Readout(*data);
    else if (data && FHoverImage == Image1 && FCore.Image1Drawn)
        // An input a failed run drew is read as the grey levels it shows.
        text = InputReadout(FCore.InputShowsLastRun ? FCore.LastRun : TRunRecord{}, FCore.InputImage(), data->x(),
                            data->y());
    else if (data && FHoverImage == Image2 && FCore.Image2Drawn)
    {
        text = OutputReadout(FCore.LastRun, FCore.OutputImage(), data->x(), data->y());
        const QString colours = ColourMapReading(FCore.LastRun, SelectedColourMap());
        if (!text.isEmpty() && !colours.isEmpty()) text += QStringLiteral("; ") + colours;
    }
    LStatus->setText(text.isEmpty() ? FStatusText : text);
}
