// A line profile through one of a run's images: the values the view shows
// along a row, a column or a segment, one per bin, in the view's quantity
// and scale.
#pragma once

#include <QPoint>
#include <cstdint>
#include <vector>

#include "core/display/Axes.h"
#include "core/run/RunRecord.h"
#include "core/display/ValueScale.h"

enum class TProfileImage : std::uint8_t { Input, Output };

struct TProfile {
    std::vector<QPoint> bins;    // (column, row) in the data of each value
    std::vector<double> values;  // the view's quantity there
    TBinAxis along;              // the view's axis (row, column) or the distance along the segment
    TValueScale scale;           // the view's quantity and range
    QString title;               // "Output row 12 (ky 12)", "Input line (3, 4) – (50, 60)"
};

// The value the view shows at bin (column, row): the input's grey level or
// sample, the output's quantity.
double ValueAtBin(const TRunRecord& record, TProfileImage image, QPoint bin);

// Row `row` or column `column` of the data, whole. A 1-D run has one row,
// the signal: every profile of it is that row. Empty without a finished run
// or outside the data.
TProfile RowProfile(const TRunRecord& record, TProfileImage image, int row);
TProfile ColumnProfile(const TRunRecord& record, TProfileImage image, int column);
// From bin `from` to bin `to` (both kept inside the data), sampled once per
// bin along the longer side, each at the nearest bin.
TProfile SegmentProfile(const TRunRecord& record, TProfileImage image, QPoint from, QPoint to);
