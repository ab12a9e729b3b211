/*
 * Stretches or shrinks a square byte image onto a surface, one source byte per pixel.
 */
#include "core/display/NearestScale.h"

int NearestSource(int shown, int shownSide, int sourceSide)
{
    // Multiplied in 64 bits, so the product cannot overflow: position 255 of 256 on 512 values
    // gives 510.
    return static_cast<int>(std::int64_t{shown} * sourceSide / shownSide);
}

void ShowScaled(const TByte2DArray& image, TGreySurface& surface)
{
    const int n = static_cast<int>(image.size());
    for (int y = 0; y < surface.Height(); ++y) {
        const TByteDynArray& source = image[NearestSource(y, surface.Height(), n)];
        const auto row = surface.ScanLine(y);
        for (int x = 0; x < surface.Width(); ++x) row[x] = source[NearestSource(x, surface.Width(), n)];
    }
}
