// A picture (or signal) rebuilt from its K largest coefficients: how few of
// them carry what the eye sees. A coefficient and its mirror (X[-k], its
// conjugate for a real picture) count as one, as do the bins that are their
// own mirror; they are taken largest modulus first (ties: the lower row,
// then the lower column, of the one in the half spectrum k = 0 .. W/2).
// The picture rebuilt from K of them is the real inverse transform of the
// spectrum with the others zeroed (a filter whose mask is 1 at the kept
// bins, core/filters/FilteredRun.h), and
//
//   PSNR(K) = 10 log10(peak^2 / MSE),  MSE = sum over the dropped bins of |X|^2 / (W H)^2
//
// (Parseval: the mean square of what is missing), peak 255 for grey levels
// (the span of data of any range); infinite once nothing is dropped.
#pragma once

#include <QByteArray>
#include <vector>

#include "core/filters/FilterMask.h"
#include "core/filters/FilteredRun.h"

class TBuildUp {
public:
    // The source's spectrum ordered; the source must hold its spectrum.
    explicit TBuildUp(const TFilterSource& source);

    // How many coefficients (pairs counted once) there are.
    int Count() const { return static_cast<int>(FOrder.size()); }
    // The mask that keeps the K largest (1 <= K <= Count()), unshifted.
    TFilterMask MaskOf(int k) const;
    double Psnr(int k) const;

private:
    struct TUnit {
        int row, column;        // in the half spectrum
        int partnerRow, partnerColumn;  // in the full one; the same bin for its own mirror
        double energy;          // |X|^2 of the bins it stands for
    };
    int FWidth, FHeight;
    double FPeak;
    std::vector<TUnit> FOrder;
    std::vector<double> FDropped;  // FDropped[k]: the energy of units k .. Count()-1
};

// 1, 2, 5, 10, 20, 50, ... below `count`, then `count`.
std::vector<int> BuildUpSteps(int count);

// buildup.csv: "k,psnr_db" and a row per step ("inf" once nothing is dropped).
QByteArray BuildUpCsv(const TBuildUp& buildUp);
