// Unit FFT_KEP: the signal toolkit on top of the transform engine.
//
// Complex values and arrays with checked arithmetic, in-place 1-D and 2-D
// transforms by direction, re-centring of spectra, and the reduction of
// complex results to display bytes 0..255. Arrays are passed by reference:
// an operation that writes an array changes the caller's array.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/Complex.h"
#include "engine/MathErrors.h"

namespace fftkep {

// Arrays of values, rows of a matrix, and the display bytes 0..255. New
// elements are zero.
using TComplexArray = std::vector<TComplex>;
using TComplex2DArray = std::vector<TComplexArray>;
using TByteDynArray = std::vector<std::uint8_t>;
using TByte2DArray = std::vector<TByteDynArray>;

// Complex arithmetic. Each component is rounded to double as it is stored.
// A component that overflows raises EOverflow ("Floating point overflow");
// an invalid operation such as inf - inf raises EInvalidOp.
TComplex ComplexAdd(const TComplex& a, const TComplex& b);
TComplex ComplexSub(const TComplex& a, const TComplex& b);
TComplex ComplexMul(const TComplex& a, const TComplex& b);
TComplex ComplexScale(const TComplex& a, double s);

// Transform direction: > 0 forward (unscaled), <= 0 inverse (scaled by 1/count).
constexpr std::int8_t cForward = 1;
constexpr std::int8_t cInverse = -1;

// A[0..count-1] replaced by its transform; elements beyond stay as they are.
void FFT1D(std::int8_t direction, std::int32_t count, TComplexArray& A);

// The block M[0..count-1][0..count-1] replaced by its 2-D transform: every
// row first, then every column.
void FFT2D(std::int8_t direction, std::int32_t count, TComplex2DArray& M);

// Exchanges the two halves (length div 2 elements each); an odd last element stays.
void Reorder1D(TComplexArray& A);

// Exchanges the diagonal quadrants of a square matrix (rows div 2 each way);
// an odd last row and column stay.
void Reorder2D(TComplex2DArray& M);

// Which real quantity of a complex value is displayed.
enum TOutputKind : std::uint8_t { okModule = 0, okPhase = 1, okReal = 2, okImag = 3 };

// Each element's quantity is stored in its Re, then scaled linearly from the
// measured range onto 0..255 and truncated into Bytes (1-D phase uses the
// fixed range -pi..pi). Bytes is enlarged if it is too small. Raises
// EInvalidOp when the range is empty (every quantity one positive value) and
// EOverflow when a modulus exceeds the double range.
void ComplexToBytes1D(TComplexArray& A, TByteDynArray& Bytes, TOutputKind kind);
void ComplexToBytes2D(TComplex2DArray& M, TByte2DArray& Bytes, TOutputKind kind);

// ComplexToBytes1D/2D in two steps that leave the values as they are (each
// quantity is computed again for its byte, by the same operations):
// DisplayRange measures the range (1-D phase: -pi..pi), raising what
// measuring raises; ScaleToBytes scales by it, raising what scaling raises
// (EInvalidOp for an empty range min == max). Together they give the same
// bytes and errors.
struct TDisplayRange {
    double min;
    double max;
};
TDisplayRange DisplayRange1D(const TComplexArray& A, TOutputKind kind);
void ScaleToBytes1D(const TComplexArray& A, const TDisplayRange& range, TByteDynArray& Bytes, TOutputKind kind);
TDisplayRange DisplayRange2D(const TComplex2DArray& M, TOutputKind kind);
void ScaleToBytes2D(const TComplex2DArray& M, const TDisplayRange& range, TByte2DArray& Bytes, TOutputKind kind);

}  // namespace fftkep
