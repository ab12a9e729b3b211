// A 1-D run drawn as a line rather than as the bytes of its plot: each
// sample at its column's centre, its value where the value axis puts it.
// The plot has `rows` rows (the bytes' 256): the scale's min at the centre
// of the bottom row, its max at the centre of the top one, as the bytes
// place 0 and 255; a scale of one value at the middle row, as the flat
// grey the bytes show then.
#pragma once

#include <QPainter>
#include <QRectF>
#include <span>
#include <vector>

#include "core/display/Axes.h"
#include "core/display/ValueScale.h"
#include "core/run/RunRecord.h"

constexpr int cPlotRows = 256;

// Rows from the plot's top (0 .. rows) of a value, and back.
double PlotRowOf(double value, const TValueScale& scale, int rows = cPlotRows);
double PlotValueAt(double row, const TValueScale& scale, int rows = cPlotRows);

// What a 1-D run's view plots: the transformed values (input) or the
// quantity the output shows of each result; a hidden phase as 0, where its
// grey byte would put it.
std::vector<double> PlotValues(const TRunRecord& record, bool output);

// The line through the values over `plot`, the whole plot in the painter's
// coordinates (it may reach beyond what is shown), anti-aliased in the
// painter's pen.
void PaintPlotLine(QPainter& painter, const QRectF& plot, std::span<const double> values, const TValueScale& scale,
                   int rows = cPlotRows);
