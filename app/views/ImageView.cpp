/*
 * Draws an image or a plot in a widget and lets the user zoom with the wheel and pan by dragging.
 * FZoom holds the view as a fit flag, the shown width and the image fraction at the area's centre;
 * Scale and Origin turn it into a scale and a position at each call, so painting, hit tests and
 * dragging agree. Zooming and panning by the user go through UserChangedZoom, which repaints and
 * emits zoomChanged. Scales below 1 are painted by averaging, whole scales above 1 by copying
 * pixels, and fractional ones above 1 smoothly.
 */
#include "views/ImageView.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Zoom steps are powers of two, so that magnified pixels are whole squares
// of screen pixels, all of one size.
constexpr double cMaxScale = 64;
constexpr int cWheelStep = 120;  // eighths of a degree per notch

// The power strictly above: 1 gives 2 and 3 gives 4. The 1e-9 counts a scale just short of a power
// as that power, so 4 with a tiny rounding error still goes to 8.
double NextPowerOfTwo(double scale)
{
    return std::exp2(std::floor(std::log2(scale) + 1e-9) + 1);
}

// The power strictly below: 4 gives 2, and 3 gives 2 as well.
double PreviousPowerOfTwo(double scale)
{
    return std::exp2(std::ceil(std::log2(scale) - 1e-9) - 1);
}

// Where one axis of an image `shown` pixels long lies in an area: centred
// when it fits, else with the fraction `centre` at the area's centre but
// never leaving part of the area empty. Whole pixels, so that magnified
// pixels line up with the screen's; rounded up, so that the image pixel
// under a point stays there when zooming about it by whole factors.
double AxisOrigin(int areaStart, int areaLength, double shown, double centre)
{
    if (shown <= areaLength) return areaStart + std::floor((areaLength - shown) / 2);
    const double origin = areaStart + areaLength / 2.0 - centre * shown;
    // With an area of 100 from 0 and 400 shown, centre 0.5 gives -150, while centre 0 is held at 0
    // and centre 1 at -300. The 1e-6 keeps a rounding error just above a whole number from moving
    // the image by a pixel.
    return std::ceil(std::clamp(origin, areaStart + areaLength - shown, double(areaStart)) - 1e-6);
}

// How each source pixel of one axis spreads over the reduced pixels: at
// most two, as a reduced pixel is wider than a source pixel.
struct TSpread {
    int first;
    double firstWeight;  // the rest goes to first + 1
};

// `scale` must be above 0 and at most 1 for two reduced pixels to be enough. At 0.4 a reduced
// pixel is 2.5 source pixels wide, so source pixel 2 gives half to reduced pixel 0 and half to 1.
std::vector<TSpread> Spreads(int sourceLength, double scale, int reducedLength)
{
    std::vector<TSpread> spreads(static_cast<std::size_t>(sourceLength));
    for (int s = 0; s < sourceLength; ++s) {
        const int first = std::min(static_cast<int>(std::floor(s * scale)), reducedLength - 1);
        // The part of [s, s + 1) left of the next reduced pixel's start.
        const double border = (first + 1) / scale;
        const double weight = first + 1 >= reducedLength ? 1.0 : std::clamp(border - s, 0.0, 1.0);
        spreads[static_cast<std::size_t>(s)] = {first, weight};
    }
    return spreads;
}

// The source length that falls in each reduced pixel, by which the sums are later divided. Six
// pixels at 0.4 give 2.5, 2.5 and 1: dividing the last by 2.5 would darken the edge.
std::vector<double> Coverage(const std::vector<TSpread>& spreads, int reducedLength)
{
    std::vector<double> total(static_cast<std::size_t>(reducedLength), 0.0);
    for (const TSpread& s : spreads) {
        total[s.first] += s.firstWeight;
        if (s.firstWeight < 1) total[s.first + 1] += 1 - s.firstWeight;
    }
    return total;
}

// A palette of greys counts too, so that such images can be summed in one channel.
bool IsGrey(const QImage& image)
{
    if (image.format() == QImage::Format_Grayscale8) return true;
    if (image.format() != QImage::Format_Indexed8) return false;
    const QList<QRgb> table = image.colorTable();
    return std::all_of(table.begin(), table.end(),
                       [](QRgb c) { return qRed(c) == qGreen(c) && qGreen(c) == qBlue(c); });
}

// The image index under screen position `at` of an axis: where the screen
// pixel's top-left corner lies (as NearestSource maps a reduced image).
// The tolerance keeps corners that lie exactly on a border there.
int ImageIndex(double at, double origin, double scale)
{
    return static_cast<int>(std::floor((at - origin) / scale + 1e-9));
}

// Clamped to the image, as the visible rectangle is rounded outwards and may reach a little past
// it.
std::vector<int> NearestIndexes(int first, int count, double origin, double scale, int length)
{
    std::vector<int> indexes(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) indexes[i] = std::clamp(ImageIndex(first + i, origin, scale), 0, length - 1);
    return indexes;
}

// `Pixel` must have the size of the images' pixels, and both images must have the same format, as
// the values are copied unchanged. The index lists are worked out beforehand, so the inner loop
// does no arithmetic on scales.
template <class Pixel>
void CopyNearest(const QImage& source, QImage& target, const std::vector<int>& columns, const std::vector<int>& rows)
{
    for (int y = 0; y < target.height(); ++y) {
        const auto* from = reinterpret_cast<const Pixel*>(source.constScanLine(rows[y]));
        auto* to = reinterpret_cast<Pixel*>(target.scanLine(y));
        for (int x = 0; x < target.width(); ++x) to[x] = from[columns[x]];
    }
}

// The visible screen rectangle of a magnified image, each screen pixel a
// copy of the image pixel under it.
QImage Magnified(const QImage& image, double scale, QPointF origin, const QRect& visible)
{
    const QImage source = image.depth() == 8 || image.depth() == 32 ? image : image.convertToFormat(QImage::Format_ARGB32);
    QImage target(visible.size(), source.format());
    if (source.format() == QImage::Format_Indexed8) target.setColorTable(source.colorTable());
    const auto columns = NearestIndexes(visible.left(), visible.width(), origin.x(), scale, source.width());
    const auto rows = NearestIndexes(visible.top(), visible.height(), origin.y(), scale, source.height());
    if (source.depth() == 8)
        CopyNearest<uchar>(source, target, columns, rows);
    else
        CopyNearest<QRgb>(source, target, columns, rows);
    return target;
}

}  // namespace

// Each reduced pixel is the mean of the source area it covers, weighted by the part of each source
// pixel inside it. Rows and columns are treated separately through Spreads, and the weights are
// divided out at the end. Greys are kept in one channel and returned as Grayscale8, anything else
// as RGB32.
QImage AreaReduced(const QImage& image, double scale)
{
    const bool grey = IsGrey(image);
    const QImage source = grey || image.depth() == 32 || image.format() == QImage::Format_Indexed8
                              ? image
                              : image.convertToFormat(QImage::Format_RGB32);
    // Rounded up so that a partly covered last pixel is kept: 255 at 0.5 gives 128. The 1e-9 stops
    // a product just above a whole number from adding an empty column.
    const int width = std::max(1, static_cast<int>(std::ceil(source.width() * scale - 1e-9)));
    const int height = std::max(1, static_cast<int>(std::ceil(source.height() * scale - 1e-9)));
    const auto columns = Spreads(source.width(), scale, width);
    const auto rows = Spreads(source.height(), scale, height);
    const auto columnCover = Coverage(columns, width);
    const auto rowCover = Coverage(rows, height);
    const int channels = grey ? 1 : 3;
    const QList<QRgb> table = source.colorTable();

    // Each source row reduced across, then added into the one or two
    // reduced rows it covers.
    std::vector<double> sums(static_cast<std::size_t>(width) * height * channels, 0.0);
    std::vector<double> across(static_cast<std::size_t>(width) * channels);
    for (int y = 0; y < source.height(); ++y) {
        std::fill(across.begin(), across.end(), 0.0);
        const uchar* bytes = source.constScanLine(y);
        const auto* rgb = reinterpret_cast<const QRgb*>(bytes);
        for (int x = 0; x < source.width(); ++x) {
            double value[3];
            if (source.depth() == 8) {
                // Colours are averaged, not palette indexes; value() gives 0 for an index outside
                // the table.
                const QRgb c = source.format() == QImage::Format_Indexed8 ? table.value(bytes[x]) : qRgb(bytes[x], bytes[x], bytes[x]);
                value[0] = qRed(c), value[1] = qGreen(c), value[2] = qBlue(c);
            } else {
                value[0] = qRed(rgb[x]), value[1] = qGreen(rgb[x]), value[2] = qBlue(rgb[x]);
            }
            const TSpread& s = columns[x];
            for (int c = 0; c < channels; ++c) {
                across[s.first * channels + c] += s.firstWeight * value[c];
                if (s.firstWeight < 1) across[(s.first + 1) * channels + c] += (1 - s.firstWeight) * value[c];
            }
        }
        const TSpread& r = rows[y];
        for (int row = r.first; row <= std::min(r.first + 1, height - 1); ++row) {
            const double weight = row == r.first ? r.firstWeight : 1 - r.firstWeight;
            if (weight <= 0) continue;
            double* sum = &sums[static_cast<std::size_t>(row) * width * channels];
            for (std::size_t i = 0; i < across.size(); ++i) sum[i] += weight * across[i];
        }
    }

    QImage reduced(width, height, grey ? QImage::Format_Grayscale8 : QImage::Format_RGB32);
    auto level = [](double v) { return static_cast<int>(std::clamp(std::floor(v + 0.5), 0.0, 255.0)); };
    for (int y = 0; y < height; ++y) {
        const double* sum = &sums[static_cast<std::size_t>(y) * width * channels];
        uchar* line = reduced.scanLine(y);
        for (int x = 0; x < width; ++x) {
            const double area = columnCover[x] * rowCover[y];
            if (grey)
                line[x] = static_cast<uchar>(level(sum[x] / area));
            else
                reinterpret_cast<QRgb*>(line)[x] = qRgb(level(sum[3 * x] / area), level(sum[3 * x + 1] / area),
                                                        level(sum[3 * x + 2] / area));
        }
    }
    return reduced;
}

TImageView::TImageView(QWidget* parent) : QWidget(parent)
{
    // Without tracking, moves would arrive only while a button is held, and `hovered` with them.
    setMouseTracking(true);
}

void TImageView::SetImage(const QImage& image)
{
    // The zoom is kept for an image of the same size, so the same part stays in view; the stored
    // width and centre would not suit another size.
    if (image.size() != FImage.size()) FZoom = {};
    FImage = image;
    update();
}

void TImageView::SetMargins(const QMargins& margins)
{
    FMargins = margins;
    update();
}

void TImageView::SetPlotPainter(std::function<void(QPainter&)> paint)
{
    FPaintPlot = std::move(paint);
    update();
}

// The size in image units before scaling. A plot is a square as high as the image, whatever its
// width: 1024 columns and 256 rows make each column 0.25 wide, which is what ColumnWidth returns.
QSizeF TImageView::Shape() const
{
    if (IsPlot()) return {double(FImage.height()), double(FImage.height())};
    return FImage.size();
}

double TImageView::ColumnWidth() const
{
    return FImage.isNull() ? 1 : Shape().width() / FImage.width();
}

QRect TImageView::ImageArea() const
{
    return rect().marginsRemoved(FMargins);
}

// For a 256 x 256 image in an area of 600 x 600, 599 / 256 = 2.34 becomes 2. An area with no room
// left gives 1e-6, so that the scale can still be divided by.
double TImageView::FitScale() const
{
    if (FImage.isNull()) return 1;
    // As the designed control, fitted images leave the area's last column
    // and row to the window: a 256 x 256 image shows 1:1 in 257 x 257.
    const QRect area = ImageArea().adjusted(0, 0, -1, -1);
    const QSizeF shape = Shape();
    const double scale = std::min(area.width() / shape.width(), area.height() / shape.height());
    // Magnified by whole factors only, so that every image pixel is a square
    // of the same size, unless a smooth fit was asked for or it is a plot.
    if (scale >= 1) return FSmoothFit || IsPlot() ? scale : std::floor(scale);
    return std::max(scale, 1e-6);
}

void TImageView::SetSmoothFit(bool smooth)
{
    if (smooth == FSmoothFit) return;
    FSmoothFit = smooth;
    update();
}

bool TImageView::Interpolates() const
{
    const double scale = Scale();
    return !FImage.isNull() && !IsPlot() && scale > 1 && scale != std::floor(scale);
}

// A fit is worked out at each call and so follows the widget's size; a zoom is stored as a width,
// 1024 for an image 256 wide being scale 4.
double TImageView::Scale() const
{
    if (FZoom.fit || FImage.isNull()) return FitScale();
    return FZoom.shownWidth / Shape().width();
}

QPointF TImageView::Origin(double scale, QPointF centre) const
{
    const QRect area = ImageArea();
    const QSizeF shape = Shape();
    return {AxisOrigin(area.left(), area.width(), shape.width() * scale, centre.x()),
            AxisOrigin(area.top(), area.height(), shape.height() * scale, centre.y())};
}

QRectF TImageView::ImageRect() const
{
    const double scale = Scale();
    return {Origin(scale, FZoom.centre), Shape() * scale};
}

QRect TImageView::VisibleImageRect() const
{
    return ImageRect().toAlignedRect().intersected(ImageArea());
}

QRectF TImageView::VisibleDataRect() const
{
    const QRectF shown = VisibleImageRect();
    const QPointF origin = ImageRect().topLeft();
    const double across = Scale() * ColumnWidth();
    const double down = Scale();
    return {(shown.left() - origin.x()) / across, (shown.top() - origin.y()) / down, shown.width() / across,
            shown.height() / down};
}

QSizeF TImageView::PixelSize() const
{
    return {Scale() * ColumnWidth(), Scale()};
}

QPointF TImageView::ImagePoint(QPointF at) const
{
    const QPointF offset = at - ImageRect().topLeft();
    const QSizeF pixel = PixelSize();
    return {offset.x() / pixel.width(), offset.y() / pixel.height()};
}

std::optional<QPoint> TImageView::DataPoint(QPoint at) const
{
    if (FImage.isNull() || !VisibleImageRect().contains(at)) return std::nullopt;
    const double scale = Scale();
    const QPointF origin = Origin(scale, FZoom.centre);
    // For an image magnified by whole factors this is the mapping it was drawn with, so the pixel
    // named is the pixel seen there.
    const QPoint data(ImageIndex(at.x(), origin.x(), scale * ColumnWidth()), ImageIndex(at.y(), origin.y(), scale));
    if (!FImage.rect().contains(data)) return std::nullopt;
    return data;
}

// Emits no zoomChanged, so a handler of that signal can copy the zoom to another view without the
// two answering each other.
void TImageView::SetZoom(const TViewZoom& zoom)
{
    FZoom = zoom;
    update();
}

void TImageView::CentreOn(QPointF point, double scale)
{
    if (FImage.isNull()) return;
    const QSizeF shape = Shape();
    FZoom.fit = false;
    // A scale already larger than the one asked for is kept, up to 64: a view at 8 asked for 4
    // stays at 8.
    FZoom.shownWidth = shape.width() * std::min(std::max(Scale(), scale), cMaxScale);
    FZoom.centre = {std::clamp(point.x() * ColumnWidth() / shape.width(), 0.0, 1.0),
                    std::clamp(point.y() / shape.height(), 0.0, 1.0)};
    UserChangedZoom();
}

void TImageView::UserChangedZoom()
{
    update();
    emit zoomChanged();
}

void TImageView::ZoomFit()
{
    FZoom = {};
    UserChangedZoom();
}

void TImageView::ZoomActual()
{
    ZoomAbout(1, QRectF(ImageArea()).center());
}

void TImageView::ZoomIn(QPointF about)
{
    const double scale = Scale();
    // At 64 this stays put. A tiny image may fit at more, say 100, and is then kept at 100 and not
    // thrown back to 64.
    ZoomAbout(std::min(NextPowerOfTwo(scale), std::max(cMaxScale, scale)), about);
}

void TImageView::ZoomOut(QPointF about)
{
    const double scale = PreviousPowerOfTwo(Scale());
    // At or below the fit the view returns to fitting, so it follows the widget's size again.
    if (scale <= FitScale())
        ZoomFit();
    else
        ZoomAbout(scale, about);
}

void TImageView::ZoomAbout(double scale, QPointF about)
{
    if (FImage.isNull()) return;
    const double old = Scale();
    // With origin 0 and scale 2, screen 100 is image point 50; at scale 4 the origin becomes 100 -
    // 200 = -100, which leaves that point at 100. Near an edge Origin may still shift it to keep
    // the area filled.
    const QPointF image = (about - Origin(old, FZoom.centre)) / old;  // the image point under `about`
    SetScaleAndOrigin(scale, about - image * scale);
}

// Stores the position as the image fraction at the area's centre, which Origin turns back: with an
// area of 100 from 0, origin -150 and 400 shown, (50 + 150) / 400 = 0.5.
void TImageView::SetScaleAndOrigin(double scale, QPointF origin)
{
    const QRectF area = ImageArea();
    const QSizeF shown = Shape() * scale;
    FZoom.fit = false;
    FZoom.shownWidth = shown.width();
    FZoom.centre = {std::clamp((area.center().x() - origin.x()) / shown.width(), 0.0, 1.0),
                    std::clamp((area.center().y() - origin.y()) / shown.height(), 0.0, 1.0)};
    UserChangedZoom();
}

const QImage& TImageView::Reduced(double scale) const
{
    // The cache holds one image at one scale; cacheKey changes when the image's contents do, so a
    // repaint with nothing changed costs no new averaging.
    if (FReducedKey != FImage.cacheKey() || FReducedScale != scale || FReduced.isNull()) {
        FReduced = AreaReduced(FImage, scale);
        FReducedKey = FImage.cacheKey();
        FReducedScale = scale;
    }
    return FReduced;
}

bool TImageView::event(QEvent* event)
{
    if (event->type() != QEvent::ToolTip) return QWidget::event(event);
    const auto* help = static_cast<QHelpEvent*>(event);
    const QString text = ToolTipAt ? ToolTipAt(help->pos()) : QString();
    if (text.isEmpty()) {
        QToolTip::hideText();
        event->ignore();
        return true;
    }
    // Tied to the one pixel: moving on hides it, as the value changes.
    QToolTip::showText(help->globalPos(), text, this, QRect(help->pos(), QSize(1, 1)));
    return true;
}

void TImageView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect visible = VisibleImageRect();
    const bool interpolated = Interpolates();
    if (!FImage.isNull() && !visible.isEmpty() && IsPlot()) {
        painter.save();
        painter.setClipRect(visible);
        FPaintPlot(painter);
        if (PaintOverImage) PaintOverImage(painter);  // over the plot: a 1-D mask's tint
        painter.restore();
    } else if (!FImage.isNull() && !visible.isEmpty()) {
        const double scale = Scale();
        const QPointF origin = Origin(scale, FZoom.centre);
        const QPoint corner = origin.toPoint();
        if (scale == 1) {
            painter.drawImage(visible.topLeft(), FImage, visible.translated(-corner));
        } else if (interpolated) {
            // Only the visible part, scaled smoothly.
            const QRectF source((QPointF(visible.topLeft()) - origin) / scale, QSizeF(visible.size()) / scale);
            painter.save();
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.drawImage(QRectF(visible), FImage, source);
            painter.restore();
        } else if (scale > 1) {
            // Built for the visible rectangle only, as at scale 64 a whole image 256 pixels wide
            // would take 16384.
            painter.drawImage(visible.topLeft(), Magnified(FImage, scale, origin, visible));
        } else {
            painter.drawImage(visible.topLeft(), Reduced(scale), visible.translated(-corner));
        }
        // Clipped to the image, unlike PaintOverlay at the end, which may draw over the whole
        // widget.
        if (PaintOverImage) {
            painter.save();
            painter.setClipRect(visible);
            PaintOverImage(painter);
            painter.restore();
        }
    }
    if (interpolated && !visible.isEmpty()) {
        // Interpolated colours are not the data's: say so where it shows.
        const QString note = tr("pixels interpolated");
        const QFontMetrics metrics(font());
        const QRect box(visible.left() + 2, visible.bottom() - metrics.height() - 2,
                        metrics.horizontalAdvance(note) + 6, metrics.height() + 2);
        painter.fillRect(box, QColor(0, 0, 0, 140));
        painter.setPen(Qt::white);
        painter.drawText(box, Qt::AlignCenter, note);
    }
    if (PaintOverlay) PaintOverlay(painter);
}

void TImageView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    FDragFrom = event->position();
    FDragOrigin = ImageRect().topLeft();
}

void TImageView::mouseMoveEvent(QMouseEvent* event)
{
    // Measured from the press and not from the last move, so rounding and the stops at the edges
    // do not add up. A fitted view does not pan.
    if (FDragFrom && (event->buttons() & Qt::LeftButton) && !FZoom.fit)
        SetScaleAndOrigin(Scale(), FDragOrigin + event->position() - *FDragFrom);
    emit hovered(event->position().toPoint());
}

void TImageView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) FDragFrom.reset();
    QWidget::mouseReleaseEvent(event);
}

void TImageView::wheelEvent(QWheelEvent* event)
{
    // Fine wheels and touchpads can send less than a notch at a time: three steps of 40 make one
    // zoom, and what is left over stays for the next event.
    FWheelAngle += event->angleDelta().y();
    for (; FWheelAngle >= cWheelStep; FWheelAngle -= cWheelStep) ZoomIn(event->position());
    for (; FWheelAngle <= -cWheelStep; FWheelAngle += cWheelStep) ZoomOut(event->position());
    event->accept();
}

void TImageView::leaveEvent(QEvent*)
{
    // A long tool tip would otherwise stay over the other image.
    if (QToolTip::isVisible()) QToolTip::hideText();
    emit left();
}
