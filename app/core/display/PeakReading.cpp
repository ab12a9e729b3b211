/*
 * Finds the sinusoid's peak next to a hovered bin of a forward spectrum, estimates its frequency
 * between bins and its amplitude, and words the Parseval comparison. PeakNear turns the shown
 * position into signed frequencies, moves to the largest neighbour, rejects it unless it stands
 * out, and only then interpolates. TSpectrumAt hides the layout, so that a step to a neighbour is
 * a plain addition.
 */
#include "core/display/PeakReading.h"

#include <QString>
#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>
#include <vector>

#include "core/display/Readout.h"
#include "core/filters/FilterMask.h"

namespace {

using TCplx = std::complex<double>;

// The forward spectrum's values reached by signed frequency, whatever layout
// the record shows them in.
class TSpectrumAt {
public:
    // Reads result[0], so the record needs at least one row; PeakNear returns before this when the
    // result is empty.
    explicit TSpectrumAt(const TRunRecord& record)
        : FRecord(record), FWidth(static_cast<int>(record.result[0].size())),
          FHeight(static_cast<int>(record.result.size()))
    {
    }
    TCplx operator()(int kx, int ky) const
    {
        TBin bin{IndexOfFrequency(ky, FHeight), IndexOfFrequency(kx, FWidth)};
        if (FRecord.reordered) bin = CentredBin(bin, FWidth, FHeight);
        const TComplex& z = FRecord.result[bin.row][bin.column];
        return {z.Re, z.Im};
    }
    int Width() const { return FWidth; }
    int Height() const { return FHeight; }

private:
    // Held by reference: the record must outlive this object.
    const TRunRecord& FRecord;
    int FWidth, FHeight;
};

// Jacobsen's estimate of where between bins a sinusoid's peak lies, from
// the bins before, at and after it.
double Fraction(TCplx before, TCplx at, TCplx after)
{
    // For bins 0.8, 4 and -4/3 this is 128/15 and the difference 32/15, so the peak lies 0.25 of a
    // bin towards `after`.
    const TCplx denominator = 2.0 * at - before - after;
    // Three equal bins, for example, give 0 here: no offset then, instead of a division by zero.
    if (std::abs(denominator) == 0) return 0;
    return std::clamp(((before - after) / denominator).real(), -0.5, 0.5);
}

// How much of a sinusoid's peak a bin `fraction` away keeps: |sin(pi f) / (N sin(pi f / N))|.
double Kept(double fraction, int n)
{
    // A fraction of 0 would give 0 / 0 below. Halfway between two bins, about 0.64 is kept when n
    // is large.
    if (fraction == 0 || n == 1) return 1;
    const double x = std::numbers::pi * fraction;
    return std::abs(std::sin(x) / (n * std::sin(x / n)));
}

}  // namespace

std::optional<TPeakReading> PeakNear(const TRunRecord& record, int row, int column)
{
    if (record.inverse || record.result.empty() || record.dimensions == 0) return std::nullopt;
    const TSpectrumAt at(record);
    const bool oneD = record.dimensions == 1;
    const int n = at.Width();
    if (n < 8) return std::nullopt;
    const QPoint hovered = oneD ? QPoint(FrequencyAt(column, n, record.reordered), 0)
                                : FrequenciesAt(row, column, n, record.reordered);
    // With no reach in y, the loops below scan a signal's single row.
    const int reachY = oneD ? 0 : 1;
    // The largest modulus within one bin.
    QPoint peak = hovered;
    for (int dy = -reachY; dy <= reachY; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (std::abs(at(hovered.x() + dx, hovered.y() + dy)) > std::abs(at(peak.x(), peak.y())))
                peak = hovered + QPoint(dx, dy);
    const int kx = peak.x(), ky = peak.y();
    if (kx % n == 0 && (oneD || ky % at.Height() == 0)) return std::nullopt;  // the mean
    const double height = std::abs(at(kx, ky));
    // The peak was the largest around the hovered bin, not around itself: a larger value one bin
    // further out means the hovered bin only lies on a slope.
    for (int dy = -reachY; dy <= reachY; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if ((dx || dy) && std::abs(at(kx + dx, ky + dy)) > height) return std::nullopt;
    // The square ring 3 bins around (a signal's: 3 to 5 samples either side).
    std::vector<double> ring;
    if (oneD) {
        for (int d = 3; d <= 5; ++d) ring.insert(ring.end(), {std::abs(at(kx - d, 0)), std::abs(at(kx + d, 0))});
    } else {
        // Four runs of six bins, each starting at a different corner, so the 24 bins of the ring
        // count once each.
        for (int t = -3; t < 3; ++t)
            ring.insert(ring.end(), {std::abs(at(kx + t, ky - 3)), std::abs(at(kx - t, ky + 3)),
                                     std::abs(at(kx + 3, ky + t)), std::abs(at(kx - 3, ky - t))});
    }
    // A full sort is not needed for the median. The count is even, and the upper of the two middle
    // values is taken.
    std::nth_element(ring.begin(), ring.begin() + static_cast<std::ptrdiff_t>(ring.size() / 2), ring.end());
    if (height < cPeakProminence * ring[ring.size() / 2]) return std::nullopt;

    TPeakReading reading;
    const double fx = Fraction(at(kx - 1, ky), at(kx, ky), at(kx + 1, ky));
    const double fy = oneD ? 0 : Fraction(at(kx, ky - 1), at(kx, ky), at(kx, ky + 1));
    reading.kx = kx + fx;
    reading.ky = oneD ? 0 : ky + fy;
    const double count = static_cast<double>(n) * at.Height();
    // A cosine of amplitude 3 exactly on a bin of 64 samples has height 96: 2 * 96 / 64 = 3, with
    // nothing lost to divide out.
    reading.amplitude = 2 * height / count / (Kept(fx, n) * (oneD ? 1 : Kept(fy, at.Height())));
    return reading;
}

QString ParsevalCheck(const TRunRecord& record)
{
    // Two zero sums count as no sums at all, so an all-zero signal gets no text either.
    if (record.signalEnergy == 0 && record.spectrumEnergy == 0) return {};
    const double larger = std::max(std::abs(record.signalEnergy), std::abs(record.spectrumEnergy));
    const double difference = larger > 0 ? std::abs(record.signalEnergy - record.spectrumEnergy) / larger : 0;
    return QStringLiteral("Parseval: sum x² = %1, sum |X|² / N%2 = %3 (relative difference %4)")
        .arg(QString::number(record.signalEnergy, 'g', 12), record.dimensions == 2 ? QStringLiteral("²") : QString(),
             QString::number(record.spectrumEnergy, 'g', 12), QString::number(difference, 'g', 2));
}
