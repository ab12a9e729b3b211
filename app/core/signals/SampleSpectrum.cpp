/*
 * Carries real samples to a complex spectrum and back through the engine's transforms, which work
 * in place on complex arrays. Both directions pick the 1-D or the 2-D transform from the number of
 * rows, so a spectrum goes back the way it came.
 */
#include "core/signals/SampleSpectrum.h"

#include <algorithm>
#include <cstdint>

namespace {

bool IsSquare(const TSamples& samples)
{
    return !samples.empty() && std::all_of(samples.begin(), samples.end(),
                                           [&](const TSampleRow& row) { return row.size() == samples.size(); });
}

}  // namespace

TComplex2DArray SpectrumOf(const TSamples& samples)
{
    // A single sample is both one row and a 1 x 1 square; it counts as a row here, matching
    // RealInverseOf, which tests only for one row.
    const bool oneRow = samples.size() == 1 && !samples[0].empty();
    if (!oneRow && !IsSquare(samples)) throw Exception("a spectrum is taken of one row or of N rows of N samples");
    TComplex2DArray values(samples.size(), TComplexArray(samples[0].size()));
    for (std::size_t r = 0; r < samples.size(); ++r)
        for (std::size_t c = 0; c < samples[r].size(); ++c) values[r][c] = {samples[r][c], 0};
    if (oneRow)
        FFT1D(cForward, static_cast<std::int32_t>(values[0].size()), values[0]);
    else
        FFT2D(cForward, static_cast<std::int32_t>(values.size()), values);
    return values;
}

// The spectrum is taken by value because the transform overwrites it; a caller that is done with
// its own can move it in.
TSamples RealInverseOf(TComplex2DArray spectrum)
{
    if (spectrum.size() == 1)
        FFT1D(cInverse, static_cast<std::int32_t>(spectrum[0].size()), spectrum[0]);
    else
        FFT2D(cInverse, static_cast<std::int32_t>(spectrum.size()), spectrum);
    TSamples real(spectrum.size(), TSampleRow(spectrum.empty() ? 0 : spectrum[0].size()));
    for (std::size_t r = 0; r < spectrum.size(); ++r)
        for (std::size_t c = 0; c < spectrum[r].size(); ++c) real[r][c] = spectrum[r][c].Re;
    return real;
}
