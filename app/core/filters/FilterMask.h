// A filter mask: one weight in 0..1 per frequency of a run's spectrum, which
// the filtered picture multiplies the spectrum by (1 keeps, 0 removes).
//
// Stored in the transform's own (unshifted) layout: row u, column v holds the
// frequency (ky, kx) = (SignedFrequency(u), SignedFrequency(v)). The spectrum
// view shows the centred layout, Reorder's: CentredBin converts a bin
// between the two (it is its own inverse). A 1-D run has a mask of one row.
#pragma once

#include <QPointF>
#include <cstddef>
#include <span>
#include <vector>

// A frequency in cycles per image (or per signal), x across, y down the rows.
struct TFrequency {
    double kx = 0;
    double ky = 0;
};

// NumPy's fftfreq: index u of an n-point axis is frequency u for
// u < (n + 1) div 2 and u - n otherwise.
int SignedFrequency(int index, int n);
// Its inverse: the index of frequency k on an n-point axis, k mod n.
int IndexOfFrequency(int k, int n);
// The index whose frequency is the negative of this index's: (n - u) mod n.
int PartnerIndex(int index, int n);
// A bin of a spectrum or mask, unshifted or centred.
struct TBin {
    int row = 0;
    int column = 0;
    friend bool operator==(const TBin&, const TBin&) = default;
};
// Where Reorder puts a bin of a width x height spectrum: Reorder2D exchanges
// the diagonal quadrants of the first 2 (n div 2) rows and columns and
// leaves an odd last row and column as they are (entirely: an odd side's
// last column keeps its rows unshifted); Reorder1D, for one row, exchanges
// the halves of the first 2 (n div 2). Applied twice it gives the bin back.
TBin CentredBin(TBin bin, int width, int height);

class TFilterMask {
public:
    // An empty mask, 0 x 0.
    TFilterMask() = default;
    // width x height weights of `value` (height 1 for a 1-D run).
    TFilterMask(int width, int height, double value = 1.0);

    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    bool IsEmpty() const { return FValues.empty(); }

    // Unshifted layout, row by row.
    double At(int row, int column) const { return FValues[Index(row, column)]; }
    double& At(int row, int column) { return FValues[Index(row, column)]; }
    std::span<const double> Row(int row) const;
    const std::vector<double>& Values() const { return FValues; }
    std::vector<double>& Values() { return FValues; }
    std::size_t Index(int row, int column) const
    {
        return static_cast<std::size_t>(row) * static_cast<std::size_t>(FWidth) + static_cast<std::size_t>(column);
    }

    // The frequency of a bin of the unshifted layout.
    TFrequency FrequencyOf(int row, int column) const;
    // The index of the bin whose frequency is the negative of this one's.
    std::size_t PartnerOf(std::size_t index) const;

    // The weights in the centred layout, row by row, and a mask from them.
    std::vector<double> CentredValues() const;
    static TFilterMask FromCentred(int width, int height, const std::vector<double>& centred);

    // Whether m(-k) = m(k) for every bin, exactly.
    bool IsConjugateSymmetric() const;
    // Each weight and its partner's replaced by their mean. The real part of
    // the filtered picture is unchanged by it: it is what the real part of
    // any mask filters with.
    void MakeConjugateSymmetric();

    friend bool operator==(const TFilterMask&, const TFilterMask&) = default;

private:
    int FWidth = 0;
    int FHeight = 0;
    std::vector<double> FValues;
};

// The frequency under a point of the centred spectrum image, in its pixel
// coordinates: pixel (c, r) covers [c, c + 1) x [r, r + 1), its centre is the
// bin's frequency, and the point's offset from it is kept, so that a drag
// moves smoothly. Points outside are taken at the nearest edge pixel.
TFrequency FrequencyAtCentredPoint(const QPointF& point, int width, int height);
// Where a frequency lies in the centred image: its nearest bin's place
// there, offset by the fraction. FrequencyAtCentredPoint's inverse.
QPointF CentredPointOfFrequency(TFrequency frequency, int width, int height);
