// The status line's readout of the value under the mouse.
#pragma once

#include <QString>

#include <QImage>
#include "core/run/RunRecord.h"

// The frequency, in cycles per image, of the value at `index` of a result of
// n values, signed as NumPy's fftfreq(n) * n gives it (-n/2 .. n/2 - 1 for
// even n), in the layout shown: as computed, or re-centred.
int FrequencyAt(int index, int n, bool reordered);

// The frequencies (kx, ky) of the value at (row, column) of an n x n result
// as shown. Re-centred, they are where the value stood before Reorder2D
// exchanged the quadrants of the first 2 (n div 2) rows and columns: for an
// odd n the last row and column stay in place, so a value there keeps both
// its own frequencies, and the row's (or column's) frequency is not the one
// FrequencyAt gives for the rest of that row (or column).
QPoint FrequenciesAt(int row, int column, int n, bool reordered);

// A value as the readout shows it: 5 significant digits, trailing zeros
// kept, in scientific notation below 1e-4 and from 1e5 (where a whole
// number's rounded digits would read as exact zeros); 0 when its magnitude is
// below 1e-12 of `largest` (rounding noise of the transform).
QString ReadoutNumber(double value, double largest);

// The text for pixel (x, y) of the input or output image shown (a surface's
// picture, or a picture run's full-resolution square, where every value has
// its pixel): the row and column in the transformed picture (or signal) and
// the value there; for
// the output also the frequency (unless transformed back) and the complex
// value's modulus, phase (in rad), real and imaginary part, each as
// ReadoutNumber shows it against the record's largest modulus; where the
// phase was hidden (PhaseHidden), "phase hidden (modulus below T x
// largest)" instead of the phase. Without a
// finished run, the shown grey level. Empty outside the image.
QString InputReadout(const TRunRecord& record, const QImage& shown, int x, int y);
QString OutputReadout(const TRunRecord& record, const QImage& shown, int x, int y);

// The complex value under (x, y) of the output with every digit needed to
// read the double back, nothing treated as negligible. Empty where
// OutputReadout names no complex value.
QString OutputExactValue(const TRunRecord& record, const QImage& shown, int x, int y);
