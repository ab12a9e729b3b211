/*
 * Draws one profile as a curve on labelled axes and reads out the sample under the mouse. A mouse
 * move is turned into a sample index by SampleAt, kept in FHover and followed by a repaint;
 * paintEvent then writes HoverText above the plot and marks that sample. Hit test and drawing both
 * take their area from PlotRect, so they agree on which sample lies where.
 */
#include "profile/ProfilePlot.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "core/display/AxesPainting.h"
#include "core/display/PlotLine.h"

namespace {

constexpr int cPlotHeight = 170;
constexpr int cPadding = 6;

// The scale's range, widened when it is one value, so that a flat profile
// is a line across the middle.
std::pair<double, double> Range(const TValueScale& scale)
{
    if (scale.max > scale.min) return {scale.min, scale.max};
    // A flat profile at 5 gets the range 0 to 10; one at 0 gets -1 to 1, as the half width is at
    // least 1.
    const double half = std::max(1.0, std::abs(scale.min));
    return {scale.min - half, scale.max + half};
}

}  // namespace

TProfilePlot::TProfilePlot(QWidget* parent) : QWidget(parent)
{
    // Without tracking, Qt sends moves only while a button is held, and the readout would not
    // follow a plain hover.
    setMouseTracking(true);
    setFixedHeight(cPlotHeight);
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, Qt::white);
    colours.setColor(QPalette::WindowText, Qt::black);
    setPalette(colours);
}

void TProfilePlot::SetProfile(TProfile profile)
{
    FProfile = std::move(profile);
    // The old index counts samples of the profile just replaced.
    FHover = -1;
    update();
}

QRectF TProfilePlot::PlotRect() const
{
    const QFontMetrics metrics(font());
    const QMargins margins = AxesMargins(metrics);
    const double top = cPadding + metrics.height() + cPadding;
    return QRectF(margins.left(), top, width() - margins.left() - 2 * cPadding,
                  height() - top - margins.bottom());
}

int TProfilePlot::SampleAt(QPoint at) const
{
    const QRectF plot = PlotRect();
    const auto count = static_cast<int>(FProfile.values.size());
    if (count == 0 || !plot.contains(at)) return -1;
    // With 10 samples over 300 pixels, 95 pixels from the left gives 3.17 and so sample 3; the
    // clamp keeps the right edge, which gives 10, at 9.
    return std::clamp(static_cast<int>((at.x() - plot.left()) / plot.width() * count), 0, count - 1);
}

QString TProfilePlot::HoverText() const
{
    if (FHover < 0 || FHover >= static_cast<int>(FProfile.values.size())) return FProfile.title;
    const QString where = FProfile.along.title.section(QLatin1Char(','), 0, 0);
    const QPoint bin = FProfile.bins[static_cast<std::size_t>(FHover)];
    return QStringLiteral("%1 %2 (row %3, column %4): %5 %6")
        .arg(where)
        .arg(FProfile.along.ValueAt(FHover))
        .arg(bin.y())
        .arg(bin.x())
        .arg(FProfile.scale.quantity.section(QLatin1Char(','), 0, 0),
             AxisNumber(FProfile.values[static_cast<std::size_t>(FHover)], 5));
}

void TProfilePlot::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    const QFontMetrics metrics(font());
    const QRectF plot = PlotRect();
    painter.drawText(QRectF(plot.left(), cPadding, plot.width(), metrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                     HoverText());
    if (FProfile.values.empty()) return;

    const auto count = static_cast<int>(FProfile.values.size());
    const auto [low, high] = Range(FProfile.scale);
    // Axes, curve and marker share this widened copy; FProfile.scale stays as given.
    TValueScale axisScale = FProfile.scale;
    axisScale.min = low;
    axisScale.max = high;
    PaintPlotAxes(painter, plot, FProfile.along, axisScale, QRectF(0, 0, count, cPlotRows), cPlotRows);

    // One point per sample at its bin's centre; heights as the value axis
    // places them (min at the bottom row's centre, max at the top row's).
    const auto point = [&](int i) {
        // Sample 3 of 10 over 300 pixels sits at 105, the middle of the stretch from 90 to 120
        // that SampleAt gives it.
        return QPointF(plot.left() + (i + 0.5) * plot.width() / count,
                       plot.top() + PlotRowOf(FProfile.values[static_cast<std::size_t>(i)], axisScale) * plot.height() /
                                        cPlotRows);
    };
    painter.save();
    // One pixel of slack keeps a line along the plot's border from being cut.
    painter.setClipRect(plot.adjusted(-1, -1, 1, 1));
    painter.setPen(QPen(QColor(0, 90, 160), 1.2));
    PaintPlotLine(painter, plot, FProfile.values, axisScale);
    painter.setRenderHint(QPainter::Antialiasing);
    if (FHover >= 0) {
        painter.setPen(QPen(QColor(200, 60, 0), 1));
        painter.drawLine(QPointF(point(FHover).x(), plot.top()), QPointF(point(FHover).x(), plot.bottom()));
        painter.setBrush(QColor(200, 60, 0));
        painter.drawEllipse(point(FHover), 2.5, 2.5);
    }
    painter.restore();
}

void TProfilePlot::mouseMoveEvent(QMouseEvent* event)
{
    const int sample = SampleAt(event->position().toPoint());
    // A sample can be many pixels wide, so moves within it need no repaint.
    if (sample == FHover) return;
    FHover = sample;
    update();
}

void TProfilePlot::leaveEvent(QEvent*)
{
    FHover = -1;
    update();
}
