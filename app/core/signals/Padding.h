// Padding a signal up to a length the engine transforms, instead of
// cropping it. The samples keep their places (from index 0) and the new ones
// follow them: to the right of each row and below the last row, as
// numpy.pad(x, (0, extra), mode) pads each axis:
//   zeros   0                                              (mode 'constant')
//   mirror  the signal read backwards from its last sample, which is
//           repeated: x[n-1], x[n-2], ..., x[0], then x[0], x[1], ... again,
//           the period 2n continuing as far as needed      (mode 'symmetric')
//   edge    the last sample repeated                       (mode 'edge')
// The length padded to is the smallest the engine accepts (prime factors up
// to 1021) that is at least the signal's, or with :pow2 the smallest power of
// two. A 2-D signal of W x H becomes a square of the length for max(W, H).
#pragma once

#include <QString>
#include <cstdint>

#include "core/text/ParsedValue.h"
#include "core/run/EngineNames.h"

enum class TPadMode : std::uint8_t {
    None,  // no padding: pictures are cropped to their largest centred square
    Zeros,
    Mirror,
    Edge,
};
enum class TPadTarget : std::uint8_t { NextAccepted, PowerOfTwo };

struct TPadChoice {
    TPadMode mode = TPadMode::None;
    TPadTarget target = TPadTarget::NextAccepted;

    bool operator==(const TPadChoice&) const = default;
};

// "none", or "zeros", "mirror" or "edge", each optionally followed by ":pow2".
TParsed<TPadChoice> ParsePadChoice(const QString& text);
// The text ParsePadChoice reads back to the same padding.
QString PadChoiceText(const TPadChoice& padding);
// For people: "padded with zeros", "padded with its mirror image", "padded
// with its edge values"; "not padded" for none.
QString PadDescription(const TPadChoice& padding);

// The length a signal of `length` samples (>= 1) is padded to; `length` itself
// for no padding.
int PaddedLength(const TPadChoice& padding, int length);

// Which sample of a signal of `length` fills position `index` (>= 0) after
// padding: index itself inside the signal, -1 where the padding is zeros.
int PaddedSource(TPadMode mode, int index, int length);

// Pads the values in place to `size`: one row to `size` values (dimensions
// 1), or rows and columns to a size x size square (dimensions 2). size is at
// least the current length of each axis.
void PadToSize(TComplex2DArray& values, int dimensions, int size, TPadMode mode);
