// TForm1's picture runs on their own thread, and its status line.
#include <QFutureWatcher>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>
#include <QtConcurrent>
#include <exception>

#include "ImageView.h"
#include "UnitMain_KEP.h"
#include "core/ErrorText.h"
#include "core/Readout.h"

// A finished picture run, or the message of its failure.
struct TPictureOutcome {
    std::optional<TPictureRun> run;
    QString error;
};

namespace {

// Runs longer than this show the busy indicator.
constexpr int cBusyAfterMs = 200;

}  // namespace

void TForm1::RunOpenedPicture()
{
    FDemoMode = cPhotographDemo;
    SetDemoCaption(QStringLiteral("2D FFT Demo Picture"));
    const std::uint64_t run = FRunCount;
    const QString fileName = OpenedPicture;
    const TRunSettings settings = CurrentSettings();
    FLatestRun->store(run);
    FPendingRun = run;

    auto* watcher = new QFutureWatcher<std::shared_ptr<TPictureOutcome>>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, run, fileName] {
        watcher->deleteLater();
        FinishPictureRun(run, fileName, watcher->result());
    });
    watcher->setFuture(QtConcurrent::run(&PictureThreads, [run, fileName, settings, latest = FLatestRun] {
        auto outcome = std::make_shared<TPictureOutcome>();
        if (latest->load() != run) return outcome;  // replaced before it started
        try {
            outcome->run = RunPicture(fileName, settings);
        } catch (const std::exception& error) {
            outcome->error = QString::fromStdString(error.what());
        }
        return outcome;
    }));
    QTimer::singleShot(cBusyAfterMs, PBusy, [this, run] {
        if (FPendingRun == run) PBusy->show();
    });
}

void TForm1::FinishPictureRun(std::uint64_t run, const QString& fileName,
                              const std::shared_ptr<TPictureOutcome>& outcome)
{
    if (run != FRunCount) return;  // a newer run replaced it: nothing of it is shown
    FPendingRun = 0;
    PBusy->hide();
    if (!outcome->run) {
        ShowStatus();
        ShowErrorBox(QCoreApplication::applicationName(), MessageForErrorBox(outcome->error));
        return;
    }
    FPictureSummary = PictureRunSummary(fileName, *outcome->run);
    ShowPictureRun(std::move(*outcome->run));
    Image1->update();
    Image2->update();
    ShowStatus();
}

void TForm1::ConnectReadout(TImageView* image)
{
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
    QString text;
    if (FHoverImage == Image1)
        text = InputReadout(LastRun, Image1Bitmap, FHoverPoint.x(), FHoverPoint.y());
    else if (FHoverImage == Image2)
        text = OutputReadout(LastRun, Image2Bitmap, FHoverPoint.x(), FHoverPoint.y());
    if (text.isEmpty())
        text = FPendingRun != 0 ? QStringLiteral("Reading and transforming %1…").arg(QFileInfo(OpenedPicture).fileName())
                                : FPictureSummary;
    LStatus->setText(text);
}
