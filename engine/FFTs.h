// Unit FFTs: the mixed-radix transform engine. This header and the ones it
// includes are the engine's whole public interface, in namespace fftkep;
// engine/detail/ (namespace fftkep::fft_detail) is not.
//
// ForwardFFT computes Y[k] = sum_j X[j] * exp(-2*pi*i*j*k/N), unscaled;
// InverseFFT the conjugate kernel scaled by 1/N. Every N >= 1 whose prime
// factors are at most cMaxPrimeFactor is accepted. The results are defined
// bit for bit by the pass-by-pass algorithm (docs/engine.md): the same on
// every vector path, at every thread count, in place or not.
//
// Threads: every function may be called from several threads at once. A
// transform of a large length may use the engine's own worker threads too
// (SetFFTThreadCount in engine/FFTSettings.h).
//
// Floating-point flags: a transform raises EOverflow, EInvalidOp or
// EZeroDivide when its arithmetic does, also on a worker thread; it leaves
// the caller's flags exactly as they were on entry.
#pragma once

#include <cstdint>

#include "engine/Complex.h"
#include "engine/FFTPlan.h"
#include "engine/FFTSettings.h"
#include "engine/MathErrors.h"

namespace fftkep {

// The largest prime factor a length may have.
constexpr std::int32_t cMaxPrimeFactor = 1021;

// The message of the EMathError raised for a length with too large a prime factor.
extern const char* const sFFTPrimeFactorTooLarge;

// Whether the engine transforms n points: n >= 1 and no prime factor of n
// above cMaxPrimeFactor. Cost: a trial division up to sqrt(n) at most.
bool FFTLengthAccepted(std::int32_t n);

// The largest accepted length not above n, or 0 when n < 1. Accepted
// lengths are dense (every power of two is one): a few steps down from n.
std::int32_t LargestAcceptedFFTLength(std::int32_t n);

// The transforms of X[0..N-1] into Y[0..N-1], through the plan cache
// (engine/FFTPlan.h).
// - Aliasing: X == Y transforms in place; otherwise the arrays must not
//   overlap, and X is only read.
// - Only elements 0..N-1 are read or written. N == 0 does nothing.
// - Errors: std::invalid_argument for N < 0; EMathError with
//   sFFTPrimeFactorTooLarge for a refused length, Y untouched; EOverflow /
//   EInvalidOp when the arithmetic overflows or becomes invalid (Y is
//   written all the same).
// - After the first call of a length whose plan the cache keeps, a call
//   allocates nothing (docs/engine.md: memory).
void ForwardFFT(const TComplex* X, TComplex* Y, std::int32_t N);
void InverseFFT(const TComplex* X, TComplex* Y, std::int32_t N);
// The same with the plan's twiddles chosen (engine/FFTPlan.h): the two
// above use TTwiddles::Chained, CorrectlyRounded is the accurate flavour.
void ForwardFFT(const TComplex* X, TComplex* Y, std::int32_t N, TTwiddles twiddles);
void InverseFFT(const TComplex* X, TComplex* Y, std::int32_t N, TTwiddles twiddles);

// Real transforms through the plan cache: TFFTPlan's RealForward /
// RealInverse (N points; Y holds N/2 + 1 values) and RealForward2D /
// RealInverse2D (an n x n real matrix and its n x (n/2 + 1) half spectrum),
// with their contracts. N == 0 does nothing; N < 0 and refused lengths raise
// as ForwardFFT does. Their bits are their own, not the pass-by-pass
// algorithm's (docs/engine.md: real transforms).
void RealForwardFFT(const double* x, TComplex* Y, std::int32_t N);
void RealInverseFFT(const TComplex* Y, double* x, std::int32_t N);
void RealForwardFFT2D(const double* x, TComplex* Y, std::int32_t n);
void RealInverseFFT2D(const TComplex* Y, double* x, std::int32_t n);

}  // namespace fftkep
