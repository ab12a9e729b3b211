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
#include "panels/ExplanationPanel.h"
#include "settings/RememberedSettings.h"
#include "profile/LineProfile.h"
#include "prompts/Prompts.h"
#include "core/text/ErrorText.h"
#include "core/display/Readout.h"
#include "core/run/PictureRun.h"
#include "core/display/ShownImage.h"

void TForm1::ConnectRuns()
{
    connect(FRuns, &TRunController::pictureRunShown, this, &TForm1::PictureRunShown);
    connect(FRuns, &TRunController::pictureRunFailed, this, &TForm1::PictureRunFailed);
    connect(FRuns, &TRunController::busyChanged, this, &TForm1::ShowBusy);
}

void TForm1::PictureRunShown(const TMadeRun& made)
{
    FStatusText = FRuns->Shown().statusText;
    ShowImages();
    UpdateActions();
    FProfile->Update();
    ShowStatus();
    SuggestLogScale();
    if (!made.explanation.isEmpty()) FExplanation->Explain(made.explanation);
    if (made.then) Dispatch(made.then);
    // The example's settings as it first showed (a run again keeps them).
    if (!made.explanation.isEmpty()) FRemembered->ExampleShown();
}

void TForm1::PictureRunFailed(const QString& message)
{
    // Nothing of it was shown: back to what the images belong to, which may
    // be older than the click that started this run.
    RestoreState(FRuns->Shown());
    UpdateActions();
    ShowStatus();
    FPrompts->ShowErrorBox(QCoreApplication::applicationName(), MessageForErrorBox(message));
}

void TForm1::ShowBusy(bool busy, const QString& what)
{
    // Short, so that a whole readout fits beside it; the rest is in the tool tip.
    if (busy) {
        LBusy->setText(tr("Transforming…"));
        LBusy->setToolTip(what);
    }
    LBusy->setVisible(busy);
    PBusy->setVisible(busy);
}
