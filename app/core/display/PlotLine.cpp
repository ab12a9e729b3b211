#include "core/display/PlotLine.h"

#include <QPolygonF>
#include <algorithm>

#include "core/display/DisplayMapping.h"

double PlotRowOf(double value, const TValueScale& scale, int rows)
{
    if (!(scale.max > scale.min)) return rows / 2.0 - 0.5;
    const double fraction = (value - scale.min) / (scale.max - scale.min);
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
    line.reserve(static_cast<qsizetype>(values.size()));
    for (std::size_t i = 0; i < values.size(); ++i)
        line << QPointF(plot.left() + (i + 0.5) * column, plot.top() + PlotRowOf(values[i], scale, rows) * row);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    if (line.size() == 1)
        painter.drawPoint(line.front());
    else
        painter.drawPolyline(line);
    painter.restore();
}
