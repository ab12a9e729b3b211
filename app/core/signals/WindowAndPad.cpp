/*
 * Prepares a run's values for the transform and keeps the record's input in step with them.
 * SamplesToComplex fills data.values from the samples and records them; WindowAndPad then changes
 * the values in place and records them again only if it changed something. The record holds grey
 * bytes for display and, where those would lose something, the exact values too. Data signals are
 * scaled to their own range, others are taken as grey levels.
 */
#include "core/signals/WindowAndPad.h"

#include <algorithm>
#include <cmath>

#include "core/run/RunStages.h"

namespace {

// 1-D data of any range: its span mapped onto the display bytes, and the
// values themselves.
void RecordRangedInput(TRunData& data)
{
    const TComplexArray& row = data.values.at(0);
    double low = row.empty() ? 0 : row[0].Re, high = low;
    for (const TComplex& v : row) {
        // Tested before the comparisons, because a NaN compares false with everything and could
        // slip through min and max unnoticed.
        if (!std::isfinite(v.Re)) throw Exception("The signal has a value that is not a finite number");
        low = std::min(low, v.Re);
        high = std::max(high, v.Re);
    }
    data.record.inputRange = TDisplayRange{low, high};
    data.record.input.assign(1, TByteDynArray(row.size()));
    data.record.exactInput.assign(1, TSampleRow(row.size()));
    for (std::size_t c = 0; c < row.size(); ++c) {
        // The span maps onto 0 to 255: in a signal from -1 to 1, the value 0 becomes 127.5,
        // rounded to 128. A constant signal has no span to divide by and is shown as 128
        // throughout.
        data.record.input[0][c] = static_cast<std::uint8_t>(
            high > low ? std::lround(255 * (row[c].Re - low) / (high - low)) : 128);
        data.record.exactInput[0][c] = row[c].Re;
    }
}

// The record's input: the values' real parts as grey levels (rounded, 0..255),
// and the values themselves when they are not all whole grey levels.
void RecordInput(TRunData& data)
{
    if (data.settings.source == TSignalSource::Data) return RecordRangedInput(data);
    bool whole = true;
    data.record.input.assign(data.values.size(), {});
    TSamples exact(data.values.size());
    for (std::size_t r = 0; r < data.values.size(); ++r) {
        const TComplexArray& row = data.values[r];
        data.record.input[r].resize(row.size());
        exact[r].resize(row.size());
        for (std::size_t c = 0; c < row.size(); ++c) {
            const double v = row[c].Re;
            if (!std::isfinite(v)) throw Exception("The signal has a value that is not a finite number");
            const double grey = std::clamp(std::round(v), 0.0, 255.0);
            data.record.input[r][c] = static_cast<std::uint8_t>(grey);
            exact[r][c] = v;
            // Both rounding and clamping show up as a difference here: 12.5 becomes 13 and 300
            // becomes 255, and either one makes the exact values be kept.
            whole = whole && grey == v;
        }
    }
    // An empty exactInput means that the bytes already are the values.
    data.record.exactInput = whole ? TSamples() : std::move(exact);
}

}  // namespace

void SamplesToComplex(TRunData& data)
{
    data.values.assign(data.samples.size(), {});
    for (std::size_t r = 0; r < data.samples.size(); ++r) {
        data.values[r].resize(data.samples[r].size());
        for (std::size_t c = 0; c < data.samples[r].size(); ++c) data.values[r][c] = MakeComplex(data.samples[r][c], 0.0);
    }
    RecordInput(data);
}

void WindowAndPad(TRunData& data)
{
    const TRunSettings& s = data.settings;
    bool changed = false;
    if (s.window.kind != TWindowKind::None) {
        ApplyWindow(s.window, data.values, data.dimensions);
        changed = true;
    }
    const int rows = static_cast<int>(data.values.size());
    const int columns = data.values.empty() ? 0 : static_cast<int>(data.values[0].size());
    if (s.padding.mode != TPadMode::None && columns > 0) {
        // A 2-D signal becomes a square, so its longer side decides: 300 x 200 asks for the padded
        // length of 300.
        const int size = PaddedLength(s.padding, data.dimensions == 2 ? std::max(rows, columns) : columns);
        // A signal already of the padded size is left alone, and its record stays as it was.
        if (size != columns || (data.dimensions == 2 && size != rows)) {
            PadToSize(data.values, data.dimensions, size, s.padding.mode);
            changed = true;
        }
    } else if (data.dimensions == 2 && rows != columns) {
        throw Exception("a 2-D signal of " + std::to_string(columns) + " x " + std::to_string(rows) +
                        " is transformed padded to a square, and no padding was chosen");
    }
    // Recorded once, after both steps, and from the values themselves, so window and padding
    // appear together in the record.
    if (changed) RecordInput(data);
}
