// Reduction of complex results to grey levels 0..255.
#include "engine/NoFloatContraction.h"  // first: no fused multiply-add below

#include <cmath>
#include <cstdint>
#include <stdexcept>

#include "toolkit/CheckedArithmetic.h"
#include "toolkit/FFT_KEP.h"

namespace fftkep {

namespace {

// The scale's starting points: min starts below the largest double and max at
// the smallest positive subnormal, so an all-negative range tops out near 0.
constexpr double kMinStart = 1.7e308;
// Being above 0, it keeps max - min nonzero for all-zero input, so that 0 * 255 / max gives 0
// instead of 0 / 0.
constexpr double kMaxStart = 4.9406564584124654e-324;
constexpr double kPhaseLimit = 3.141592653589793;

// Any kind other than the three named ones yields the imaginary part. An infinite modulus is an
// overflow only if both parts are finite; infinite parts pass through.
double Quantity(const TComplex& z, TOutputKind kind)
{
    switch (kind) {
    case okModule: {
        const double v = std::hypot(z.Re, z.Im);
        if (std::isinf(v) && std::isfinite(z.Re) && std::isfinite(z.Im)) throw EOverflow();
        return v;
    }
    case okPhase: return std::atan2(z.Im, z.Re);
    case okReal: return z.Re;
    default: return z.Im;
    }
}

// Every element must be measured before the first is scaled, since each one can still move the
// limits.
struct Range {
    double min = kMinStart;
    double max = kMaxStart;

    // Replaces the element's Re by its quantity and widens the range.
    void Measure(TComplex& z, TOutputKind kind)
    {
        const double v = Quantity(z, kind);
        if (std::isnan(v)) throw EInvalidOp();  // an unordered comparison is an invalid operation
        if (max < v) max = v;
        if (min > v) min = v;
        z.Re = v;
    }

    // Maps min to 0 and max to 255 and cuts off the fraction: 5 in the range 0..10 gives 127.5 and
    // so 127. Equal limits raise an error through 0 / 0.
    std::uint8_t Scale(double v) const
    {
        const double q = checked::Div(checked::Mul(checked::Sub(v, min), 255.0), checked::Sub(max, min));
        // Written as a negated test so that a NaN, for which both comparisons are false, is
        // refused before the cast.
        if (!(q > -9.2e18 && q < 9.2e18)) throw EInvalidOp();  // outside the 64-bit integer range
        // Keeps the low 8 bits, so a value outside the given range wraps instead of clamping: 256
        // becomes 0.
        return static_cast<std::uint8_t>(static_cast<std::int64_t>(q) & 0xFF);
    }
};

}  // namespace

// Measures copies, because Measure overwrites Re. Phase is measured too, although its result is
// then replaced by -pi..pi: a NaN must still raise its error.
TDisplayRange DisplayRange1D(const TComplexArray& A, TOutputKind kind)
{
    Range range;
    for (const TComplex& value : A) {
        TComplex z = value;
        range.Measure(z, kind);
    }
    if (kind == okPhase) return {-kPhaseLimit, kPhaseLimit};
    return {range.min, range.max};
}

// The range must come from the same kind. Quantities are computed again from the unchanged
// elements, and Bytes grows if needed but never shrinks.
void ScaleToBytes1D(const TComplexArray& A, const TDisplayRange& measured, TByteDynArray& Bytes, TOutputKind kind)
{
    if (Bytes.size() < A.size()) Bytes.resize(A.size());
    Range range;
    range.min = measured.min;
    range.max = measured.max;
    for (std::size_t i = 0; i < A.size(); ++i) Bytes[i] = range.Scale(Quantity(A[i], kind));
}

void ComplexToBytes1D(TComplexArray& A, TByteDynArray& Bytes, TOutputKind kind)
{
    const std::size_t n = A.size();
    if (Bytes.size() < n) Bytes.resize(n);

    Range range;
    for (std::size_t i = 0; i < n; ++i) range.Measure(A[i], kind);
    if (kind == okPhase) {
        range.min = -kPhaseLimit;
        range.max = kPhaseLimit;
    }
    // Re now holds the quantity stored by Measure, so it must not be computed a second time.
    for (std::size_t i = 0; i < n; ++i) Bytes[i] = range.Scale(A[i].Re);
}

namespace {

// Rows longer than the number of rows are accepted; the callers read only the first n elements of
// each.
void CheckSquare(const TComplex2DArray& M)
{
    const std::size_t n = M.size();
    for (const auto& row : M)
        if (row.size() < n) throw std::invalid_argument("ComplexToBytes2D needs a square matrix");
}

void SizeBytes(std::size_t n, TByte2DArray& Bytes)
{
    if (Bytes.size() < n) Bytes.resize(n);
    for (std::size_t i = 0; i < n; ++i)
        if (Bytes[i].size() < n) Bytes[i].resize(n);
}

}  // namespace

// Unlike the 1-D form, phase gets no fixed range here. Shape and sizes are settled first, so a
// short row throws before M is modified.
void ComplexToBytes2D(TComplex2DArray& M, TByte2DArray& Bytes, TOutputKind kind)
{
    const std::size_t n = M.size();
    CheckSquare(M);
    SizeBytes(n, Bytes);

    Range range;
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = 0; j < n; ++j) range.Measure(M[i][j], kind);
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = 0; j < n; ++j) Bytes[i][j] = range.Scale(M[i][j].Re);
}

TDisplayRange DisplayRange2D(const TComplex2DArray& M, TOutputKind kind)
{
    const std::size_t n = M.size();
    CheckSquare(M);
    Range range;
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = 0; j < n; ++j) {
            TComplex z = M[i][j];
            range.Measure(z, kind);
        }
    return {range.min, range.max};
}

// Bytes are stored as they are computed, so an error part way leaves the earlier ones written.
void ScaleToBytes2D(const TComplex2DArray& M, const TDisplayRange& measured, TByte2DArray& Bytes, TOutputKind kind)
{
    const std::size_t n = M.size();
    CheckSquare(M);
    SizeBytes(n, Bytes);
    Range range;
    range.min = measured.min;
    range.max = measured.max;
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = 0; j < n; ++j) Bytes[i][j] = range.Scale(Quantity(M[i][j], kind));
}

}  // namespace fftkep
