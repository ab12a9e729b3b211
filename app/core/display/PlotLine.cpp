/*
 * Maps values to plot rows and back, collects the values of a 1-D run and paints them as a line.
 * PaintPlotLine places its points through PlotRowOf, so line and value axis agree when given the
 * same scale and rows. For dense signals it draws each pixel's extremes, which bounds the number
 * of points by the plot's width.
 */
#include "core/display/PlotLine.h"

#include <QPolygonF>
#include <algorithm>

#include "core/display/DisplayMapping.h"

double PlotRowOf(double value, const TValueScale& scale, int rows)
{
    // Written as a negation so that a NaN limit ends here too, as does a scale of one value.
    if (!(scale.max > scale.min)) return rows / 2.0 - 0.5;
    const double fraction = (value - scale.min) / (scale.max - scale.min);
    // On a scale of 0 to 10 with 256 rows, the value 5 lands at 255.5 - 0.5 * 255 = 128, and
    // PlotValueAt turns 128 back into 5.
    return rows - 0.5 - fraction * (rows - 1);
}

double PlotValueAt(double row, const TValueScale& scale, int rows)
{
    if (!(scale.max > scale.min)) return scale.min;
    return scale.min + (rows - 0.5 - row) / (rows - 1) * (scale.max - scale.min);
}

std::vector<double> PlotValues(const TRunRecord& record, bool output)
{
    std::vector<double> values;
    // A picture, or a run without the data asked for, yields no values, and PaintPlotLine then
    // draws nothing.
    if (record.dimensions != 1 || (output ? record.result.empty() : record.input.empty())) return values;
    const auto count = static_cast<int>(output ? record.result[0].size() : record.input[0].size());
    values.reserve(static_cast<std::size_t>(count));
    const TValueMapping mapping = ValueMappingOf(record);
    for (int i = 0; i < count; ++i) {
        if (!output) {
            values.push_back(InputValue(record, 0, i));
            continue;
        }
        const TComplex& z = record.result[0][static_cast<std::size_t>(i)];
        values.push_back(record.kind == okPhase && PhaseHidden(record, z) ? 0.0 : ShownValue(mapping, z, 0, i));
    }
    return values;
}

void PaintPlotLine(QPainter& painter, const QRectF& plot, std::span<const double> values, const TValueScale& scale,
                   int rows)
{
    if (values.empty()) return;
    const double column = plot.width() / static_cast<double>(values.size());
    const double row = plot.height() / rows;
    QPolygonF line;
    if (column >= 0.25) {
        line.reserve(static_cast<qsizetype>(values.size()));
        for (std::size_t i = 0; i < values.size(); ++i)
            line << QPointF(plot.left() + (i + 0.5) * column, plot.top() + PlotRowOf(values[i], scale, rows) * row);
    } else {
        // More than four samples a pixel (a sound of seconds): each pixel's
        // column drawn from its samples' least to their largest, in the
        // order they come, which is what a line through all of them covers.
        const auto columns = static_cast<std::size_t>(std::ceil(plot.width()));
        line.reserve(static_cast<qsizetype>(2 * columns));
        std::size_t first = 0;
        for (std::size_t p = 0; p < columns && first < values.size(); ++p) {
            // One past the last sample of pixel p: with 0.1 pixel per sample, pixel 0 takes
            // samples 0 to 9 and pixel 1 samples 10 to 19. The minimum keeps the range inside the
            // values.
            const auto last = std::min(values.size(), static_cast<std::size_t>(std::ceil((p + 1) / column)));
            if (last <= first) continue;
            const auto [low, high] = std::minmax_element(values.begin() + first, values.begin() + last);
            const double x = plot.left() + p + 0.5;
            const auto at = [&](double value) { return QPointF(x, plot.top() + PlotRowOf(value, scale, rows) * row); };
            // These are iterators, so the comparison is of position in the signal, not of value.
            if (low < high)
                line << at(*low) << at(*high);
            else
                line << at(*high) << at(*low);
            first = last;
        }
    }
    // Saved and restored so that the caller's render hints and brush survive.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    // A polyline needs two points to show anything, so a single sample is drawn as a point.
    if (line.size() == 1)
        painter.drawPoint(line.front());
    else
        painter.drawPolyline(line);
    painter.restore();
}
