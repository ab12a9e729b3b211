// Complex value operations of the toolkit: the engine's arithmetic, checked.
#include "engine/NoFloatContraction.h"  // first: no fused multiply-add below

#include "toolkit/FFT_KEP.h"

#include "toolkit/CheckedArithmetic.h"

namespace fftkep {

TComplex ComplexAdd(const TComplex& a, const TComplex& b)
{
    return {checked::Add(a.Re, b.Re), checked::Add(a.Im, b.Im)};
}

TComplex ComplexSub(const TComplex& a, const TComplex& b)
{
    return {checked::Sub(a.Re, b.Re), checked::Sub(a.Im, b.Im)};
}

TComplex ComplexMul(const TComplex& a, const TComplex& b)
{
    const double re = checked::Sub(checked::Mul(a.Re, b.Re), checked::Mul(a.Im, b.Im));
    const double im = checked::Add(checked::Mul(a.Im, b.Re), checked::Mul(a.Re, b.Im));
    return {re, im};
}

TComplex ComplexScale(const TComplex& a, double s)
{
    return {checked::Mul(s, a.Re), checked::Mul(s, a.Im)};
}

}  // namespace fftkep
