// The filtered picture of a run: its forward spectrum, kept, times a mask,
// transformed back. An edit of the mask reruns only the stages here (mask
// product, transform back, display), never the forward transform, so the
// window can rerun them on a worker thread as the user paints; a rerun that
// a newer edit has made stale stops between stages (`current`).
//
// The display is the real part, rounded and clamped to 0..255 in the
// input's own scale, not stretched: a mask of ones gives the input back, a
// low-pass a blurred picture. The difference shows what the filter removed,
// input - filtered, as 128 + (input - filtered) / 2: mid-grey where nothing
// was removed, and the whole range -256..254 without clipping.
#pragma once

#include <QImage>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "core/filters/FilterMask.h"
#include "core/display/GreyPalette.h"
#include "core/run/RunRecord.h"

struct TFilterSource {
    int dimensions = 0;  // 1: one row of L samples; 2: N rows of N
    // The transformed bytes, and the colours the input shows them in (a
    // test photograph's own palette; grey for everything else).
    TByte2DArray input;
    TColorTable palette;
    // Their forward spectrum, unshifted, as the real transform gives it: the
    // columns k = 0 .. Width()/2 of every row (Height() rows of HalfWidth(),
    // row-major); the others mirror them, X[-r][-k] = conj X[r][k]. Empty
    // once FilterOnce has handed it to the result.
    TComplexArray spectrum;
    // A 1-D signal of finer values than bytes (data of any range, a
    // generated signal): the values themselves, which the spectrum is of and
    // the filtered values are shown against; the bytes are their display,
    // `range` mapped onto 0 .. 255 (none: the values are grey levels).
    // Empty when the bytes are the values.
    std::vector<double> exact;
    std::optional<TDisplayRange> range;
    // A colour picture's red, green and blue, each a source of its own (the
    // mask filters each alone); empty for a grey picture.
    std::vector<std::shared_ptr<const TFilterSource>> channels;

    int Width() const { return input.empty() ? 0 : static_cast<int>(input[0].size()); }
    int Height() const { return static_cast<int>(input.size()); }
    int HalfWidth() const { return Width() / 2 + 1; }
    // Sample i of a 1-D source as transformed: its exact value, or its byte.
    double SignalValue(std::size_t i) const { return exact.empty() ? input[0][i] : exact[i]; }
};

// From a finished run: its transformed bytes and their spectrum, computed
// here once (unless only the bytes are wanted: `withSpectrum` false); a
// colour picture's channels too (TRunRecord::colourPlanes), with their spectra.
// Raises std::logic_error when the record holds no finished run.
TFilterSource MakeFilterSource(const TRunRecord& record, const TColorTable& inputPalette, bool withSpectrum = true);

// The source's spectrum, of its exact values or its bytes (the real transform).
void AddSpectrum(TFilterSource& source);
// The values a source stands for, row by row: its exact values, or its bytes.
std::vector<double> SourceValues(const TFilterSource& source);
// A source of bytes alone, or with their spectrum (the real transform).
TFilterSource FilterSourceOf(int dimensions, TByte2DArray bytes, bool withSpectrum = true);
// A colour source's luminance (qGray's weights of its channels' bytes),
// without a spectrum: where periodic noise of any channel is looked for.
TFilterSource LuminanceOf(const TFilterSource& colour);

struct TFilterResult {
    // The product of the spectrum and the mask, made symmetric (the mean of
    // the weights at k and -k), the real inverse transform's input; it
    // holds the inverse's column stage afterwards.
    TComplexArray product;
    // The filtered signal: the real part of the inverse transform of mask x
    // spectrum (what the symmetric mask gives exactly), Height() rows of
    // Width() values, row-major.
    std::vector<double> values;
    // 2-D: N x N bytes (Format_Indexed8) in the source's palette;
    // 1-D: the signal plotted as the input is, L x 256.
    QImage filtered;
    // The same for 128 + (input - filtered) / 2, in grey.
    QImage difference;
};

// The display byte of a filtered value: rounded half away from zero (as
// std::round) and clamped to 0..255; not a number gives 0. Without a call or
// a branch, so that the display's loop vectorises: x - trunc(x) is exact.
inline std::uint8_t FilteredByte(double value)
{
    double x = value > 0 ? value : 0.0;
    x = x < 255 ? x : 255.0;
    const int whole = static_cast<int>(x);
    return static_cast<std::uint8_t>(whole + (x - whole >= 0.5 ? 1 : 0));
}

// The display byte of what was removed from an input value (a byte, or a
// signal's exact grey level).
inline std::uint8_t DifferenceByte(double input, double filtered)
{
    return FilteredByte(128 + (input - filtered) / 2);
}

// One row of a picture's display: filtered[c] = FilteredByte(values[c]) and
// removed[c] = DifferenceByte(input[c], values[c]), the same bytes, several
// values at a time where the processor has vectors for it.
void FilteredRowBytes(const double* values, const std::uint8_t* input, std::uint8_t* filtered, std::uint8_t* removed,
                      std::size_t width);

struct TFilterData {
    const TFilterSource& source;
    const TFilterMask& mask;
    TFilterResult& result;
    // Taken off the filtered values before they are shown (periodic noise
    // fitted as sinusoids, NoiseSinusoids): Height() x Width(), or empty.
    std::span<const double> subtracted = {};
};
using TFilterStageFn = void (*)(TFilterData&);
struct TFilterStage {
    const char* name;
    TFilterStageFn run;
};

// values = mask x spectrum, into the result's storage when it has the size
// (in that storage itself when the source's spectrum was handed to it);
// this stage and the display split large pictures' rows between the threads
// the engine may use (SetFFTThreadCount).
void MultiplyByMask(TFilterData& data);
// The real inverse transform, scaled by 1/N per dimension, on the engine's threads.
void TransformBack(TFilterData& data);
// The real parts less what is subtracted, as display bytes, and what the
// filter removed, in one pass.
void ShowFiltered(TFilterData& data);

inline constexpr TFilterStage cFilterStages[] = {
    {"mask product", MultiplyByMask},
    {"inverse", TransformBack},
    {"display", ShowFiltered},
};

// Runs the stages; the result's storage is reused when it has the size, so
// a worker keeps one result per picture it may show. Before each stage it
// asks `current` (when given) and returns false, the result unfinished, once
// the run is stale. `subtracted` (TFilterData) is taken off the result.
// Raises std::invalid_argument when the mask's or the subtracted values'
// size is not the source's, and what the transform raises.
bool RunFilterStages(const TFilterSource& source, const TFilterMask& mask, TFilterResult& result,
                     const std::function<bool()>& current = {}, std::span<const double> subtracted = {});

// The same stages for a source and a mask used once (the command line), in
// as little memory as they allow: the product is made where the spectrum
// was, the mask goes once multiplied (after `maskDone` has seen it, to
// write it), and the product once transformed back. Raises as
// RunFilterStages does.
void FilterOnce(TFilterSource&& source, TFilterMask&& mask, TFilterResult& result,
                const std::function<void(const TFilterMask&)>& maskDone = {});
