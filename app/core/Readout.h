// The status line's readout of the value under the mouse.
#pragma once

#include <QString>

#include "core/GreySurface.h"
#include "core/RunRecord.h"

// The frequency, in cycles per image, of the value at `index` of a result of
// n values; signed (-n/2 .. n/2 - 1 for even n) when the result was re-centred.
int FrequencyAt(int index, int n, bool reordered);

// The text for pixel (x, y) of the input or output surface: the row and
// column in the transformed picture (or signal) and the value there; for
// the output also the frequency (unless transformed back) and the complex
// value's modulus, phase, real and imaginary part. Without a finished run,
// the shown grey level. Empty outside the surface.
QString InputReadout(const TRunRecord& record, const TGreySurface& shown, int x, int y);
QString OutputReadout(const TRunRecord& record, const TGreySurface& shown, int x, int y);
