// The complex value type shared by the transform engine and the signal toolkit.
//
// Kept in a header of its own so that neither unit's header has to include the
// other. The inline operations here are the unchecked arithmetic the engine's
// inner loops are written in; the toolkit's ComplexAdd & co. perform the same
// IEEE operations and additionally report overflow and invalid operations.
#pragma once

#include <cstdint>
#include <vector>

struct TComplex {
    double Re;
    double Im;
};

using TComplexArray = std::vector<TComplex>;
using TComplex2DArray = std::vector<TComplexArray>;
using TByteDynArray = std::vector<std::uint8_t>;
using TByte2DArray = std::vector<TByteDynArray>;

inline TComplex MakeComplex(double re, double im) { return TComplex{re, im}; }

namespace complex_ops {

// Each component is rounded to double as it is stored; with -ffp-contract=off
// no product is fused into the following sum.
inline TComplex Add(const TComplex& a, const TComplex& b) { return {a.Re + b.Re, a.Im + b.Im}; }
inline TComplex Sub(const TComplex& a, const TComplex& b) { return {a.Re - b.Re, a.Im - b.Im}; }
inline TComplex Mul(const TComplex& a, const TComplex& b)
{
    return {(a.Re * b.Re) - (a.Im * b.Im), (a.Im * b.Re) + (a.Re * b.Im)};
}
inline TComplex Scale(const TComplex& a, double s) { return {s * a.Re, s * a.Im}; }

}  // namespace complex_ops
