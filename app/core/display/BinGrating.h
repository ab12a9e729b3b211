// A bin of a picture's spectrum and its mirror as the grating they stand
// for: the inverse transform of the two alone,
//
//   g(x, y) = A cos(2 pi (kx x + ky y) / N + phi),
//   A = 2 |X| / N^2 (|X| / N^2 for a bin that is its own mirror: 0, or N/2 on both axes),
//   phi = arg X,
//
// of period N / sqrt(kx^2 + ky^2) pixels across its crests, which run at
// right angles to the direction atan2(ky, kx) (degrees from the x axis
// towards y, down the rows).
#pragma once

#include <QImage>
#include <optional>
#include <vector>

#include "core/run/RunRecord.h"

struct TBinGrating {
    int kx = 0, ky = 0;  // cycles per image, the bin's
    double amplitude = 0;  // grey levels
    double phase = 0;      // rad
    double periodPixels = 0;  // infinite for the zero frequency
    double angleDegrees = 0;
    bool ownMirror = false;
};

// The grating of the bin at (row, column) of a 2-D forward run's values, in
// the layout the run shows them (re-centred or not); none for other runs.
std::optional<TBinGrating> GratingOfBin(const TRunRecord& record, int row, int column);

// Its values over the N x N picture, row by row.
std::vector<double> GratingValues(const TBinGrating& grating, int n);

// The grating alone: mid-grey 128 where it is 0, its crests white and its
// troughs black whatever its amplitude.
QImage GratingPicture(const std::vector<double>& values, const TBinGrating& grating, int n);
// The picture (grey) with the grating drawn over it: its crests red, its
// troughs blue, as strong as the grating is beside the picture's own span.
QImage GratingOverPicture(const QImage& picture, const std::vector<double>& values, const TBinGrating& grating);
