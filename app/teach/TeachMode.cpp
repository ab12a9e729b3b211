/*
 * Turns a click on the spectrum view into a dialog that shows the clicked bin as a grating. While
 * the mode's action is checked, the event filter takes left clicks on the view, maps them to a row
 * and column of the last run and calls ShowBin. ShowBin keeps the grating in FGrating, fills the
 * pictures and the text, and shows the dialog. The two buttons only emit requests that carry that
 * grating's frequency.
 */
#include "teach/TeachMode.h"

#include <QAction>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

#include "core/run/DemoCore.h"
#include "views/ImageView.h"

namespace {

constexpr int cShownSide = 256;

// Fast scaling copies pixels, so a small picture is shown as sharp blocks: each pixel of an 8 x 8
// one becomes a square of 32.
QPixmap Enlarged(const QImage& picture)
{
    return QPixmap::fromImage(picture.scaled(cShownSide, cShownSide, Qt::KeepAspectRatio, Qt::FastTransformation));
}

}  // namespace

TTeachMode::TTeachMode(QWidget* window, TImageView* spectrum, const TDemoCore& core)
    : QDialog(window), FSpectrum(spectrum), FCore(core)
{
    setObjectName(QStringLiteral("TeachWindow"));
    setWindowTitle(tr("A bin and its grating"));
    ActTeach = new QAction(tr("Teach &mode: a bin as its grating"), this);
    ActTeach->setObjectName(QStringLiteral("ActTeach"));
    ActTeach->setCheckable(true);
    ActTeach->setStatusTip(tr("Click a bin of the spectrum to see the grating it and its mirror stand for"));
    connect(ActTeach, &QAction::toggled, this, [this](bool on) {
        if (on) emit statusMessage(tr("Teach mode: click a bin of the spectrum (Reorder shows the centre in the middle)"));
        else hide();
    });
    LAlone = new QLabel(this);
    LAlone->setObjectName(QStringLiteral("LTeachAlone"));
    LOver = new QLabel(this);
    LOver->setObjectName(QStringLiteral("LTeachOver"));
    LWhat = new QLabel(this);
    LWhat->setObjectName(QStringLiteral("LTeachWhat"));
    LWhat->setWordWrap(true);
    BRemove = new QPushButton(tr("&Remove it"), this);
    BRemove->setObjectName(QStringLiteral("BTeachRemove"));
    BKeepOnly = new QPushButton(tr("&Keep only it"), this);
    BKeepOnly->setObjectName(QStringLiteral("BTeachKeepOnly"));
    auto* pictures = new QGridLayout;
    pictures->addWidget(new QLabel(tr("The grating alone"), this), 0, 0);
    pictures->addWidget(new QLabel(tr("Over the picture (crests red, troughs blue)"), this), 0, 1);
    pictures->addWidget(LAlone, 1, 0);
    pictures->addWidget(LOver, 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(BRemove);
    buttons->addWidget(BKeepOnly);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(pictures);
    layout->addWidget(LWhat);
    layout->addLayout(buttons);
    // Reads FGrating without a check, so the callers test it first.
    const auto frequency = [this] { return TFrequency{double(FGrating->kx), double(FGrating->ky)}; };
    connect(BRemove, &QPushButton::clicked, this, [this, frequency] {
        if (FGrating) emit removeRequested(frequency());
    });
    connect(BKeepOnly, &QPushButton::clicked, this, [this, frequency] {
        if (FGrating) emit keepOnlyRequested(frequency());
    });
    // After the other parts' filters: a click in teach mode is its own.
    FSpectrum->installEventFilter(this);
}

// Qt runs the filter installed last first, so this one sees a press before those installed
// earlier. Returning false passes the event on; true ends it here, so the view starts no drag from
// this press.
bool TTeachMode::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != FSpectrum || !ActTeach->isChecked() || event->type() != QEvent::MouseButtonPress) return false;
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() != Qt::LeftButton) return false;
    const QRectF image = FSpectrum->ImageRect();
    const QImage& shown = FSpectrum->Image();
    if (!image.contains(mouse->position()) || shown.isNull()) return false;
    const TRunRecord& run = FCore.LastRun();
    if (run.dimensions != 2 || run.result.empty()) return false;
    const int n = static_cast<int>(run.result.size());
    // The view may show the spectrum at another size than the result, so the click goes to a shown
    // pixel first and then to a bin. With n = 256 and 128 shown columns at scale 2, 101 screen
    // pixels in is shown column 50 and bin column 100.
    const int column = static_cast<int>((mouse->position().x() - image.left()) / FSpectrum->Scale()) * n / shown.width();
    const int row = static_cast<int>((mouse->position().y() - image.top()) / FSpectrum->Scale()) * n / shown.height();
    ShowBin(row, column);
    return true;
}

void TTeachMode::ShowBin(int row, int column)
{
    const TRunRecord& run = FCore.LastRun();
    // Set even when no grating comes back: FGrating is then empty and the two buttons do nothing.
    FGrating = GratingOfBin(run, row, column);
    if (!FGrating) {
        emit statusMessage(tr("Teach mode shows the bins of a picture's forward spectrum: untick InvFFT"));
        return;
    }
    const int n = static_cast<int>(run.result.size());
    const std::vector<double> values = GratingValues(*FGrating, n);
    LAlone->setPixmap(Enlarged(GratingPicture(values, *FGrating, n)));
    // Brought to n x n, the size the grating values were made for.
    LOver->setPixmap(Enlarged(GratingOverPicture(FCore.InputImage().scaled(n, n), values, *FGrating)));
    const TBinGrating& g = *FGrating;
    // The zero frequency has no crests, so neither a period nor an angle is given for it.
    const QString period = std::isinf(g.periodPixels)
                               ? tr("no period: the zero frequency is the picture's mean")
                               : tr("period %1 pixels across its crests, which run at right angles to %2°")
                                     .arg(g.periodPixels, 0, 'f', 2)
                                     .arg(g.angleDegrees, 0, 'f', 1);
    // The mirror part has its own %1 and %2 filled in before it is inserted, or the later
    // arguments would go there. For kx = 8, ky = 4 it reads "and its mirror (-8, -4)".
    LWhat->setText(tr("Bin kx = %1, ky = %2 cycles per image%3: %4; amplitude %5 grey levels, phase %6 rad.")
                       .arg(g.kx)
                       .arg(g.ky)
                       .arg(g.ownMirror ? tr(" (its own mirror)") : tr(" and its mirror (%1, %2)").arg(-g.kx).arg(-g.ky))
                       .arg(period)
                       .arg(g.amplitude, 0, 'g', 4)
                       .arg(g.phase, 0, 'f', 2));
    show();
    raise();
}
