// The transform exactly as the pass-by-pass algorithm states it: digit
// reversal, then one radix pass per factor, each with its twiddle list and
// butterfly per group. Built from the engine's internal building blocks
// (factor tables, twiddle chain, root table, butterflies), it is the
// reference that the fast engine must match bit for bit.
#pragma once

#include <cstdint>

#include "engine/detail/Factorization.h"
#include "toolkit/FFT_KEP.h"

// The tests use the engine's and the toolkit's names unqualified.
using namespace fftkep;

// D[j] := S[k(j)], the mixed-radix digit reversal given by the tables.
void DigitReverseCopy(std::int32_t N, const fft_detail::TFactorTables& t, const TComplex* S, TComplex* D);

// One pass of the transform over data[0..sofarRadix*radix*remainRadix-1].
void RadixPass(std::int32_t sofarRadix, std::int32_t radix, std::int32_t remainRadix, TComplex* data);

void LiteralForwardFFT(const TComplex* X, TComplex* Y, std::int32_t N);
void LiteralInverseFFT(const TComplex* X, TComplex* Y, std::int32_t N);
// Rows, then columns through a column buffer; direction > 0 is forward.
void LiteralFFT2D(int direction, std::int32_t count, TComplex2DArray& M);
