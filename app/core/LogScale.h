// The log-scaled modulus: a spectrum's structure instead of one bright dot.
#pragma once

#include "toolkit/FFT_KEP.h"

// log(1 + |X|) of every element, scaled linearly from the smallest to the
// largest of them onto 0..255 and truncated; all 0 when they are all equal.
// Bytes is enlarged if it is too small; the complex values stay unchanged.
void LogModulusToBytes1D(const TComplexArray& A, TByteDynArray& Bytes);
void LogModulusToBytes2D(const TComplex2DArray& M, TByte2DArray& Bytes);
