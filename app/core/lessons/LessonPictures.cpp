/*
 * Makes and alters the square sample pictures that lessons show: a signal text is parsed and
 * generated, stripes are multiplied, a blur is summed pixel by pixel, and a filter goes through
 * the spectrum and back. Rows are y and columns x throughout. The blur uses no transform, so its
 * result can be compared with a product of spectra as an independent check.
 */
#include "core/lessons/LessonPictures.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/filters/FilterMask.h"
#include "core/filters/FilterPresets.h"
#include "core/signals/SampleSpectrum.h"
#include "core/signals/SignalGenerator.h"

TSamples Generated(const QString& signal, int size, const QString& photograph)
{
    const TParsed<TSignalRecipe> recipe = ParseSignalRecipe(signal);
    // A text that does not parse ends in an exception carrying the parser's message, so callers
    // never get an empty picture for it.
    if (!recipe.value) throw Exception(recipe.error.toStdString());
    return GenerateSignal(*recipe.value, size, photograph);
}

TSamples StripesProduct(int size, int kx, int ky)
{
    // Runs from 0 to 255: k = 6, size 64 gives 255 at t = 0.
    const auto stripes = [size](int k, int t) { return 127.5 * (1 + std::cos(2 * std::numbers::pi * k * t / size)); };
    TSamples picture(size, TSampleRow(size));
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) picture[y][x] = stripes(kx, x) * stripes(ky, y) / 255;
    return picture;
}

TSamples BlurKernel(int size, double sigma, int radius)
{
    TSamples kernel(size, TSampleRow(size, 0.0));
    double sum = 0;
    for (int dy = -radius; dy <= radius; ++dy)
        for (int dx = -radius; dx <= radius; ++dx) sum += std::exp(-(dx * dx + dy * dy) / (2 * sigma * sigma));
    // The weights are stored, not added, so 2 radius + 1 must not exceed size: wrapped cells would
    // overwrite each other and the sum fall below 1.
    for (int dy = -radius; dy <= radius; ++dy)
        for (int dx = -radius; dx <= radius; ++dx)
            kernel[(dy + size) % size][(dx + size) % size] = std::exp(-(dx * dx + dy * dy) / (2 * sigma * sigma)) / sum;
    return kernel;
}

TSamples Blurred(const TSamples& picture, double sigma, int radius)
{
    const int size = static_cast<int>(picture.size());
    const TSamples kernel = BlurKernel(size, sigma, radius);
    TSamples blurred(size, TSampleRow(size, 0.0));
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            double sum = 0;
            for (int dy = -radius; dy <= radius; ++dy)
                for (int dx = -radius; dx <= radius; ++dx)
                    sum += kernel[(dy + size) % size][(dx + size) % size] *
                           picture[(y - dy + size) % size][(x - dx + size) % size];
            blurred[y][x] = sum;
        }
    return blurred;
}

TSamples Filtered(const TSamples& picture, const QString& filter, const QString& edge)
{
    const TFilterPreset preset = ParseFilterPreset(filter, edge);
    TComplex2DArray spectrum = SpectrumOf(picture);
    const int n = static_cast<int>(spectrum.size());
    for (int u = 0; u < n; ++u)
        for (int v = 0; v < n; ++v) {
            const double weight = PresetWeight(preset, SignedFrequency(v, n), SignedFrequency(u, n));
            // A real weight scales both parts alike, which leaves the phase alone unless it is
            // negative.
            spectrum[u][v] = {spectrum[u][v].Re * weight, spectrum[u][v].Im * weight};
        }
    return RealInverseOf(std::move(spectrum));
}

double LargestDifference(const TComplex2DArray& a, const TComplex2DArray& b)
{
    double largest = 0;
    // The loops follow a's shape, so b must be at least as large.
    for (std::size_t r = 0; r < a.size(); ++r)
        for (std::size_t c = 0; c < a[r].size(); ++c)
            largest = std::max(largest, std::hypot(a[r][c].Re - b[r][c].Re, a[r][c].Im - b[r][c].Im));
    return largest;
}

QString Rounded(double value)
{
    // 0.01234 becomes 0.012, and 1234 becomes 1.2e+03.
    return QString::number(value, 'g', 2);
}
