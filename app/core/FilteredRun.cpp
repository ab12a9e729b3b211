#include "core/FilteredRun.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <thread>
#include <vector>

#include "core/DemoCore.h"
#include "core/RunStages.h"
#include "engine/FFTPlan.h"
#include "engine/FFTSettings.h"

namespace {

// The height of a 1-D plot: one row per grey level.
constexpr int cPlotHeight = 256;

// An image of the size and format, the result's own when it has them.
void Prepare(QImage& image, int width, int height, const TColorTable& palette)
{
    if (image.width() != width || image.height() != height || image.format() != QImage::Format_Indexed8)
        image = QImage(width, height, QImage::Format_Indexed8);
    image.setColorTable(palette);
}

TColorTable GreyTable()
{
    TColorTable palette;
    FillGrayPalette(palette);
    return palette;
}

// A 1-D signal plotted as the input is: sample i at column i, row 255 - value.
QImage Plot(const TByteDynArray& signal)
{
    TGreySurface plot(static_cast<int>(signal.size()), cPlotHeight, GreyTable());
    plot.FillRect(QRect(0, 0, plot.Width(), plot.Height()));
    TDemoCore::PlotSignal(plot, signal);
    return plot.Picture();
}

// Runs rows(first, last) over blocks of the rows, one per thread the engine
// may use, the caller taking the first. Small pictures stay on the caller:
// a thread costs more than their rows.
template <class Rows>
void ForRowBlocks(std::size_t count, Rows rows)
{
    constexpr std::size_t cRowsWorthAThread = 256;
    const auto threads = std::clamp<std::size_t>(count / cRowsWorthAThread, 1,
                                                 static_cast<std::size_t>(std::max(FFTThreadCount(), 1)));
    std::vector<std::jthread> helpers;
    for (std::size_t t = 1; t < threads; ++t)
        helpers.emplace_back([&rows, count, threads, t] { rows(count * t / threads, count * (t + 1) / threads); });
    rows(0, count / threads);
}

}  // namespace

TFilterSource MakeFilterSource(const TRunRecord& record, const TColorTable& inputPalette)
{
    if (record.dimensions == 0 || record.input.empty()) throw std::logic_error("no finished run to filter");
    TRunData data(TRunSettings{}, record.dimensions);
    data.bytes = record.input;
    ToComplex(data);
    TransformForward(data);
    TFilterSource source;
    source.dimensions = record.dimensions;
    source.input = record.input;
    source.palette = inputPalette.size() == cPaletteSize ? inputPalette : GreyTable();
    source.spectrum = std::move(data.values);
    return source;
}

void MultiplyByMask(TFilterData& data)
{
    const TComplex2DArray& spectrum = data.source.spectrum;
    TComplex2DArray& values = data.result.values;
    values.resize(spectrum.size());
    ForRowBlocks(spectrum.size(), [&](std::size_t first, std::size_t last) {
        for (std::size_t r = first; r < last; ++r) {
            const std::span<const double> weights = data.mask.Row(static_cast<int>(r));
            const TComplexArray& from = spectrum[r];
            TComplexArray& to = values[r];
            to.resize(from.size());
            for (std::size_t c = 0; c < from.size(); ++c) to[c] = {weights[c] * from[c].Re, weights[c] * from[c].Im};
        }
    });
}

void TransformBack(TFilterData& data)
{
    TComplex2DArray& values = data.result.values;
    if (data.source.dimensions == 1)
        FFT1D(cInverse, static_cast<std::int32_t>(values[0].size()), values[0]);
    else
        FFT2D(cInverse, static_cast<std::int32_t>(values.size()), values);
}

void ShowFiltered(TFilterData& data)
{
    const TFilterSource& source = data.source;
    const TComplex2DArray& values = data.result.values;
    if (source.dimensions == 1) {
        TByteDynArray filtered(values[0].size()), removed(values[0].size());
        for (std::size_t i = 0; i < filtered.size(); ++i) {
            filtered[i] = FilteredByte(values[0][i].Re);
            removed[i] = DifferenceByte(source.input[0][i], values[0][i].Re);
        }
        data.result.filtered = Plot(filtered);
        data.result.difference = Plot(removed);
        return;
    }
    Prepare(data.result.filtered, source.Width(), source.Height(), source.palette);
    Prepare(data.result.difference, source.Width(), source.Height(), GreyTable());
    // One pass over the values, which are far larger than the bytes. The
    // pictures' rows are taken here, on the calling thread: scanLine detaches
    // a picture that is shared.
    std::vector<std::uint8_t*> filteredRows, removedRows;
    for (int r = 0; r < source.Height(); ++r) {
        filteredRows.push_back(data.result.filtered.scanLine(r));
        removedRows.push_back(data.result.difference.scanLine(r));
    }
    ForRowBlocks(values.size(), [&](std::size_t first, std::size_t last) {
        for (std::size_t row = first; row < last; ++row) {
            const TComplex* value = values[row].data();
            const std::uint8_t* input = source.input[row].data();
            std::uint8_t* filtered = filteredRows[row];
            std::uint8_t* removed = removedRows[row];
            const std::size_t count = values[row].size();
            for (std::size_t c = 0; c < count; ++c) {
                filtered[c] = FilteredByte(value[c].Re);
                removed[c] = DifferenceByte(input[c], value[c].Re);
            }
        }
    });
}

bool RunFilterStages(const TFilterSource& source, const TFilterMask& mask, TFilterResult& result,
                     const std::function<bool()>& current)
{
    if (mask.Width() != source.Width() || mask.Height() != source.Height())
        throw std::invalid_argument("the mask is not the size of the spectrum");
    TFilterData data{source, mask, result};
    for (const TFilterStage& stage : cFilterStages) {
        if (current && !current()) return false;
        stage.run(data);
    }
    return true;
}
