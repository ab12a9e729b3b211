/*
 * Blends two equal-sized square pictures in the frequency domain and returns the result as grey
 * levels. Both pictures go forward through SpectrumOf, the mix is built in place in the first
 * spectrum, and RealInverseOf turns it back into samples. Two order statistics of those samples
 * then set the grey stretch.
 */
#include "core/signals/PhaseSwap.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/signals/SampleSpectrum.h"

namespace {

bool IsSquare(const TSamples& samples)
{
    return !samples.empty() &&
           std::all_of(samples.begin(), samples.end(), [&](const TSampleRow& row) { return row.size() == samples.size(); });
}

}  // namespace

TSamples PhaseSwapped(const TSamples& magnitudeOf, const TSamples& phaseOf)
{
    if (!IsSquare(magnitudeOf) || !IsSquare(phaseOf) || magnitudeOf.size() != phaseOf.size())
        throw Exception("the phase swap takes two square pictures of one size");
    TComplex2DArray mixed = SpectrumOf(magnitudeOf);
    const TComplex2DArray phases = SpectrumOf(phaseOf);
    for (std::size_t r = 0; r < mixed.size(); ++r)
        for (std::size_t c = 0; c < mixed.size(); ++c) {
            const double magnitude = std::hypot(mixed[r][c].Re, mixed[r][c].Im);
            const double phase = std::atan2(phases[r][c].Im, phases[r][c].Re);
            mixed[r][c] = {magnitude * std::cos(phase), magnitude * std::sin(phase)};
        }
    const TSamples real = RealInverseOf(std::move(mixed));
    // Stretched: the swapped magnitudes can put most of the picture outside
    // 0..255, or (a flat spectrum) all of it within a grey level.
    std::vector<double> values;
    values.reserve(real.size() * real.size());
    for (const TSampleRow& row : real) values.insert(values.end(), row.begin(), row.end());
    const auto at = [&](double share) {
        // The share becomes a rank, rounded down: for 256 x 256 pictures 0.005 * 65535 gives rank
        // 327 and 0.995 gives rank 65207. nth_element finds that rank without a full sort. It
        // reorders values, which is harmless as the second call needs only the same set of numbers
        // and the pixels are read from real.
        const auto k = static_cast<std::ptrdiff_t>(share * static_cast<double>(values.size() - 1));
        std::nth_element(values.begin(), values.begin() + k, values.end());
        return values[static_cast<std::size_t>(k)];
    };
    const double low = at(cPhaseSwapTail), high = at(1 - cPhaseSwapTail);
    TSamples grey(real.size(), TSampleRow(real.size()));
    for (std::size_t r = 0; r < real.size(); ++r)
        for (std::size_t c = 0; c < real.size(); ++c)
            grey[r][c] = high > low ? std::clamp(std::round((real[r][c] - low) / (high - low) * 255), 0.0, 255.0) : 128.0;
    return grey;
}
