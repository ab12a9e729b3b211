// TForm1's axes and colour bars around the images. They are drawn once the
// window is large enough to give them room beside the images; at the
// designed size the window looks as designed.
#include <QPainter>
#include <QScreen>
#include <QWidget>

#include "views/ImageView.h"
#include "UnitMain_KEP.h"
#include "core/display/AxesPainting.h"
#include "core/display/ShownImage.h"

namespace {

constexpr int cBarGap = 10;
constexpr int cCaptionLines = 2;

QMargins AnnotationMargins(const QFontMetrics& metrics)
{
    QMargins margins = AxesMargins(metrics);
    margins.setRight(cBarGap + ColourBarWidth(metrics));
    margins.setBottom(margins.bottom() + cCaptionLines * metrics.height());
    return margins;
}

}  // namespace

void TForm1::LargerViewsClick(QObject*)
{
    // Room beside both images for the axes and colour bars (PlaceForSize
    // gives each image half the extra width), below for the axis and caption.
    const QMargins margins = AnnotationMargins(QFontMetrics(font()));
    const int wanted = 2 * (margins.left() + margins.right());
    const QSize area = ClientArea->size();
    QSize grown(std::max(width(), width() - area.width() + ClientArea->minimumSize().width() + wanted),
                std::max(height(), height() - area.height() + ClientArea->minimumSize().height() + margins.top() + margins.bottom()));
    if (const QScreen* shownOn = screen()) {
        const QSize frame = frameGeometry().size() - size();
        grown = grown.boundedTo(shownOn->availableGeometry().size() - frame);
    }
    resize(grown);
}

void TForm1::ShowAxes()
{
    const QMargins margins = AnnotationMargins(QFontMetrics(font()));
    const bool room = FAreaGrowth >= margins.left() + margins.right();
    for (TImageView* view : {Image1, Image2}) {
        // After a failed run Image1 may no longer show the record's input.
        const bool drawn = view == Image1 ? FCore.Image1Drawn && FCore.InputShowsLastRun : FCore.Image2Drawn;
        const bool shown = room && drawn && FCore.LastRun.dimensions != 0;
        view->SetMargins(shown ? margins : QMargins());
        if (shown)
            view->PaintOverlay = [this, view](QPainter& painter) { PaintAxes(view, painter); };
        else
            view->PaintOverlay = nullptr;
        view->update();
    }
}

TColourBar TForm1::ColourBarOf(const TImageView* view) const
{
    const TRunRecord& record = FCore.LastRun;
    if (view == Image2) return OutputColourBar(record, SelectedColourMap());
    if (FFilter->ShownLeftView() == TLeftView::Difference) return {DifferenceScale(), FCore.Image1Bitmap.Palette()};
    return {InputScale(record), FCore.Image1Bitmap.Palette()};
}

void TForm1::PaintAxes(TImageView* view, QPainter& painter)
{
    const TRunRecord& record = FCore.LastRun;
    const QImage& shown = view->Image();
    if (record.dimensions == 0 || record.result.empty() || shown.isNull()) return;
    const bool output = view == Image2;
    const QFontMetrics metrics(font());
    painter.setFont(font());
    painter.setPen(Qt::white);  // on the window's teal
    const QRectF image = view->VisibleImageRect();
    // The view's pixels are the record's bins, scaled to what is shown.
    const QRectF pixels = view->VisibleDataRect();
    const TBinAxis x = output ? OutputAxisX(record) : InputAxisX(record);
    const double perPixelX = static_cast<double>(x.bins) / shown.width();
    const TColourBar bar = ColourBarOf(view);
    if (record.dimensions == 1) {
        PaintPlotAxes(painter, image, x, bar.scale, pixels.left() * perPixelX, pixels.right() * perPixelX);
    } else {
        const TBinAxis y = output ? OutputAxisY(record) : InputAxisY(record);
        const double perPixelY = static_cast<double>(y.bins) / shown.height();
        PaintImageAxes(painter, image, x, y,
                       QRectF(pixels.left() * perPixelX, pixels.top() * perPixelY, pixels.width() * perPixelX,
                              pixels.height() * perPixelY));
        // Complex colouring: the hue's key above a shorter bar of brightness.
        const double keyRoom = bar.hueKey ? cHueKeySide + metrics.height() : 0;
        if (bar.hueKey) PaintHueKey(painter, QPointF(image.right() + cBarGap, image.top()));
        PaintColourBar(painter,
                       QRectF(image.right() + cBarGap, image.top() + keyRoom, cColourBarThickness, image.height() - keyRoom),
                       bar.scale, bar.colours);
    }
    const double below = image.bottom() + AxesMargins(metrics).bottom();
    PaintScaleCaption(painter, QRectF(image.left(), below, view->width() - image.left(), cCaptionLines * metrics.height()),
                      bar.scale);
}
