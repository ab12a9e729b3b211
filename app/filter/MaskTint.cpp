#include "filter/MaskTint.h"

#include <algorithm>
#include <vector>

namespace {

QRgb TintOf(double weight)
{
    const double removed = 1.0 - std::clamp(weight, 0.0, 1.0);
    const int alpha = static_cast<int>(removed * cMaskTintAlpha + 0.5);
    return qPremultiply(qRgba(cMaskTintColour.red(), cMaskTintColour.green(), cMaskTintColour.blue(), alpha));
}

}  // namespace

QImage MaskTint(const TFilterMask& mask)
{
    QImage tint(mask.Width(), mask.Height(), QImage::Format_ARGB32_Premultiplied);
    const std::vector<double> centred = mask.CentredValues();
    for (int row = 0; row < mask.Height(); ++row) {
        auto* line = reinterpret_cast<QRgb*>(tint.scanLine(row));
        const double* weights = centred.data() + static_cast<std::size_t>(row) * mask.Width();
        for (int column = 0; column < mask.Width(); ++column) line[column] = TintOf(weights[column]);
    }
    return tint;
}

void UpdateMaskTint(QImage& tint, const TFilterMask& mask, const TMaskChange& change)
{
    if (tint.size() != QSize(mask.Width(), mask.Height())) {
        tint = MaskTint(mask);
        return;
    }
    const auto width = static_cast<std::uint32_t>(mask.Width());
    for (const std::uint32_t index : change.indices) {
        const TBin bin{static_cast<int>(index / width), static_cast<int>(index % width)};
        const TBin shown = CentredBin(bin, mask.Width(), mask.Height());
        reinterpret_cast<QRgb*>(tint.scanLine(shown.row))[shown.column] = TintOf(mask.At(bin.row, bin.column));
    }
}
