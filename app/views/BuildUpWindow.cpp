/*
 * Shows a picture rebuilt from its K largest coefficients next to the curve of PSNR against K.
 * ShowRun notes the run and drops what was computed for the one before; Prepare makes the source
 * and the TBuildUp on first need, and Rebuild filters with the mask of the K in FCount and updates
 * the picture, curve, slider and label. The slider's handler and SetCount both set FCount and lead
 * to Rebuild. Until a run has been prepared, Total and Psnr return 0.
 */
#include "views/BuildUpWindow.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QSlider>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace {
constexpr int cSliderSteps = 1000;
}

// The picture rebuilt, as large as fits, one value per pixel scaled evenly.
class TBuildUpPicture : public QWidget {
public:
    explicit TBuildUpPicture(QWidget* parent) : QWidget(parent) { setMinimumSize(256, 256); }
    void Show(const QImage& picture)
    {
        FPicture = picture;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::black);
        if (FPicture.isNull()) return;
        // A 512 x 256 picture in a 300 x 256 widget becomes 300 x 150, drawn 53 pixels down, with
        // black above and below.
        const QSize size = FPicture.size().scaled(this->size(), Qt::KeepAspectRatio);
        painter.drawImage(QRect(QPoint((width() - size.width()) / 2, (height() - size.height()) / 2), size), FPicture);
    }

private:
    QImage FPicture;
};

// PSNR in dB against K, K on a logarithmic axis, the K shown marked.
class TBuildUpCurve : public QWidget {
public:
    explicit TBuildUpCurve(QWidget* parent) : QWidget(parent) { setMinimumSize(300, 256); }
    void Show(const TBuildUp* buildUp, int k)
    {
        FBuildUp = buildUp;
        FCount = k;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), palette().base());
        if (!FBuildUp) return;
        painter.setRenderHint(QPainter::Antialiasing);
        const QFontMetrics metrics = painter.fontMetrics();
        const QRectF plot(metrics.horizontalAdvance(QStringLiteral("100 dB")) + 10, 10,
                          width() - metrics.horizontalAdvance(QStringLiteral("100 dB")) - 24,
                          height() - 2 * metrics.height() - 20);
        const int total = FBuildUp->Count();
        // The finite PSNRs' span, in steps of 10 dB.
        double top = 0;
        // K grows by about 5% and by at least 1, as from 100 to 105, so the number of PSNR calls
        // grows with the logarithm of the total. The last K is left out because its PSNR may be
        // infinite.
        for (int k = 1; k < total; k = std::max(k + 1, static_cast<int>(k * 1.05))) top = std::max(top, FBuildUp->Psnr(k));
        // At least 5 dB of room, rounded out to tens: a largest PSNR of 43 gives a top of 50, and
        // 18 at K = 1 gives a bottom of 10.
        top = std::ceil((top + 5) / 10) * 10;
        const double bottom = std::floor(std::max(0.0, FBuildUp->Psnr(1) - 5) / 10) * 10;
        // At least one decade, or a total of 1 would divide by log10(1) = 0 below.
        const double decades = std::max(1.0, std::log10(static_cast<double>(total)));
        // With a total of 10000, K = 100 lies halfway across. An infinite PSNR is drawn at the top
        // edge.
        const auto at = [&](double k, double psnr) {
            const double y = std::isinf(psnr) ? top : std::clamp(psnr, bottom, top);
            return QPointF(plot.left() + plot.width() * std::log10(k) / decades,
                           plot.bottom() - plot.height() * (y - bottom) / (top - bottom));
        };
        painter.setPen(palette().mid().color());
        for (double db = bottom; db <= top; db += 10) {
            painter.drawLine(at(1, db), at(total, db));
            painter.drawText(QRectF(0, at(1, db).y() - metrics.height() / 2.0, plot.left() - 4, metrics.height()),
                             Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("%1 dB").arg(db));
        }
        for (double k = 1; k <= total; k *= 10) {
            painter.drawLine(at(k, bottom), at(k, top));
            painter.drawText(QRectF(at(k, bottom).x() - 40, plot.bottom() + 2, 80, metrics.height()), Qt::AlignCenter,
                             QString::number(k, 'g', 6));
        }
        painter.setPen(palette().text().color());
        painter.drawText(QRectF(plot.left(), plot.bottom() + metrics.height() + 2, plot.width(), metrics.height()),
                         Qt::AlignCenter, tr("coefficients kept, K (a pair once)"));
        QPolygonF curve;
        // The curve has to end at the total itself: with 103 coefficients the step from 101 to 106
        // is cut to 103, and the next one leaves the loop.
        for (int k = 1; k <= total; k = k == total ? total + 1 : std::min(total, std::max(k + 1, static_cast<int>(k * 1.05))))
            curve << at(k, FBuildUp->Psnr(k));
        painter.setPen(QPen(palette().highlight().color(), 1.5));
        painter.drawPolyline(curve);
        painter.setBrush(palette().highlight());
        painter.drawEllipse(at(FCount, FBuildUp->Psnr(FCount)), 4, 4);
    }

private:
    const TBuildUp* FBuildUp = nullptr;
    int FCount = 1;
};

TBuildUpWindow::TBuildUpWindow(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("BuildUpWindow"));
    setWindowTitle(tr("Build up"));
    ActBuildUp = new QAction(tr("B&uild up…"), this);
    ActBuildUp->setObjectName(QStringLiteral("ActBuildUp"));
    ActBuildUp->setStatusTip(tr("The picture rebuilt from its largest coefficients, from one to all"));
    ActBuildUp->setEnabled(false);
    connect(ActBuildUp, &QAction::triggered, this, [this] {
        Prepare();
        show();
        raise();
    });
    FSlider = new QSlider(Qt::Horizontal, this);
    FSlider->setObjectName(QStringLiteral("SBuildUp"));
    LCount = new QLabel(this);
    LCount->setObjectName(QStringLiteral("LBuildUp"));
    FPicture = new TBuildUpPicture(this);
    FCurve = new TBuildUpCurve(this);
    auto* views = new QHBoxLayout;
    views->addWidget(FPicture, 1);
    views->addWidget(FCurve, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(views, 1);
    layout->addWidget(FSlider);
    layout->addWidget(LCount);
    // A thousand steps from 1 to all, evenly on a logarithmic scale: a few
    // coefficients are as easy to pick as thousands.
    FSlider->setRange(0, cSliderSteps);
    connect(FSlider, &QSlider::valueChanged, this, [this](int position) {
        if (!FBuildUp) return;
        // K is the total raised to the slider's fraction: of 10000 coefficients, position 500 of
        // 1000 keeps 100.
        FCount = std::clamp(static_cast<int>(std::lround(std::pow(FBuildUp->Count(), position / double(cSliderSteps)))), 1,
                            FBuildUp->Count());
        Rebuild();
    });
    resize(720, 400);
}

// Nothing is computed while the window is hidden; its action calls Prepare when it opens.
void TBuildUpWindow::ShowRun(const TRunRecord& record, const TColorTable& inputPalette)
{
    // The address is kept, not a copy, so the record has to stay in place while it is the run
    // shown here.
    FRecord = &record;
    FPalette = inputPalette;
    FSource.reset();
    FBuildUp.reset();
    ActBuildUp->setEnabled(record.dimensions != 0 && !record.input.empty());
    if (isVisible()) Prepare();
}

void TBuildUpWindow::Prepare()
{
    if (!FRecord || FRecord->dimensions == 0 || FRecord->input.empty()) return;
    if (!FBuildUp) {
        FSource = std::make_shared<TFilterSource>(MakeFilterSource(*FRecord, FPalette));
        FBuildUp = std::make_unique<TBuildUp>(*FSource);
    }
    // K is carried from run to run and cut to what this one has.
    FCount = std::clamp(FCount, 1, FBuildUp->Count());
    Rebuild();
}

void TBuildUpWindow::Rebuild()
{
    if (!FBuildUp) return;
    const int k = FCount;
    {
        // Unblocked, the slider would replace K by the K of its rounded position: 5000 of 10000
        // goes to position 925, which stands for 5012.
        const QSignalBlocker blocker(FSlider);
        // The inverse of the slider handler's power. A total of 1 has logarithm 0 to divide by, so
        // the slider then goes to its end.
        FSlider->setValue(FBuildUp->Count() > 1 ? static_cast<int>(std::lround(cSliderSteps * std::log(k) / std::log(FBuildUp->Count())))
                                                : cSliderSteps);
    }
    RunFilterStages(*FSource, FBuildUp->MaskOf(k), FResult);
    FRebuilt = FResult.filtered;
    FPicture->Show(FRebuilt);
    FCurve->Show(FBuildUp.get(), k);
    const double psnr = FBuildUp->Psnr(k);
    LCount->setText(tr("%1 of %2 coefficients (a coefficient and its mirror counting once): PSNR %3")
                        .arg(k)
                        .arg(FBuildUp->Count())
                        .arg(std::isinf(psnr) ? tr("infinite, the picture itself") : tr("%1 dB").arg(psnr, 0, 'f', 2)));
}

// K may be out of range here: Prepare brings it between 1 and the total when there is a run.
void TBuildUpWindow::SetCount(int k)
{
    FCount = k;
    Prepare();
}

int TBuildUpWindow::Count() const
{
    return FCount;
}

int TBuildUpWindow::Total() const
{
    return FBuildUp ? FBuildUp->Count() : 0;
}

double TBuildUpWindow::Psnr() const
{
    return FBuildUp ? FBuildUp->Psnr(FCount) : 0;
}
