/*
 * Draws axes, grids, colour bars and hue keys around an image whose rectangle the caller has
 * already placed. Tick positions come from BinTicks and NiceTicks as pixels from the image's left
 * or top edge and are offset here. AxesMargins and ColourBarWidth tell the caller how much room to
 * leave, and add up the same gaps that the painting functions use. Everything is drawn with the
 * painter's current font and pen, and changes to its state are undone before returning.
 */
#include "core/display/AxesPainting.h"

#include <QImage>
#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/display/ColourMap.h"
#include "core/display/PlotLine.h"

namespace {

constexpr int cTick = 4;
constexpr int cOriginTick = 8;
constexpr int cGap = 2;
// The widest label an axis writes: bins and frequencies of the largest
// pictures, values with three digits and an exponent.
const QString cWidestBinLabel = QStringLiteral("-00000");
const QString cWidestValueLabel = QStringLiteral("-8.88e-88");

// Labels are centred on their ticks, so a distance above the label's width keeps neighbours apart.
// The bin count is measured with a minus sign because re-centred frequencies go negative: 256 bins
// are measured as "-256", plus three average characters.
double BinSpacing(const QFontMetrics& metrics, const TBinAxis& axis)
{
    return metrics.horizontalAdvance(QString::number(-axis.bins)) + 3 * metrics.averageCharWidth();
}

void PaintOriginMark(QPainter& painter, QPointF tip, QPointF direction)
{
    // A small filled arrow pointing at the origin's row or column.
    const QPointF across(-direction.y(), direction.x());
    // `direction` has length 1, so the arrow is 5 pixels long and 6 wide at its base. For (0, -1)
    // the base lies 5 pixels below the tip and the arrow points up.
    const QPointF base = tip - direction * 5;
    const QPointF points[] = {tip, base + across * 3, base - across * 3};
    // The fill brush must not stay set, or shapes drawn later would be filled as well.
    painter.save();
    painter.setBrush(painter.pen().color());
    painter.drawPolygon(points, 3);
    painter.restore();
}

std::vector<TTick> XTicks(const QFontMetrics& metrics, const QRectF& image, const TBinAxis& axis, double from, double to)
{
    return BinTicks(axis, from, to, image.width(), BinSpacing(metrics, axis));
}

void PaintXAxis(QPainter& painter, const QRectF& image, const TBinAxis& axis, const std::vector<TTick>& ticks)
{
    const QFontMetrics metrics(painter.font());
    const double bottom = image.bottom();
    for (const TTick& tick : ticks) {
        const double x = image.left() + tick.at;
        // The origin's longer tick also pushes its label down by 4 pixels, as the label's place is
        // counted from the tick's end.
        const int length = tick.origin ? cOriginTick : cTick;
        painter.drawLine(QPointF(x, bottom), QPointF(x, bottom + length));
        QFont font = painter.font();
        font.setBold(tick.origin);
        painter.save();
        painter.setFont(font);
        // Measured in the font the label is drawn with, since bold text is usually wider; the 2
        // extra pixels guard against rounding at the edges.
        const double width = QFontMetrics(font).horizontalAdvance(tick.label);
        painter.drawText(QRectF(x - width / 2 - 1, bottom + length + cGap, width + 2, metrics.height()),
                         Qt::AlignCenter, tick.label);
        painter.restore();
        if (tick.origin) PaintOriginMark(painter, QPointF(x, bottom + 2), QPointF(0, -1));
    }
    // Leaves room for the longer origin tick even when the axis has none, so the title's height is
    // the same for all runs.
    const QRectF title(image.left(), bottom + cOriginTick + cGap + metrics.height(), image.width(), metrics.height());
    painter.drawText(title, Qt::AlignHCenter | Qt::AlignTop, axis.title);
}

// The y axis's ticks at `ticks` (pixels from the top), labels right-aligned
// against the ticks, the title turned a quarter left.
void PaintYAxis(QPainter& painter, const QRectF& image, const std::vector<TTick>& ticks, const QString& title)
{
    const QFontMetrics metrics(painter.font());
    const double left = image.left();
    // The title close to the widest label written, within the room AxesMargins keeps.
    double labelWidth = metrics.horizontalAdvance(QStringLiteral("0"));
    // Takes the widest of the labels written, with one pixel to spare; "0" is the least width when
    // there are no ticks.
    for (const TTick& tick : ticks) labelWidth = std::max<double>(labelWidth, metrics.horizontalAdvance(tick.label) + 1);
    for (const TTick& tick : ticks) {
        const double y = image.top() + tick.at;
        const int length = tick.origin ? cOriginTick : cTick;
        // Ending left of the image: a line includes its last pixel.
        painter.drawLine(QPointF(left - length, y), QPointF(left - 1, y));
        QFont font = painter.font();
        font.setBold(tick.origin);
        painter.save();
        painter.setFont(font);
        painter.drawText(QRectF(left - length - cGap - labelWidth, y - metrics.height() / 2.0, labelWidth,
                                metrics.height()),
                         Qt::AlignRight | Qt::AlignVCenter, tick.label);
        painter.restore();
        if (tick.origin) PaintOriginMark(painter, QPointF(left - 2, y), QPointF(1, 0));
    }
    painter.save();
    // Counts leftwards from the image: tick, gap, labels, gap, title. With labels 30 wide and text
    // 13 high, the title starts 8 + 2 + 30 + 2 + 13 = 55 pixels left of it.
    const double x = left - cOriginTick - cGap - labelWidth - cGap - metrics.height();
    painter.translate(x, image.center().y());
    // After the turn, x runs up the picture and y to the right. The rectangle starting at minus
    // half the image's height is therefore centred on the image, and the title reads upwards.
    painter.rotate(-90);
    painter.drawText(QRectF(-image.height() / 2, 0, image.height(), metrics.height()), Qt::AlignHCenter | Qt::AlignTop,
                     title);
    painter.restore();
}

void PaintFrame(QPainter& painter, const QRectF& image)
{
    painter.save();
    // drawRect fills with the current brush, which would paint over the image inside the frame.
    painter.setBrush(Qt::NoBrush);
    // Half a pixel outwards on each side, so the line runs around the image rather than on its
    // outer pixels.
    painter.drawRect(image.adjusted(-0.5, -0.5, 0.5, 0.5));
    painter.restore();
}

}  // namespace

QMargins AxesMargins(const QFontMetrics& metrics)
{
    // The same sum as in PaintYAxis, but with the widest value label instead of the widest one
    // written, so the margin does not depend on the run. Gaps changed there have to be changed
    // here too.
    const int left = cOriginTick + cGap + metrics.horizontalAdvance(cWidestValueLabel) + cGap + metrics.height() + cGap;
    // One line of text for the tick labels and one for the title, below the longest tick as in
    // PaintXAxis.
    const int bottom = cOriginTick + cGap + 2 * metrics.height() + cGap;
    return {left, 0, 0, bottom};
}

// The disc starts at `topLeft`, but the π is written to the left of that point, so the caller has
// to keep a gap free there.
void PaintHueKey(QPainter& painter, const QPointF& topLeft)
{
    PaintHueDisc(painter, topLeft);
    const QRectF ring(topLeft, QSizeF(cHueKeySide, cHueKeySide));
    const QFontMetrics metrics(painter.font());
    painter.drawText(QPointF(ring.right() + 2, ring.center().y() + metrics.ascent() / 2.0 - 1), QStringLiteral("0"));
    painter.drawText(QPointF(ring.left() - 2 - metrics.horizontalAdvance(QStringLiteral("π")),
                             ring.center().y() + metrics.ascent() / 2.0 - 1),
                     QStringLiteral("π"));
}

void PaintHueDisc(QPainter& painter, const QPointF& topLeft)
{
    // Each wedge covers 5 degrees, 80 of drawPie's sixteenths. It is drawn with 81, so that it
    // overlaps the next one slightly and no seam shows between them.
    constexpr int cSteps = 72;
    const QRectF ring(topLeft, QSizeF(cHueKeySide, cHueKeySide));
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    for (int i = 0; i < cSteps; ++i) {
        // The half step takes the colour from the wedge's middle: the first wedge, 0 to 5 degrees,
        // has the hue of 2.5 degrees.
        const double angle = 2 * std::numbers::pi * (i + 0.5) / cSteps;
        painter.setBrush(QColor(ComplexColour(MakeComplex(std::cos(angle), std::sin(angle)), std::log1p(1.0))));
        // drawPie: sixteenths of a degree, counter-clockwise from 3 o'clock.
        painter.drawPie(ring, i * 360 * 16 / cSteps, 360 * 16 / cSteps + 1);
    }
    painter.restore();
}

int ColourBarWidth(const QFontMetrics& metrics)
{
    // Measured from the bar's left edge. The gap between image and bar is the caller's to add.
    return cColourBarThickness + cTick + cGap + metrics.horizontalAdvance(cWidestValueLabel);
}

void PaintImageAxes(QPainter& painter, const QRectF& image, const TBinAxis& x, const TBinAxis& y,
                    const QRectF& visible)
{
    PaintFrame(painter, image);
    PaintXAxis(painter, image, x, XTicks(QFontMetrics(painter.font()), image, x, visible.left(), visible.right()));
    // Vertical ticks need one line of text between them.
    const QFontMetrics metrics(painter.font());
    // Labels on this axis are stacked, so their height and not their width sets the spacing.
    PaintYAxis(painter, image, BinTicks(y, visible.top(), visible.bottom(), image.height(), 2.0 * metrics.height()),
               y.title);
}

TPlotTicks PlotTicks(const QFontMetrics& metrics, const QRectF& image, const TBinAxis& x, const TValueScale& scale,
                     const QRectF& visible, int rows)
{
    TPlotTicks ticks;
    ticks.x = XTicks(metrics, image, x, visible.left(), visible.right());
    // A scale without extent has no values to place, so the y ticks stay empty while the x ticks
    // are still returned.
    if (!(scale.max > scale.min) || visible.height() <= 0) return ticks;
    // The values of the rows shown, the bottom one's first.
    const double low = PlotValueAt(visible.bottom(), scale, rows);
    // Rows count downwards and values upwards, so the top edge gives the higher value.
    const double high = PlotValueAt(visible.top(), scale, rows);
    const double perRow = image.height() / visible.height();
    // Allows two text heights per tick: an image 256 high with text 13 high gives 9. A very low
    // image still asks for 2.
    const int count = std::max(2, static_cast<int>(image.height() / (2.0 * metrics.height())));
    // Zooming or scrolling can show rows beyond the scale, so the range is cut to the values it
    // covers.
    for (const double value : NiceTicks(std::max(low, scale.min), std::min(high, scale.max), count)) {
        const double at = (PlotRowOf(value, scale, rows) - visible.top()) * perRow;
        // Not where the label would be cut at the top of what is painted.
        const bool labelFits = image.top() + at >= metrics.height() / 2.0;
        // The half pixel accepts ticks on the very edge that rounding has moved just outside.
        if (at >= -0.5 && at <= image.height() + 0.5 && labelFits) ticks.y.push_back({at, scale.Label(value), false});
    }
    return ticks;
}

void PaintPlotAxes(QPainter& painter, const QRectF& image, const TBinAxis& x, const TValueScale& scale,
                   const QRectF& visible, int rows)
{
    // PaintPlotGrid draws the ticks it is handed, so its lines meet these tick marks only if they
    // were made by PlotTicks from the same image, scale, visible region and rows.
    const TPlotTicks ticks = PlotTicks(QFontMetrics(painter.font()), image, x, scale, visible, rows);
    PaintFrame(painter, image);
    PaintXAxis(painter, image, x, ticks.x);
    PaintYAxis(painter, image, ticks.y, scale.quantity);
}

void PaintPlotGrid(QPainter& painter, const QRectF& image, const TPlotTicks& ticks)
{
    painter.save();
    // Without smoothing the lines stay sharp instead of spreading over two rows or columns of
    // pixels.
    painter.setRenderHint(QPainter::Antialiasing, false);
    for (const TTick& tick : ticks.x)
        painter.drawLine(QPointF(image.left() + tick.at, image.top()), QPointF(image.left() + tick.at, image.bottom()));
    for (const TTick& tick : ticks.y)
        painter.drawLine(QPointF(image.left(), image.top() + tick.at), QPointF(image.right(), image.top() + tick.at));
    painter.restore();
}

void PaintColourBar(QPainter& painter, const QRectF& bar, const TValueScale& scale, const TColorTable& palette)
{
    // One pixel per palette entry, the last at the top, stretched over the bar.
    QImage strip(1, cPaletteSize, QImage::Format_Indexed8);
    strip.setColorTable(palette);
    // Row 0 is the image's top and gets the last palette index, so the values grow upwards as on
    // the plot's axis.
    for (int i = 0; i < cPaletteSize; ++i) strip.scanLine(i)[0] = static_cast<uchar>(cPaletteSize - 1 - i);
    painter.save();
    // Smoothing would blend neighbouring entries into colours that the palette does not have.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(bar, strip);
    painter.restore();
    PaintFrame(painter, bar);

    const QFontMetrics metrics(painter.font());
    const auto label = [&](double y, const QString& text) {
        painter.drawLine(QPointF(bar.right(), y), QPointF(bar.right() + cTick, y));
        painter.drawText(QRectF(bar.right() + cTick + cGap, y - metrics.height() / 2.0,
                                metrics.horizontalAdvance(cWidestValueLabel) + 2, metrics.height()),
                         Qt::AlignLeft | Qt::AlignVCenter, text);
    };
    if (!(scale.max > scale.min)) {
        // One value only: shown as the middle grey, labelled there.
        label(bar.center().y(), scale.Label(scale.min));
        // Stops before the division by the scale's width, which is 0 here.
        return;
    }
    const int count = std::max(2, static_cast<int>(bar.height() / (2.0 * metrics.height())));
    for (const double value : NiceTicks(scale.min, scale.max, count)) {
        // On a scale from 0 to 255, the value 100 is at 0.392, about 100.4 pixels above the foot
        // of a bar 256 high.
        const double fraction = (value - scale.min) / (scale.max - scale.min);
        label(bar.bottom() - fraction * bar.height(), scale.Label(value));
    }
}

void PaintScaleCaption(QPainter& painter, const QRectF& where, const TValueScale& scale)
{
    // Wraps at the rectangle's width, so the caller has to make it high enough for the lines;
    // PaintPanel allows cCaptionLines.
    painter.drawText(where, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, scale.Caption());
}
