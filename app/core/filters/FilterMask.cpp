/*
 * Converts between bin indices, signed frequencies and the centred layout, and keeps a mask's
 * weights in the unshifted one. The index functions at the top carry the arithmetic; the mask's
 * methods and the two point conversions at the end build on them, so a change to CentredBin moves
 * the exported weights and the mapping of points together.
 */
#include "core/filters/FilterMask.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

int SignedFrequency(int index, int n)
{
    // For n = 8 index 3 is 3 and index 4 is -4; for n = 5 index 2 is 2 and index 3 is -2.
    return index < (n + 1) / 2 ? index : index - n;
}

int IndexOfFrequency(int k, int n)
{
    const int u = k % n;
    // The remainder takes the sign of k in C++: k = -3 with n = 8 leaves -3, which becomes 5.
    return u < 0 ? u + n : u;
}

int PartnerIndex(int index, int n)
{
    // Index 0 is its own partner, as n - 0 would lie past the end. With an even n so is n / 2: 8 -
    // 4 = 4.
    return index == 0 ? 0 : n - index;
}

TBin CentredBin(TBin bin, int width, int height)
{
    const int half = width / 2;
    const auto swapped = [half](int index) { return index < half ? index + half : index - half; };
    // One row needs its own case: height / 2 is 0 there, so the test below would take row 0 for an
    // odd last row and swap nothing.
    if (height == 1) return {bin.row, bin.column < 2 * half ? swapped(bin.column) : bin.column};
    if (bin.row >= 2 * (height / 2) || bin.column >= 2 * half) return bin;
    return {swapped(bin.row), swapped(bin.column)};
}

TFilterMask::TFilterMask(int width, int height, double value)
    : FWidth(width), FHeight(height),
      FValues(static_cast<std::size_t>(std::max(width, 0)) * static_cast<std::size_t>(std::max(height, 0)), value)
{
    // The weights are allocated before this check runs, hence the max with 0 above: a negative
    // size cast to size_t would ask for a huge block.
    if (width < 0 || height < 0) throw std::invalid_argument("a mask's size cannot be negative");
    // Written as a negation so that NaN, which fails every comparison, is refused as well.
    if (!(value >= 0 && value <= 1)) throw std::invalid_argument("a mask's weights lie in 0..1");
}

std::span<const double> TFilterMask::Row(int row) const
{
    return std::span<const double>(FValues).subspan(Index(row, 0), static_cast<std::size_t>(FWidth));
}

TFrequency TFilterMask::FrequencyOf(int row, int column) const
{
    return {static_cast<double>(SignedFrequency(column, FWidth)), static_cast<double>(SignedFrequency(row, FHeight))};
}

std::size_t TFilterMask::PartnerOf(std::size_t index) const
{
    const auto width = static_cast<std::size_t>(FWidth);
    const int row = static_cast<int>(index / width);
    const int column = static_cast<int>(index % width);
    return Index(PartnerIndex(row, FHeight), PartnerIndex(column, FWidth));
}

std::vector<double> TFilterMask::CentredValues() const
{
    std::vector<double> centred(FValues.size());
    for (int r = 0; r < FHeight; ++r)
        for (int c = 0; c < FWidth; ++c) {
            const TBin to = CentredBin({r, c}, FWidth, FHeight);
            centred[Index(to.row, to.column)] = At(r, c);
        }
    return centred;
}

TFilterMask TFilterMask::FromCentred(int width, int height, const std::vector<double>& centred)
{
    TFilterMask mask(width, height);
    if (centred.size() != mask.FValues.size()) throw std::invalid_argument("the weights do not fill the mask");
    for (int r = 0; r < height; ++r)
        for (int c = 0; c < width; ++c) {
            // The same mapping as in CentredValues serves for the way back, because CentredBin is
            // its own inverse.
            const TBin from = CentredBin({r, c}, width, height);
            const double value = centred[mask.Index(from.row, from.column)];
            if (!(value >= 0 && value <= 1)) throw std::invalid_argument("a mask's weights lie in 0..1");
            mask.At(r, c) = value;
        }
    return mask;
}

bool TFilterMask::IsConjugateSymmetric() const
{
    for (std::size_t i = 0; i < FValues.size(); ++i)
        if (FValues[i] != FValues[PartnerOf(i)]) return false;
    return true;
}

void TFilterMask::MakeConjugateSymmetric()
{
    for (std::size_t i = 0; i < FValues.size(); ++i) {
        const std::size_t partner = PartnerOf(i);
        // Skips bins that are their own partner and pairs already averaged from their other end.
        if (partner <= i) continue;
        // The same sum in both orders: the two become exactly equal.
        const double mean = 0.5 * (FValues[i] + FValues[partner]);
        FValues[i] = FValues[partner] = mean;
    }
}

namespace {

// The pixel under the coordinate, taken at the nearest edge outside, and
// the coordinate's offset from the pixel's centre.
int PixelAt(double coordinate, int n, double& offset)
{
    // Far outside (or not a number): the edge, before any conversion to int.
    if (!(coordinate >= 0)) coordinate = 0;
    if (coordinate > n) coordinate = n;
    // A coordinate equal to n would floor to n, one past the last pixel. With n = 8, 12 is cut to
    // 8 and gives pixel 7, offset 0.5.
    const int pixel = std::min(static_cast<int>(std::floor(coordinate)), n - 1);
    offset = std::clamp(coordinate - pixel - 0.5, -0.5, 0.5);
    return pixel;
}

}  // namespace

TFrequency FrequencyAtCentredPoint(const QPointF& point, int width, int height)
{
    if (width <= 0 || height <= 0) return {};
    double dx = 0, dy = 0;
    const int x = PixelAt(point.x(), width, dx);
    const int y = PixelAt(point.y(), height, dy);
    // For width 8, x = 3.7 is pixel 3 with offset 0.2; that is unshifted column 7, frequency -1,
    // so kx is -0.8.
    const TBin bin = CentredBin({y, x}, width, height);
    // One row is a 1-D spectrum: every point lies on ky = 0.
    return {SignedFrequency(bin.column, width) + dx, height == 1 ? 0.0 : SignedFrequency(bin.row, height) + dy};
}

QPointF CentredPointOfFrequency(TFrequency frequency, int width, int height)
{
    if (width <= 0 || height <= 0) return {};
    // The whole part picks the bin and the rest is added to its centre: kx = -0.8 at width 8
    // rounds to -1, column 7, centred 3, and gives x = 3.7 again.
    const double kx = std::round(frequency.kx), ky = height == 1 ? 0.0 : std::round(frequency.ky);
    const TBin bin =
        CentredBin({IndexOfFrequency(static_cast<int>(ky), height), IndexOfFrequency(static_cast<int>(kx), width)},
                   width, height);
    return {bin.column + 0.5 + (frequency.kx - kx), bin.row + 0.5 + (height == 1 ? 0.0 : frequency.ky - ky)};
}
