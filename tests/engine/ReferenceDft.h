// Test helpers: a long-double DFT as the reference, deterministic inputs and
// a relative error measure.
#pragma once

#include <cstdint>

#include "toolkit/FFT_KEP.h"

// The tests use the engine's and the toolkit's names unqualified.
using namespace fftkep;

// Direct DFT with kernel exp(sign * 2*pi*i*j*k/N), in long double.
TComplexArray ReferenceDft(const TComplexArray& x, int sign = -1);

// N points with components uniform in [-1, 1), the same on every platform.
TComplexArray RandomPoints(std::int32_t n, std::uint64_t seed);

// max |a - b| over max |b|, or max |a - b| when b is all zero.
double RelativeError(const TComplexArray& a, const TComplexArray& b);

bool BitwiseEqual(const TComplexArray& a, const TComplexArray& b);
