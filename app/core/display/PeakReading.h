// What the readout adds near a peak of a forward spectrum: the frequency of
// the sinusoid behind it, to a fraction of a bin, and its amplitude, read
// from the peak's bin and its neighbours (no fit over the picture).
#pragma once

#include <QString>
#include <optional>

#include "core/run/RunRecord.h"

struct TPeakReading {
    double kx = 0;  // cycles per image (1-D: per signal), signed
    double ky = 0;  // 0 for a 1-D signal
    // A of a + A cos(2 pi (kx x + ky y) / N + phi): 2 |X| / N^d at the
    // peak's bin, divided by how much a frequency between bins loses there.
    double amplitude = 0;
};

// The peak within one bin of the value at (row, column) of the record's
// result as shown: the largest modulus there, when it is a local maximum
// (3 x 3) that stands at least cPeakProminence times above the median
// modulus on the square ring 3 bins around it (a signal's: 3 to 5 samples
// either side), and not frequency 0. Its fraction of a bin is
// Jacobsen's estimate from the bins either side along each axis, exact for
// one sinusoid up to the others' leakage. None after a transform back.
constexpr double cPeakProminence = 8;
std::optional<TPeakReading> PeakNear(const TRunRecord& record, int row, int column);

// "Parseval: sum x^2 = ..., sum |X|^2 / N^2 = ... (relative difference ...)",
// or empty when the record holds no forward transform's sums.
QString ParsevalCheck(const TRunRecord& record);
