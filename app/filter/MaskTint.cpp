/*
 * Turns mask weights into the translucent picture laid over the spectrum, either whole or just for
 * the bins a change touched. Both ways take their colours from one table and must place a bin at
 * the same centred spot, or a stroke would land beside the tint already there. Weights are read
 * from the mask at the time of the call, so a change has to be applied or undone in the mask
 * first.
 */
#include "filter/MaskTint.h"

#include <algorithm>
#include <array>

namespace {

// The tint at each opacity 0 .. cMaskTintAlpha, premultiplied once: a ring
// dragged over a large spectrum repaints millions of bins at every move.
const std::array<QRgb, cMaskTintAlpha + 1>& Tints()
{
    static const auto tints = [] {
        std::array<QRgb, cMaskTintAlpha + 1> table{};
        for (int alpha = 0; alpha <= cMaskTintAlpha; ++alpha)
            table[static_cast<std::size_t>(alpha)] =
                qPremultiply(qRgba(cMaskTintColour.red(), cMaskTintColour.green(), cMaskTintColour.blue(), alpha));
        return table;
    }();
    return tints;
}

QRgb TintOf(double weight)
{
    // Clamped, so the index below stays within the table for weights outside 0 to 1 as well.
    const double removed = 1.0 - std::clamp(weight, 0.0, 1.0);
    // Adding a half rounds to the nearest step: weight 0.25 gives 112.5 + 0.5, entry 113, and
    // weight 0 gives entry 150, the last.
    return Tints()[static_cast<std::size_t>(removed * cMaskTintAlpha + 0.5)];
}

void UpdateBins(QImage& tint, const TFilterMask& mask, const TMaskChange& change)
{
    const auto width = static_cast<std::uint32_t>(mask.Width());
    for (const std::uint32_t index : change.indices) {
        // Indices count row by row: at width 256, index 1000 is row 3, column 232.
        const TBin bin{static_cast<int>(index / width), static_cast<int>(index % width)};
        const TBin shown = CentredBin(bin, mask.Width(), mask.Height());
        reinterpret_cast<QRgb*>(tint.scanLine(shown.row))[shown.column] = TintOf(mask.At(bin.row, bin.column));
    }
}

}  // namespace

bool TintsWhole(const TFilterMask& mask, const TMaskChange& change)
{
    // Counts as large above an eighth of the bins: for a 256 x 256 mask, from 8193 on.
    return change.indices.size() * 8 > mask.Values().size();
}

QImage MaskTint(const TFilterMask& mask)
{
    // A null image never has the mask's size, so the repaint allocates it.
    QImage tint;
    RepaintMaskTint(tint, mask);
    return tint;
}

void RepaintMaskTint(QImage& tint, const TFilterMask& mask)
{
    if (tint.size() != QSize(mask.Width(), mask.Height()) || tint.format() != QImage::Format_ARGB32_Premultiplied)
        tint = QImage(mask.Width(), mask.Height(), QImage::Format_ARGB32_Premultiplied);
    // Reorder's layout row by row: the first 2 (n div 2) rows and columns
    // rotate by half; an odd side's last row and column stay where they are.
    const int width = mask.Width(), height = mask.Height();
    // At width 5 this is 4: columns 0 and 1 go to 2 and 3, columns 2 and 3 to 0 and 1, and column
    // 4 stays.
    const int rotatedColumns = 2 * (width / 2);
    // A signal's only row must count as rotated: 2 * (1 / 2) would be 0, and the branch for the
    // odd last row would leave its columns uncentred.
    const int rotatedRows = height == 1 ? 1 : 2 * (height / 2);
    uchar* const bits = tint.bits();
    const qsizetype stride = tint.bytesPerLine();
    for (int row = 0; row < height; ++row) {
        const double* weights = mask.Row(row).data();
        auto* inPlace = reinterpret_cast<QRgb*>(bits + row * stride);
        if (row >= rotatedRows) {
            for (int column = 0; column < width; ++column) inPlace[column] = TintOf(weights[column]);
            continue;
        }
        const int shownRow = CentredBin({row, 0}, width, height).row;
        auto* line = reinterpret_cast<QRgb*>(bits + shownRow * stride);
        const int half = width / 2;
        for (int column = 0; column < half; ++column) line[column + half] = TintOf(weights[column]);
        for (int column = half; column < rotatedColumns; ++column) line[column - half] = TintOf(weights[column]);
        for (int column = rotatedColumns; column < width; ++column) inPlace[column] = TintOf(weights[column]);
    }
}

void UpdateMaskTint(QImage& tint, const TFilterMask& mask, const TMaskChange& change)
{
    UpdateMaskTint(tint, mask, change, {});
}

void UpdateMaskTint(QImage& tint, const TFilterMask& mask, const TMaskChange& change, const TMaskChange& other)
{
    if (tint.size() != QSize(mask.Width(), mask.Height()) || TintsWhole(mask, change) || TintsWhole(mask, other))
        return RepaintMaskTint(tint, mask);
    // A bin in both changes is written twice with the same colour, since both passes read the mask
    // as it is now.
    UpdateBins(tint, mask, change);
    UpdateBins(tint, mask, other);
}
