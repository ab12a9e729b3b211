// The one place where a run's complex values become grey levels.
//
// Linear is the display conversion of the toolkit (ComplexToBytes1D/2D, in
// its two steps that leave the values as they are): the modulus, phase,
// real or imaginary part, from the smallest to the largest value (the 1-D
// phase from -pi to pi) onto 0..255. Log shows the modulus as log(1 + |X|),
// from the smallest to the largest onto 0..255, truncated, and all 0 when
// they are all equal; it applies to the modulus only, other kinds stay
// linear. Decibel shows the modulus as 20 log10 |X|, from `decibelFloor`
// below the largest onto 0..255, truncated, what lies lower (a zero too) as
// 0. With a normaliser other than the identity, each value is read through
// it first (modulus, real and imaginary parts; the phase stays), and linear
// is from the smallest to the largest onto 0..255, truncated, as Log is.
// All give the range they scaled from, in the units of what they scaled
// (log units for Log, dB for Decibel).
#pragma once

#include <cstdint>
#include <limits>

#include "core/display/Normalisation.h"
#include "core/run/RunRecord.h"
#include "core/run/RunSettings.h"

// How a run's values become what is shown.
struct TValueMapping {
    TOutputKind kind = okModule;
    TDisplayMapping mapping = TDisplayMapping::Linear;
    TNormaliser normaliser;
    double decibelFloor = cDefaultDecibelFloor;
    // A dB value below this is shown as this: the floor of a finished
    // record's display (a zero's dB is not a number to plot).
    double decibelLowest = -std::numeric_limits<double>::infinity();
};

// A finished record's.
TValueMapping ValueMappingOf(const TRunRecord& record);

// The quantity shown of the value z at (row, column) of the result: its
// modulus, phase, real or imaginary part, log(1 + modulus) or its dB, read
// through the normaliser. Below the floor, a dB value is the floor's.
double ShownValue(const TValueMapping& mapping, const TComplex& z, int row, int column);

// Mid-grey, for a display whose values are all one and the same: the value
// is both the scale's bottom and its top, so it is shown as neither.
constexpr std::uint8_t cFlatGrey = 128;

// True when the values are shown as log(1 + |X|); as 20 log10 |X|.
bool IsLogMapped(TOutputKind kind, TDisplayMapping mapping);
bool IsDecibelMapped(TOutputKind kind, TDisplayMapping mapping);

// Bytes is enlarged if it is too small. Raises what the conversion raises;
// with `flat`, values that are all one (as MapToBytes2D) are shown cFlatGrey
// instead, and *flat set.
TDisplayRange MapToBytes1D(const TComplexArray& values, const TValueMapping& mapping, TByteDynArray& bytes,
                           bool* flat = nullptr);
TDisplayRange MapToBytes1D(const TComplexArray& values, TOutputKind kind, TDisplayMapping mapping,
                           TByteDynArray& bytes, bool* flat = nullptr);

// The N x N block of N rows. When every value shown is one and the same,
// which the linear conversion refuses (a range of width 0): with `flat`, the
// block is shown cFlatGrey and *flat set (also when the values differ by
// rounding noise only, below 1e-12 of their magnitude); without, the
// conversion raises.
TDisplayRange MapToBytes2D(const TComplex2DArray& values, const TValueMapping& mapping, TByte2DArray& bytes,
                           bool* flat = nullptr);
TDisplayRange MapToBytes2D(const TComplex2DArray& values, TOutputKind kind, TDisplayMapping mapping,
                           TByte2DArray& bytes, bool* flat = nullptr);

// The phase display of a finished record with its hidden phases shown
// cFlatGrey (PhaseHidden): noise has a phase of anything, which would show
// as random grey levels. The bytes are laid out as the record's result.
void HideSmallPhase(const TRunRecord& record, TByte2DArray& bytes);
