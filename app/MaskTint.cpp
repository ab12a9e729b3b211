/*
 * Turns a filter mask into a one-colour overlay that grows more opaque as more is removed: weight
 * 1 gives alpha 0, weight 0 gives cMaskTintAlpha.
 */
#include "MaskTint.h"

#include <algorithm>
#include <vector>

QImage MaskTint(const TFilterMask& mask)
{
    QImage tint(mask.Width(), mask.Height(), QImage::Format_ARGB32_Premultiplied);
    const std::vector<double> centred = mask.CentredValues();
    for (int row = 0; row < mask.Height(); ++row) {
        auto* line = reinterpret_cast<QRgb*>(tint.scanLine(row));
        const double* weights = centred.data() + static_cast<std::size_t>(row) * mask.Width();
        for (int column = 0; column < mask.Width(); ++column) {
            // Clamped first, so a weight of 1.2 counts as 1 and alpha can't go negative.
            const double removed = 1.0 - std::clamp(weights[column], 0.0, 1.0);
            const int alpha = static_cast<int>(removed * cMaskTintAlpha + 0.5);
            line[column] = qPremultiply(qRgba(cMaskTintColour.red(), cMaskTintColour.green(),
                                              cMaskTintColour.blue(), alpha));
        }
    }
    return tint;
}
