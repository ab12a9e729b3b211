#include "core/FilteredRun.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "core/DemoCore.h"
#include "core/RunStages.h"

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

// The byte per value, as a plot (1-D) or row by row (2-D).
template <class ByteOf>
void Show(TFilterData& data, QImage& image, const TColorTable& palette, ByteOf byteOf)
{
    const TFilterSource& source = data.source;
    const TComplex2DArray& values = data.result.values;
    if (source.dimensions == 1) {
        TByteDynArray signal(values[0].size());
        for (std::size_t i = 0; i < signal.size(); ++i) signal[i] = byteOf(0, i, values[0][i].Re);
        TGreySurface plot(static_cast<int>(signal.size()), cPlotHeight, GreyTable());
        plot.FillRect(QRect(0, 0, plot.Width(), plot.Height()));
        TDemoCore::PlotSignal(plot, signal);
        image = plot.Picture();
        return;
    }
    Prepare(image, source.Width(), source.Height(), palette);
    for (int r = 0; r < source.Height(); ++r) {
        uchar* row = image.scanLine(r);
        const TComplexArray& line = values[static_cast<std::size_t>(r)];
        for (std::size_t c = 0; c < line.size(); ++c) row[c] = byteOf(static_cast<std::size_t>(r), c, line[c].Re);
    }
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

std::uint8_t FilteredByte(double value)
{
    return static_cast<std::uint8_t>(std::clamp(std::round(value), 0.0, 255.0));
}

std::uint8_t DifferenceByte(std::uint8_t input, double filtered)
{
    return FilteredByte(128 + (input - filtered) / 2);
}

void MultiplyByMask(TFilterData& data)
{
    const TComplex2DArray& spectrum = data.source.spectrum;
    TComplex2DArray& values = data.result.values;
    values.resize(spectrum.size());
    for (std::size_t r = 0; r < spectrum.size(); ++r) {
        const std::span<const double> weights = data.mask.Row(static_cast<int>(r));
        const TComplexArray& from = spectrum[r];
        TComplexArray& to = values[r];
        to.resize(from.size());
        for (std::size_t c = 0; c < from.size(); ++c) to[c] = {weights[c] * from[c].Re, weights[c] * from[c].Im};
    }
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
    Show(data, data.result.filtered, data.source.palette,
         [](std::size_t, std::size_t, double value) { return FilteredByte(value); });
}

void ShowDifference(TFilterData& data)
{
    const TByte2DArray& input = data.source.input;
    Show(data, data.result.difference, GreyTable(),
         [&input](std::size_t r, std::size_t c, double value) { return DifferenceByte(input[r][c], value); });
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
