/*
 * Runs the forward transform over a byte signal or a square block, with the reordering and the
 * inverse as the settings ask, and writes display bytes back over the input. Both functions build
 * the record in a local and move it into the caller's as their last step, so a conversion that
 * raises leaves the caller's previous record as it was. The input has to be copied aside before
 * the conversion, which writes over it.
 */
#include "core/SpectrumRun.h"

#include <algorithm>
#include <cmath>

#include "core/LogScale.h"

double LargestModulus(const TComplex2DArray& result)
{
    // One square root for the whole result rather than one per value.
    double largestSquare = 0;
    for (const TComplexArray& row : result)
        for (const TComplex& z : row) largestSquare = std::max(largestSquare, z.Re * z.Re + z.Im * z.Im);
    return std::sqrt(largestSquare);
}

void TransformBytes1D(TByteDynArray& signal, const TRunSettings& settings, TRunRecord& record)
{
    const auto length = static_cast<std::int32_t>(signal.size());
    TComplexArray spectrum(signal.size());
    for (std::size_t i = 0; i < signal.size(); ++i) spectrum[i] = MakeComplex(signal[i], 0.0);
    FFT1D(cForward, length, spectrum);
    if (settings.reorder) Reorder1D(spectrum);
    if (settings.invFFT) FFT1D(cInverse, length, spectrum);

    // Copies the signal and the spectrum, each as the single row of a 2-D array, before the
    // conversion changes them.
    TRunRecord finished{1, settings.reorder, settings.invFFT, {signal}, {spectrum}};
    finished.largestModulus = LargestModulus(finished.result);
    if (settings.kind == okModule && settings.logScale)
        LogModulusToBytes1D(spectrum, signal);
    else
        ComplexToBytes1D(spectrum, signal, settings.kind);  // overwrites the spectrum's Re
    record = std::move(finished);
}

void TransformBytes2D(TByte2DArray& image, const TRunSettings& settings, TRunRecord& record,
                      std::optional<double>* flatValue)
{
    // The N x N matrix from the first N bytes of each of the image's N rows.
    const std::size_t n = image.size();
    TComplex2DArray matrix(n, TComplexArray(n));
    TByte2DArray input(n);
    for (std::size_t i = 0; i < n; ++i) {
        input[i].assign(image[i].begin(), image[i].begin() + static_cast<std::ptrdiff_t>(n));
        for (std::size_t j = 0; j < n; ++j) matrix[i][j] = MakeComplex(image[i][j], 0.0);
    }
    FFT2D(cForward, static_cast<std::int32_t>(n), matrix);
    if (settings.reorder) Reorder2D(matrix);
    if (settings.invFFT) FFT2D(cInverse, static_cast<std::int32_t>(n), matrix);

    TRunRecord finished{2, settings.reorder, settings.invFFT, std::move(input), {}};
    if (settings.kind == okModule && settings.logScale) {
        LogModulusToBytes2D(matrix, image);
    } else {
        // In two steps that keep the matrix for the record: no copy of it.
        const TDisplayRange range = DisplayRange2D(matrix, settings.kind);
        // The comparison is exact. flatValue is written in this branch alone; otherwise the
        // caller's optional keeps what it held.
        if (flatValue != nullptr && range.min == range.max) {
            for (std::size_t i = 0; i < n; ++i) std::fill_n(image[i].begin(), n, cFlatGrey);
            *flatValue = range.min;
        } else {
            ScaleToBytes2D(matrix, range, image, settings.kind);
        }
    }
    finished.result = std::move(matrix);
    // Read from the record, since the move has taken the values out of the matrix.
    finished.largestModulus = LargestModulus(finished.result);
    record = std::move(finished);
}
