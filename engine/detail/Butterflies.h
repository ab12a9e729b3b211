// The butterflies and the engine's complex arithmetic for doubles (TComplex),
// in namespace fft_detail: the plan's tables and the pass-by-pass algorithm
// use these; the executors compile the same source for their vectors.
#pragma once

#include "engine/FFTs.h"
#include "engine/detail/Radices.h"

namespace fftkep::fft_detail {

template <class T>
inline T Splat(double x);
template <>
inline double Splat<double>(double x)
{
    return x;
}

#include "engine/detail/Butterflies.inc"

}  // namespace fftkep::fft_detail
