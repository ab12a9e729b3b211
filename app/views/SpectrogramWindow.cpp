/*
 * Turns a 1-D run into a spectrogram and draws it in a dialog. ShowRun copies the signal, its
 * sample rate and the display settings into the window. Recompute reads the controls, computes the
 * spectrogram and hands picture, scales and colours to the plot widget, which keeps them for
 * repainting. The menu action, the edits, Choose and a new run shown while the window is visible
 * all lead to Recompute. An empty FValues stands for "no 1-D signal", and an FRate of 0 for "no
 * time calibration".
 */
#include "views/SpectrogramWindow.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "core/display/AxesPainting.h"
#include "core/display/Calibration.h"
#include "core/run/DemoErrors.h"

// The picture with its axes and colour bar.
class TSpectrogramPlot : public QWidget {
public:
    explicit TSpectrogramPlot(QWidget* parent) : QWidget(parent) { setMinimumSize(480, 300); }

    void Show(QImage picture, TBinAxis time, TValueScale frequency, TValueScale decibels, TColorTable palette)
    {
        FPicture = std::move(picture);
        FTime = std::move(time);
        FFrequency = std::move(frequency);
        FDecibels = std::move(decibels);
        FPalette = std::move(palette);
        update();
    }
    void Clear()
    {
        // The scales and colours may stay as they were: paintEvent stops at a null picture before
        // it uses them.
        FPicture = QImage();
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), palette().window());
        if (FPicture.isNull()) return;
        const QFontMetrics metrics = painter.fontMetrics();
        const QMargins margins = AxesMargins(metrics);
        const int bar = ColourBarWidth(metrics) + 8;
        // The space right of the image holds an 8 pixel gap, the colour bar and another 8 pixels;
        // the space below holds the axis margin, then the caption's line with 2 pixels above and
        // below it.
        const QRectF image(margins.left(), 8, width() - margins.left() - bar - 8,
                           height() - 8 - margins.bottom() - metrics.height() - 4);
        painter.drawImage(image, FPicture);
        painter.setPen(palette().windowText().color());
        const QRectF all(0, 0, FPicture.width(), FPicture.height());
        PaintPlotAxes(painter, image, FTime, FFrequency, all, FPicture.height());
        PaintColourBar(painter, QRectF(image.right() + 8, image.top(), cColourBarThickness, image.height()), FDecibels,
                       FPalette);
        PaintScaleCaption(painter, QRectF(image.left(), height() - metrics.height() - 2, image.width(), metrics.height()),
                          FDecibels);
    }

private:
    QImage FPicture;
    TBinAxis FTime;
    TValueScale FFrequency, FDecibels;
    TColorTable FPalette;
};

TSpectrogramWindow::TSpectrogramWindow(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("SpectrogramWindow"));
    setWindowTitle(tr("Spectrogram"));
    ActSpectrogram = new QAction(tr("Spectro&gram…"), this);
    ActSpectrogram->setObjectName(QStringLiteral("ActSpectrogram"));
    ActSpectrogram->setStatusTip(tr("How the spectrum of a 1-D signal changes along it, frame by frame"));
    ActSpectrogram->setEnabled(false);
    // Recomputes before showing, because ShowRun only stores its values while the window is
    // hidden.
    connect(ActSpectrogram, &QAction::triggered, this, [this] {
        Recompute();
        show();
        raise();
    });
    ELength = new QLineEdit(QStringLiteral("256"), this);
    ELength->setObjectName(QStringLiteral("ESpectrogramLength"));
    EHop = new QLineEdit(QStringLiteral("64"), this);
    EHop->setObjectName(QStringLiteral("ESpectrogramHop"));
    CBWindow = new QComboBox(this);
    CBWindow->setObjectName(QStringLiteral("CBSpectrogramWindow"));
    CBWindow->setEditable(true);
    CBWindow->addItems({QStringLiteral("hann"), QStringLiteral("none"), QStringLiteral("tukey:0.5"),
                        QStringLiteral("gauss:0.4")});
    LProblem = new QLabel(this);
    LProblem->setObjectName(QStringLiteral("LSpectrogramProblem"));
    FPlot = new TSpectrogramPlot(this);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(tr("Frame length:"), this));
    row->addWidget(ELength);
    row->addWidget(new QLabel(tr("Hop:"), this));
    row->addWidget(EHop);
    row->addWidget(new QLabel(tr("Window:"), this));
    row->addWidget(CBWindow);
    row->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(LProblem);
    layout->addWidget(FPlot, 1);
    // Connected after the controls are filled, so that adding the first window name does not start
    // a computation. The edits report on Return or loss of focus, the combo box at each change of
    // its text.
    for (QLineEdit* edit : {ELength, EHop}) connect(edit, &QLineEdit::editingFinished, this, &TSpectrogramWindow::Recompute);
    connect(CBWindow, &QComboBox::currentTextChanged, this, &TSpectrogramWindow::Recompute);
    resize(720, 420);
}

void TSpectrogramWindow::ShowRun(const TRunRecord& record, TColourMap map, double floorDb)
{
    const bool oneD = record.dimensions == 1 && !record.input.empty();
    ActSpectrogram->setEnabled(oneD);
    FValues.clear();
    if (oneD) {
        if (!record.exactInput.empty())
            FValues = record.exactInput[0];
        else
            FValues.assign(record.input[0].begin(), record.input[0].end());
    }
    // A step of 0.001 s gives a rate of 1000 Hz.
    FRate = IsTimeCalibration(record.calibration) ? 1 / record.calibration.step : 0;
    FMap = map;
    FFloorDb = floorDb;
    if (isVisible()) Recompute();
}

// Setting the edits' text does not emit editingFinished, and an unchanged window name emits
// nothing either, hence the explicit Recompute. The window is set last so that a recomputation its
// signal starts already reads the new length and hop.
void TSpectrogramWindow::Choose(const QString& length, const QString& hop, const QString& window)
{
    ELength->setText(length);
    EHop->setText(hop);
    CBWindow->setCurrentText(window);
    Recompute();
}

void TSpectrogramWindow::Recompute()
{
    // Dropped first, so that each early return below leaves no spectrogram and a blank plot beside
    // its message.
    FSpectrogram.reset();
    FPlot->Clear();
    if (FValues.empty()) {
        LProblem->setText(tr("A spectrogram is of a 1-D signal: run the pulse, data or a 1-D signal."));
        return;
    }
    // Gives for example "256:64:tukey:0.5"; the window's own parameter adds a further colon.
    const TParsed<TSpectrogramChoice> choice = ParseSpectrogramChoice(
        QStringLiteral("%1:%2:%3").arg(ELength->text().trimmed(), EHop->text().trimmed(), CBWindow->currentText().trimmed()));
    if (!choice.value) {
        LProblem->setText(choice.error);
        return;
    }
    try {
        FSpectrogram = ComputeSpectrogram(FValues, *choice.value);
    } catch (const std::exception& error) {
        LProblem->setText(QString::fromStdString(error.what()));
        return;
    }
    const TSpectrogram& s = *FSpectrogram;
    LProblem->setText(tr("%1 frames of %2 samples, %3 apart").arg(s.frames).arg(s.length).arg(s.hop));
    TBinAxis time;
    time.bins = s.frames;
    time.title = FRate > 0 ? tr("t, s (frame starts)") : tr("frame start, samples");
    // The distance between frame starts: a hop of 64 at 1000 Hz is 0.064 s.
    time.unitStep = FRate > 0 ? s.hop / FRate : s.hop;
    const TValueScale frequency{FRate > 0 ? tr("f, Hz") : tr("f, cycles per sample"), 0, FRate > 0 ? FRate / 2 : 0.5};
    const double largest = *std::max_element(s.modulus.begin(), s.modulus.end());
    // A largest modulus of 100 puts the top at 40 dB, and a floor of 120 then starts the bar at
    // -80 dB. An all-zero spectrum takes 0 dB, since its logarithm would be minus infinity.
    const double top = largest > 0 ? 20 * std::log10(largest) : 0;
    // Picture and colour bar take the same map and floor; changing one alone would make the bar
    // misread the picture.
    FPlot->Show(SpectrogramPicture(s, FMap, FFloorDb), time, frequency, TValueScale{tr("|frame spectrum|, dB"), top - FFloorDb, top},
                ColourTable(FMap));
}
