#include "core/LogScale.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {

double LogModulus(const TComplex& z)
{
    // sqrt of the sum of squares is several times faster than hypot; hypot
    // only where the squares leave the double range.
    const double squares = z.Re * z.Re + z.Im * z.Im;
    const double modulus = std::isfinite(squares) && squares >= 0x1p-1000 ? std::sqrt(squares) : std::hypot(z.Re, z.Im);
    return std::log1p(modulus);
}

struct Range {
    double min = std::numeric_limits<double>::infinity();
    double max = -std::numeric_limits<double>::infinity();

    void Widen(double v)
    {
        min = std::min(min, v);
        max = std::max(max, v);
    }
    std::uint8_t Scale(double v) const
    {
        if (!(max > min)) return 0;
        // Divided first, so that the largest value gives exactly 255.
        return static_cast<std::uint8_t>(std::clamp((v - min) / (max - min) * 255.0, 0.0, 255.0));
    }
};

// Each element's log modulus, computed once for the range and the bytes.
std::vector<double> LogModuli(const TComplexArray& A, Range& range)
{
    std::vector<double> values(A.size());
    for (std::size_t i = 0; i < A.size(); ++i) range.Widen(values[i] = LogModulus(A[i]));
    return values;
}

void Convert(const std::vector<double>& values, const Range& range, TByteDynArray& Bytes)
{
    if (Bytes.size() < values.size()) Bytes.resize(values.size());
    for (std::size_t i = 0; i < values.size(); ++i) Bytes[i] = range.Scale(values[i]);
}

}  // namespace

void LogModulusToBytes1D(const TComplexArray& A, TByteDynArray& Bytes)
{
    Range range;
    const std::vector<double> values = LogModuli(A, range);
    Convert(values, range, Bytes);
}

void LogModulusToBytes2D(const TComplex2DArray& M, TByte2DArray& Bytes)
{
    Range range;
    std::vector<std::vector<double>> values;
    values.reserve(M.size());
    for (const TComplexArray& row : M) values.push_back(LogModuli(row, range));
    if (Bytes.size() < M.size()) Bytes.resize(M.size());
    for (std::size_t r = 0; r < M.size(); ++r) Convert(values[r], range, Bytes[r]);
}
