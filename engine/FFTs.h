// Unit FFTs: the mixed-radix transform engine.
//
// ForwardFFT computes Y[k] = sum_j X[j] * exp(-2*pi*i*j*k/N), unscaled;
// InverseFFT the conjugate kernel scaled by 1/N. Every N >= 1 whose prime
// factors are at most cMaxPrimeFactor is accepted. The building blocks are
// exposed so that they can be tested one by one.
#pragma once

#include <cstdint>

#include "engine/Complex.h"
#include "engine/MathErrors.h"

constexpr std::int32_t cMaxPrimeFactor = 1021;
constexpr std::int32_t cMaxFactorCount = 20;

// The message of the error raised for a length with too large a prime factor.
extern const char* const sFFTPrimeFactorTooLarge;

// Factor tables of one transform; index 1..count is used, as in the passes.
struct TFactorTables {
    std::int32_t count = 0;
    std::int32_t actualRadix[cMaxFactorCount + 1] = {};
    std::int32_t sofarRadix[cMaxFactorCount + 1] = {};
    std::int32_t remainRadix[cMaxFactorCount + 1] = {};
};

// Splits n >= 1 into the radices of the passes, in pass order. Writes them to
// factors[0..count-1] and returns count (at most cMaxFactorCount - 1 for any
// 32-bit n).
std::int32_t SplitIntoFactors(std::int32_t n, std::int32_t factors[cMaxFactorCount]);

// Factorizes N and fills the per-pass tables; raises EMathError when the
// largest prime factor exceeds cMaxPrimeFactor.
TFactorTables BuildRadixTables(std::int32_t N);

// D[j] := S[k(j)], the mixed-radix digit reversal given by the tables
// (index 1..count of actualRadix, 0..count of remainRadix).
void DigitReverseCopy(std::int32_t N, const std::int32_t* actualRadix, const std::int32_t* remainRadix,
                      const TComplex* S, TComplex* D);

// One pass of the transform over data[0..sofarRadix*radix*remainRadix-1].
void RadixPass(std::int32_t sofarRadix, std::int32_t radix, std::int32_t remainRadix, TComplex* data);

// rootTable[m] = exp(-2*pi*i*m/radix), m = 0..radix-1 (entries 0 and 1 always).
void PrepareRootTable(std::int32_t radix, TComplex* rootTable);

// In-place DFTs of the first r entries of z (forward kernel, unscaled).
void Butterfly2(TComplex* z);
void Butterfly3(TComplex* z);
void Butterfly4(TComplex* z);
void Butterfly5(TComplex* z);
void Butterfly8(TComplex* z);
void Butterfly10(TComplex* z);

// The generic butterfly for odd radix (1 <= radix <= cMaxPrimeFactor), using
// the root table that PrepareRootTable(radix) built.
void ButterflyOdd(std::int32_t radix, TComplex* pointBuffer, const TComplex* rootTable);

// The entry points. X == Y transforms in place; otherwise the arrays must not
// overlap. Only elements 0..N-1 are read or written. N == 0 does nothing.
// Raises EMathError for a refused length (Y untouched), EOverflow or
// EInvalidOp when the arithmetic overflows or becomes invalid.
void ForwardFFT(const TComplex* X, TComplex* Y, std::int32_t N);
void InverseFFT(const TComplex* X, TComplex* Y, std::int32_t N);
