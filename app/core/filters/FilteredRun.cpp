#include "core/filters/FilteredRun.h"

#include <QColor>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <span>
#include <stdexcept>
#include <thread>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "core/display/GreySurface.h"
#include "core/run/EngineNames.h"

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
    PlotSignal(plot, signal);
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

namespace {

TFilterSource SourceOfBytes(int dimensions, TByte2DArray input, const TColorTable& palette, bool withSpectrum)
{
    TFilterSource source;
    source.dimensions = dimensions;
    source.input = std::move(input);
    source.palette = palette;
    if (withSpectrum) AddSpectrum(source);
    return source;
}

}  // namespace

void AddSpectrum(TFilterSource& source)
{
    std::vector<double> samples = SourceValues(source);
    source.spectrum.resize(static_cast<std::size_t>(source.Height()) * static_cast<std::size_t>(source.HalfWidth()));
    const auto plan = CachedFFTPlan(static_cast<std::int32_t>(source.Width()));
    if (source.dimensions == 1)
        plan->RealForward(samples.data(), source.spectrum.data());
    else
        plan->RealForward2D(samples.data(), source.spectrum.data());
}

std::vector<double> SourceValues(const TFilterSource& source)
{
    if (!source.exact.empty()) return source.exact;
    std::vector<double> values;
    values.reserve(static_cast<std::size_t>(source.Width()) * static_cast<std::size_t>(source.Height()));
    for (const TByteDynArray& row : source.input) values.insert(values.end(), row.begin(), row.end());
    return values;
}

TFilterSource FilterSourceOf(int dimensions, TByte2DArray bytes, bool withSpectrum)
{
    return SourceOfBytes(dimensions, std::move(bytes), GreyTable(), withSpectrum);
}

TFilterSource LuminanceOf(const TFilterSource& colour)
{
    TByte2DArray grey = colour.channels.at(0)->input;
    for (std::size_t y = 0; y < grey.size(); ++y)
        for (std::size_t x = 0; x < grey[y].size(); ++x)
            grey[y][x] = static_cast<std::uint8_t>(qGray(colour.channels[0]->input[y][x], colour.channels[1]->input[y][x],
                                                         colour.channels[2]->input[y][x]));
    return SourceOfBytes(colour.dimensions, std::move(grey), GreyTable(), false);
}

TFilterSource MakeFilterSource(const TRunRecord& record, const TColorTable& inputPalette, bool withSpectrum)
{
    if (record.dimensions == 0 || record.input.empty()) throw std::logic_error("no finished run to filter");
    TFilterSource source = SourceOfBytes(record.dimensions, record.input,
                                         inputPalette.size() == cPaletteSize ? inputPalette : GreyTable(), false);
    // A signal of finer values than bytes (data of any range, a generated
    // signal) is filtered as transformed, as its plot shows it; a picture's
    // bytes are what it shows.
    if (record.dimensions == 1 && !record.exactInput.empty()) {
        source.exact = record.exactInput[0];
        source.range = record.inputRange;
    }
    if (withSpectrum) AddSpectrum(source);
    for (const TByte2DArray& plane : record.colourPlanes)
        source.channels.push_back(
            std::make_shared<const TFilterSource>(SourceOfBytes(record.dimensions, plane, GreyTable(), withSpectrum)));
    return source;
}

void MultiplyByMask(TFilterData& data)
{
    const TFilterSource& source = data.source;
    const std::size_t height = static_cast<std::size_t>(source.Height());
    const std::size_t width = static_cast<std::size_t>(source.Width());
    const std::size_t half = static_cast<std::size_t>(source.HalfWidth());
    TComplexArray& product = data.result.product;
    // A spectrum handed to the product (FilterOnce) is multiplied where it is.
    const bool inPlace = source.spectrum.empty();
    if (!inPlace) product.resize(source.spectrum.size());
    if (product.size() != height * half) throw std::logic_error("the product does not hold the spectrum");
    const TComplex* spectrum = inPlace ? product.data() : source.spectrum.data();
    ForRowBlocks(height, [&](std::size_t first, std::size_t last) {
        for (std::size_t r = first; r < last; ++r) {
            // Row -r holds the weights at -k; a weight and its mirror
            // averaged, as the real part of the full product would have them.
            const std::span<const double> weights = data.mask.Row(static_cast<int>(r));
            const std::span<const double> mirror = data.mask.Row(static_cast<int>((height - r) % height));
            const TComplex* from = spectrum + r * half;
            TComplex* to = product.data() + r * half;
            const double w0 = (weights[0] + mirror[0]) * 0.5;
            to[0] = {w0 * from[0].Re, w0 * from[0].Im};
            for (std::size_t c = 1; c < half; ++c) {
                const double w = (weights[c] + mirror[width - c]) * 0.5;
                to[c] = {w * from[c].Re, w * from[c].Im};
            }
        }
    });
}

void TransformBack(TFilterData& data)
{
    const TFilterSource& source = data.source;
    std::vector<double>& values = data.result.values;
    values.resize(static_cast<std::size_t>(source.Width()) * static_cast<std::size_t>(source.Height()));
    const auto plan = CachedFFTPlan(static_cast<std::int32_t>(source.Width()));
    if (source.dimensions == 1)
        plan->RealInverse(data.result.product.data(), values.data());
    else
        plan->RealInverse2DOverwriting(data.result.product.data(), values.data());  // the product is ours
}

void ShowFiltered(TFilterData& data)
{
    const TFilterSource& source = data.source;
    std::vector<double>& values = data.result.values;
    if (!data.subtracted.empty())
        for (std::size_t i = 0; i < values.size(); ++i) values[i] -= data.subtracted[i];
    if (source.dimensions == 1) {
        TByteDynArray filtered(values.size()), removed(values.size());
        // Data of any range: shown as its input is, what was removed by half.
        const double low = source.range ? source.range->min : 0;
        const double span = source.range && source.range->max > low ? source.range->max - low : 255;
        for (std::size_t i = 0; i < filtered.size(); ++i) {
            if (!source.range) {
                filtered[i] = FilteredByte(values[i]);
                removed[i] = DifferenceByte(source.SignalValue(i), values[i]);
                continue;
            }
            filtered[i] = FilteredByte(255 * (values[i] - low) / span);
            removed[i] = FilteredByte(128 + 127.5 * (source.exact[i] - values[i]) / span);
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
    const std::size_t width = static_cast<std::size_t>(source.Width());
    ForRowBlocks(source.input.size(), [&](std::size_t first, std::size_t last) {
        for (std::size_t row = first; row < last; ++row) {
            const double* value = values.data() + row * width;
            const std::uint8_t* input = source.input[row].data();
            std::uint8_t* filtered = filteredRows[row];
            std::uint8_t* removed = removedRows[row];
            FilteredRowBytes(value, input, filtered, removed, width);
        }
    });
}

#if defined(__SSE2__)
namespace {

// FilteredByte of two values, as 32-bit integers in the low two lanes: the
// same operations in the same order. MAXPD gives its second operand when
// the first is not a number, so a NaN becomes 0 as in FilteredByte.
__m128i FilteredPair(__m128d value)
{
    const __m128d x = _mm_min_pd(_mm_max_pd(value, _mm_setzero_pd()), _mm_set1_pd(255));
    const __m128i whole = _mm_cvttpd_epi32(x);
    const __m128d up = _mm_cmpge_pd(_mm_sub_pd(x, _mm_cvtepi32_pd(whole)), _mm_set1_pd(0.5));
    // The comparison's all-ones lanes as -1 (its low 32 bits of each 64): subtracted, they add 1.
    return _mm_sub_epi32(whole, _mm_shuffle_epi32(_mm_castpd_si128(up), _MM_SHUFFLE(3, 3, 2, 0)));
}

// Four 32-bit lanes of bytes 0..255 stored as four bytes.
void StoreBytes(__m128i lanes, std::uint8_t* to)
{
    const __m128i packed = _mm_packus_epi16(_mm_packs_epi32(lanes, lanes), _mm_setzero_si128());
    const int bytes = _mm_cvtsi128_si32(packed);
    std::memcpy(to, &bytes, 4);
}

}  // namespace
#endif

void FilteredRowBytes(const double* values, const std::uint8_t* input, std::uint8_t* filtered, std::uint8_t* removed,
                      std::size_t width)
{
    std::size_t c = 0;
#if defined(__SSE2__)
    const __m128d half = _mm_set1_pd(0.5), middle = _mm_set1_pd(128);
    for (; c + 4 <= width; c += 4) {
        const __m128d low = _mm_loadu_pd(values + c), high = _mm_loadu_pd(values + c + 2);
        StoreBytes(_mm_unpacklo_epi64(FilteredPair(low), FilteredPair(high)), filtered + c);
        // 128 + (input - filtered) / 2: halving is exact, as multiplying by 0.5 is.
        const __m128i bytes = _mm_cvtsi32_si128([&] {
            int four;
            std::memcpy(&four, input + c, 4);
            return four;
        }());
        const __m128i wide = _mm_unpacklo_epi16(_mm_unpacklo_epi8(bytes, _mm_setzero_si128()), _mm_setzero_si128());
        const __m128d inLow = _mm_cvtepi32_pd(wide), inHigh = _mm_cvtepi32_pd(_mm_srli_si128(wide, 8));
        const __m128d removedLow = _mm_add_pd(middle, _mm_mul_pd(_mm_sub_pd(inLow, low), half));
        const __m128d removedHigh = _mm_add_pd(middle, _mm_mul_pd(_mm_sub_pd(inHigh, high), half));
        StoreBytes(_mm_unpacklo_epi64(FilteredPair(removedLow), FilteredPair(removedHigh)), removed + c);
    }
#endif
    for (; c < width; ++c) {
        filtered[c] = FilteredByte(values[c]);
        removed[c] = DifferenceByte(input[c], values[c]);
    }
}

void FilterOnce(TFilterSource&& source, TFilterMask&& mask, TFilterResult& result,
                const std::function<void(const TFilterMask&)>& maskDone)
{
    if (mask.Width() != source.Width() || mask.Height() != source.Height())
        throw std::invalid_argument("the mask is not the size of the spectrum");
    result.product = std::exchange(source.spectrum, {});
    TFilterData data{source, mask, result};
    MultiplyByMask(data);
    if (maskDone) maskDone(mask);
    mask = TFilterMask();
    TransformBack(data);
    TComplexArray().swap(result.product);
    ShowFiltered(data);
}

bool RunFilterStages(const TFilterSource& source, const TFilterMask& mask, TFilterResult& result,
                     const std::function<bool()>& current, std::span<const double> subtracted)
{
    if (mask.Width() != source.Width() || mask.Height() != source.Height())
        throw std::invalid_argument("the mask is not the size of the spectrum");
    if (!subtracted.empty() &&
        subtracted.size() != static_cast<std::size_t>(source.Width()) * static_cast<std::size_t>(source.Height()))
        throw std::invalid_argument("what is subtracted is not the size of the picture");
    TFilterData data{source, mask, result, subtracted};
    for (const TFilterStage& stage : cFilterStages) {
        if (current && !current()) return false;
        stage.run(data);
    }
    return true;
}
