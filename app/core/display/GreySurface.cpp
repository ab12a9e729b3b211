/*
 * Draws lines and filled rectangles into an indexed picture by writing palette indices, not
 * colours. FillRect and LineTo look up the closest index for their colour once per call, then
 * write through ScanLine, which throws on a row outside the picture. LineTo starts at the pen
 * position left by MoveTo or the previous LineTo, which is how PlotSignal chains a curve.
 */
#include "core/display/GreySurface.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

#include "core/run/DemoErrors.h"

namespace {

// a / n rounded to the nearest integer, halves away from zero; n > 0.
int RoundedQuotient(std::int64_t a, std::int64_t n)
{
    // Half the divisor, with the sign of a, is added before the truncating division: 5 / 2 gives
    // 12 / 4 = 3, and -5 / 2 gives -3.
    const std::int64_t half = a >= 0 ? n : -n;
    return static_cast<int>((2 * a + half) / (2 * n));
}

int ColorDistance(QRgb a, QRgb b)
{
    const int r = qRed(a) - qRed(b), g = qGreen(a) - qGreen(b), bl = qBlue(a) - qBlue(b);
    return r * r + g * g + bl * bl;
}

}  // namespace

TGreySurface::TGreySurface(int width, int height, const TColorTable& palette)
    : FPicture(width, height, QImage::Format_Indexed8)
{
    FPicture.setColorTable(palette);
    FPicture.fill(255);
}

void TGreySurface::Assign(const QImage& picture)
{
    // The picture brings its own size and colour table. It must have 8 bits per pixel, as ScanLine
    // hands out one byte for each.
    FPicture = picture;
}

std::uint8_t TGreySurface::NearestIndex(QRgb color) const
{
    // Like a palette device: a colour is drawn as the closest palette entry.
    int best = 0;
    int bestDistance = std::numeric_limits<int>::max();
    const int count = FPicture.colorCount();
    for (int i = 0; i < count; ++i) {
        const int d = ColorDistance(FPicture.color(i), color);
        // Strictly less, so the lowest index wins among equally close entries.
        if (d < bestDistance) {
            best = i;
            bestDistance = d;
        }
    }
    return static_cast<std::uint8_t>(best);
}

void TGreySurface::FillRect(const QRect& rect)
{
    // Clipping first keeps the rows valid for ScanLine and the columns inside its span.
    const QRect area = rect.intersected(FPicture.rect());
    if (area.isEmpty()) return;
    const std::uint8_t value = NearestIndex(BrushColor);
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const auto row = ScanLine(y);
        std::fill(row.begin() + area.left(), row.begin() + area.right() + 1, value);
    }
}

void TGreySurface::MoveTo(int x, int y)
{
    FPenPos = QPoint(x, y);
}

void TGreySurface::LineTo(int x, int y)
{
    const int x0 = FPenPos.x(), y0 = FPenPos.y();
    const std::int64_t dx = std::int64_t{x} - x0, dy = std::int64_t{y} - y0;
    const std::int64_t steps = std::max(std::llabs(dx), std::llabs(dy));
    if (steps > 0) {
        const std::uint8_t value = NearestIndex(PenColor);
        // One pixel per step along the longer axis; the end point is not a step.
        for (std::int64_t i = 0; i < steps; ++i) {
            // From (0, 0) to (4, 2) this draws (0, 0), (1, 1), (2, 1) and (3, 2). The 64-bit
            // products keep long lines from overflowing.
            const int px = x0 + RoundedQuotient(i * dx, steps);
            const int py = y0 + RoundedQuotient(i * dy, steps);
            if (px >= 0 && px < Width() && py >= 0 && py < Height()) ScanLine(py)[px] = value;
        }
    }
    FPenPos = QPoint(x, y);
}

void TGreySurface::CheckRow(int row) const
{
    if (row < 0 || row >= Height()) throw EInvalidGraphicOperation(QStringLiteral("Scan line index out of range"));
}

std::span<std::uint8_t> TGreySurface::ScanLine(int row)
{
    CheckRow(row);
    return {FPicture.scanLine(row), static_cast<std::size_t>(Width())};
}

std::span<const std::uint8_t> TGreySurface::ScanLine(int row) const
{
    CheckRow(row);
    return {FPicture.constScanLine(row), static_cast<std::size_t>(Width())};
}

void PlotSignal(TGreySurface& bitmap, std::span<const std::uint8_t> signal)
{
    // Byte v lands v rows above the bottom. The signal needs at least one sample, since signal[0]
    // places the pen.
    const int bottom = bitmap.Height() - 1;
    bitmap.MoveTo(0, bottom - signal[0]);
    for (std::size_t i = 0; i < signal.size(); ++i) bitmap.LineTo(static_cast<int>(i), bottom - signal[i]);
}
