// The transform step of a demo run: bytes in, complex result kept, bytes out.
#pragma once

#include <cstdint>
#include <optional>

#include "core/RunRecord.h"

// Transforms the signal's L bytes as a pulse run does: forward, then the
// reordering and the inverse transform as set. Keeps the input and the
// complex result in `record` and writes the display bytes over the signal.
void TransformBytes1D(TByteDynArray& signal, const TRunSettings& settings, TRunRecord& record);

// The same for the N x N block of an image of N rows (at least N bytes each).
// When every value shown is one and the same, which the display conversion
// refuses (a range of width 0): with `flatValue`, the block is shown
// cFlatGrey and the value stored there; without, the conversion raises.
void TransformBytes2D(TByte2DArray& image, const TRunSettings& settings, TRunRecord& record,
                      std::optional<double>* flatValue = nullptr);

// A flat display: the value is both the scale's bottom and its top, so it
// is shown as neither black nor white.
constexpr std::uint8_t cFlatGrey = 128;
