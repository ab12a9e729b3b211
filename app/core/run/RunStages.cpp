/*
 * Carries one TRunData through the spectrum stages: bytes or samples become complex values, which
 * are transformed, reordered and transformed back as the settings ask, then mapped to display
 * bytes. The stages share data.values and fill data.record as they go. Their order matters: each
 * works on what the one before left in data.values, and the display stage finally moves those
 * values into the record, so a stage that needs them must come before it.
 */
#include "core/run/RunStages.h"

#include <algorithm>
#include <cmath>

#include "core/display/DisplayMapping.h"

namespace {

std::int32_t Length(const TRunData& data)
{
    return static_cast<std::int32_t>(data.values.empty() ? 0 : data.values[0].size());
}

// The 2-D case passes the row count as N for both axes, so the values must be square by now.
void Transform(TRunData& data, std::int8_t direction)
{
    if (data.dimensions == 1)
        FFT1D(direction, Length(data), data.values[0]);
    else
        FFT2D(direction, static_cast<std::int32_t>(data.values.size()), data.values);
}

}  // namespace

double LargestModulus(const TComplex2DArray& result)
{
    // One square root for the whole result rather than one per value.
    double largestSquare = 0;
    for (const TComplexArray& row : result)
        for (const TComplex& z : row) largestSquare = std::max(largestSquare, z.Re * z.Re + z.Im * z.Im);
    return std::sqrt(largestSquare);
}

void ToComplex(TRunData& data)
{
    if (!data.samples.empty()) return SamplesToComplex(data);
    // 1-D: the whole row; 2-D: the first N bytes of each of the N rows.
    const std::size_t rows = data.bytes.size();
    const std::size_t columns = data.dimensions == 1 ? data.bytes[0].size() : rows;
    data.values.assign(rows, TComplexArray(columns));
    // The record gets its own copy of the signal's bytes, because MapToDisplay later writes the
    // display bytes over data.bytes.
    data.record.input.assign(rows, {});
    for (std::size_t i = 0; i < rows; ++i) {
        const auto first = data.bytes[i].begin();
        data.record.input[i].assign(first, first + static_cast<std::ptrdiff_t>(columns));
        for (std::size_t j = 0; j < columns; ++j) data.values[i][j] = MakeComplex(data.bytes[i][j], 0.0);
    }
}

void TransformForward(TRunData& data)
{
    // Summed before the transform, which replaces the values. The real parts suffice, as ToComplex
    // gives bytes imaginary parts of 0.
    long double signal = 0;
    for (std::size_t r = 0; r < data.values.size(); ++r)
        for (const TComplex& z : data.values[r]) signal += static_cast<long double>(z.Re) * z.Re;
    Transform(data, cForward);
    long double spectrum = 0;
    for (const TComplexArray& row : data.values)
        for (const TComplex& z : row)
            spectrum += static_cast<long double>(z.Re) * z.Re + static_cast<long double>(z.Im) * z.Im;
    // The unscaled transform multiplies the energy by the number of values, 1 x L or N x N, which
    // is divided out here. Samples 1, 1 have energy 2; their spectrum 2, 0 sums to 4, and 4 / (1 x
    // 2) is 2 again.
    long double count = 1;
    for (const std::size_t n : {data.values.size(), data.values.empty() ? 0 : data.values[0].size()}) count *= n;
    data.record.signalEnergy = static_cast<double>(signal);
    data.record.spectrumEnergy = static_cast<double>(spectrum / count);
    // Must be measured now, since the transform back overwrites the spectrum. Without that
    // transform MapToDisplay fills the field.
    if (data.settings.invFFT) data.record.forwardLargestModulus = LargestModulus(data.values);
}

void ReorderSpectrum(TRunData& data)
{
    if (!data.settings.reorder) return;
    if (data.dimensions == 1)
        Reorder1D(data.values[0]);
    else
        Reorder2D(data.values);
}

void TransformInverse(TRunData& data)
{
    if (data.settings.invFFT) Transform(data, cInverse);
}

void MapToDisplay(TRunData& data)
{
    const TRunSettings& s = data.settings;
    const int n = data.values.empty() ? 0 : static_cast<int>(data.values[0].size());
    const TValueMapping mapping{s.kind, s.mapping, TNormaliser(s.normalisation, data.dimensions, n, s.reorder, s.invFFT),
                                s.decibelFloor};
    if (data.dimensions == 1) {
        bool flat = false;
        data.record.displayRange = MapToBytes1D(data.values[0], mapping, data.bytes[0], data.allowFlat ? &flat : nullptr);
        if (flat) data.flatValue = data.record.displayRange.min;
    } else {
        bool flat = false;
        const TDisplayRange range = MapToBytes2D(data.values, mapping, data.bytes, data.allowFlat ? &flat : nullptr);
        if (flat) data.flatValue = range.min;
        data.record.displayRange = range;
    }
    data.record.dimensions = data.dimensions;
    data.record.reordered = s.reorder;
    data.record.inverse = s.invFFT;
    data.record.kind = s.kind;
    data.record.mapping = s.mapping;
    data.record.decibelFloor = s.decibelFloor;
    data.record.normalisation = s.normalisation;
    data.record.calibration = s.calibration;
    // Moved to spare a copy of a large array. The row length and the display bytes are taken from
    // data.values above, so they must stay ahead of this line; what follows reads record.result.
    data.record.result = std::move(data.values);
    data.record.largestModulus = LargestModulus(data.record.result);
    // The reordering moves values, the moduli stay: without the transform
    // back, the forward spectrum's largest modulus is the one just measured.
    if (!s.invFFT) data.record.forwardLargestModulus = data.record.largestModulus;
    if (s.hideSmallPhase) {
        // Kept for every output kind, so that PhaseHidden also answers when the modulus is shown;
        // the bytes change only for a phase display. With 1e-6 and a largest modulus of 5000,
        // phases of moduli below 0.005 count as hidden.
        data.record.hiddenPhaseThreshold = s.smallPhaseThreshold;
        if (s.kind == okPhase) HideSmallPhase(data.record, data.bytes);
    }
}

void RunSpectrumStages(TRunData& data)
{
    for (const TRunStage& stage : cSpectrumStages) stage.run(data);
}
