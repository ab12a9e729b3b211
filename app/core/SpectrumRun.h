// The transform step of a demo run: bytes in, complex result kept, bytes out.
#pragma once

#include "core/RunRecord.h"

// Transforms the signal's L bytes as a pulse run does: forward, then the
// reordering and the inverse transform as set. Keeps the input and the
// complex result in `record` and writes the display bytes over the signal.
void TransformBytes1D(TByteDynArray& signal, const TRunSettings& settings, TRunRecord& record);

// The same for the N x N block of an image of N rows (at least N bytes each).
void TransformBytes2D(TByte2DArray& image, const TRunSettings& settings, TRunRecord& record);
