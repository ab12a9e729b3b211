// The complex value type shared by the transform engine and the signal toolkit.
//
// Kept in a header of its own so that neither unit's header has to include the
// other. The engine's own arithmetic on it is internal
// (engine/detail/Butterflies.inc); the toolkit's ComplexAdd & co. perform the
// same IEEE operations and additionally report overflow and invalid operations.
#pragma once

namespace fftkep {

struct TComplex {
    double Re;
    double Im;
};

inline TComplex MakeComplex(double re, double im) { return TComplex{re, im}; }

}  // namespace fftkep
