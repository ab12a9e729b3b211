// Correctly rounded angle, cosine and sine for the engine's twiddle factors.
//
// The engine's results depend on the last bit of 2*pi/n and of its cosine and
// sine. Double arithmetic and the C library do not always give the nearest
// double, and what they give varies between platforms, so these are computed
// in binary128 arithmetic (done in software by the compiler's runtime, no
// extra library) and rounded once to double.
#pragma once

#include <cstdint>

namespace fftkep::fft_detail {

// The double nearest to the exact value of 2*pi/n, for n >= 1.
double TwoPiOver(std::int32_t n);

// The doubles nearest to the exact cosine and sine of x, for 0 <= x <= 8.
void RoundedCosSin(double x, double& cosX, double& sinX);

// The doubles nearest to cos(2*pi*m/n) and sin(2*pi*m/n), m = 0..count-1,
// for n >= 1 and count <= n.
void RoundedCosSinOfTurns(std::int32_t n, std::int32_t count, double* cosines, double* sines);

}  // namespace fftkep::fft_detail
