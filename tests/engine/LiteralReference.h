// The transform exactly as the pass-by-pass algorithm states it, built from the
// engine's public building blocks: the reference that the fast engine must
// match bit for bit.
#pragma once

#include <cstdint>

#include "engine/Complex.h"

void LiteralForwardFFT(const TComplex* X, TComplex* Y, std::int32_t N);
void LiteralInverseFFT(const TComplex* X, TComplex* Y, std::int32_t N);
// Rows, then columns through a column buffer; direction > 0 is forward.
void LiteralFFT2D(int direction, std::int32_t count, TComplex2DArray& M);
