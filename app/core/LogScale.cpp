#include "core/LogScale.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

double LogModulus(const TComplex& z)
{
    return std::log1p(std::hypot(z.Re, z.Im));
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

void Convert(const TComplexArray& A, Range range, TByteDynArray& Bytes)
{
    if (Bytes.size() < A.size()) Bytes.resize(A.size());
    for (std::size_t i = 0; i < A.size(); ++i) Bytes[i] = range.Scale(LogModulus(A[i]));
}

}  // namespace

void LogModulusToBytes1D(const TComplexArray& A, TByteDynArray& Bytes)
{
    Range range;
    for (const TComplex& z : A) range.Widen(LogModulus(z));
    Convert(A, range, Bytes);
}

void LogModulusToBytes2D(const TComplex2DArray& M, TByte2DArray& Bytes)
{
    Range range;
    for (const TComplexArray& row : M)
        for (const TComplex& z : row) range.Widen(LogModulus(z));
    if (Bytes.size() < M.size()) Bytes.resize(M.size());
    for (std::size_t r = 0; r < M.size(); ++r) Convert(M[r], range, Bytes[r]);
}
