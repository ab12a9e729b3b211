// TForm1's start: a status line and tool tips that say what to do, a hint
// towards the log scale, and the view settings and geometry remembered from
// one start of the program to the next.
#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStatusBar>
#include <algorithm>
#include <cmath>

#include "views/ImageView.h"
#include "UnitMain_KEP.h"
#include "settings/RememberedSettings.h"
#include "cli/RenderCommand.h"
#include "core/display/DisplayMapping.h"

namespace {

// Beyond this span of the modulus, a linear grey scale shows little but the
// largest values.
constexpr double cLogScaleHintRange = 1e4;

}  // namespace

QString TForm1::StartMessage()
{
    return QStringLiteral("Choose a demo: 1D FFT, 2D FFT or Vobix, or open a picture");
}

void TForm1::SetToolTips()
{
    const std::pair<QWidget*, const char*> tips[] = {
        {But1DFFT, "Transform a rectangular pulse of the pulse size, a signal of 256 samples."},
        {But2DFFT, "Transform a white square of the pulse size on a black 256 x 256 image."},
        {BVobix, "Transform the test photograph vobix.bmp, or the picture you opened."},
        {ESize, "Pulse size, 2 to 255: the pulse (or the square) covers 2 x (size div 2) + 1 samples (8 covers 9, "
                "as 9 does), and the |sinc| of w samples is zero every 256 / w bins; Return runs the last demo "
                "again."},
        {CBReorder, "Swap the quadrants so that frequency 0 is in the centre."},
        {CBInvFFT, "Transform back to the signal; with Reorder ticked the result is the input times a "
                   "checkerboard of +1 and -1."},
        {RBModule, "Show the modulus |X| of every value."},
        {RBPhase, "Show the phase of every value, in radians from -π to π."},
        {RBReal, "Show the real part of every value."},
        {RBImag, "Show the imaginary part of every value."},
    };
    for (const auto& [control, tip] : tips) control->setToolTip(QString::fromUtf8(tip));
}

void TForm1::SuggestLogScale()
{
    const TRunRecord& run = FCore.LastRun;
    if (run.dimensions == 0 || FRuns->Shown().settings.kind != okModule ||
        IsLogMapped(FRuns->Shown().settings.kind, FRuns->Shown().settings.mapping))
        return;
    double smallestSquare = run.largestModulus * run.largestModulus;
    for (const TComplexArray& row : run.result)
        for (const TComplex& z : row) smallestSquare = std::min(smallestSquare, z.Re * z.Re + z.Im * z.Im);
    const double smallest = std::sqrt(smallestSquare);
    if (run.largestModulus - smallest <= cLogScaleHintRange) return;
    const QString hint = QStringLiteral("The modulus spans %1 to %2: try View > Log scale")
                             .arg(smallest, 0, 'g', 3)
                             .arg(run.largestModulus, 0, 'g', 3);
    // The picture's summary stays in view beside it.
    StatusLine->showMessage(FStatusText.isEmpty() ? hint : FStatusText + QStringLiteral("; ") + hint);
}

bool TForm1::eventFilter(QObject* watched, QEvent* event)
{
    // The readout takes the place of a hint; a blank image has none.
    if (event->type() == QEvent::Enter &&
        ((watched == Image1 && FCore.Image1Drawn) || (watched == Image2 && FCore.Image2Drawn)))
        StatusLine->clearMessage();
    return QWidget::eventFilter(watched, event);
}

void TForm1::StartWith(const TWindowStart& start)
{
    TRunSettings settings = SettingsFromControls(TSignalSource::Picture);
    settings.reorder = start.reorder;
    settings.invFFT = start.invFFT;
    settings.mapping = start.log ? TDisplayMapping::Log : TDisplayMapping::Linear;
    settings.hideSmallPhase = start.hidePhase;
    settings.kind = start.kind;
    settings.colourMap = start.colourMap;
    ShowSettings(settings);
    OpenPicture(start.picture);
}

void TForm1::closeEvent(QCloseEvent* event)
{
    FRemembered->Save();
    QWidget::closeEvent(event);
}
