// An 8-bit palette image with a canvas: the bitmap behind each image control.
//
// One byte per pixel, row 0 at the top, byte 0 of a row the leftmost pixel.
// The brush clears and the pen draws, each with the palette entry nearest to
// its colour (0 and 255 with the grey palette). No widgets: the window only
// shows Picture().
#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>
#include <cstdint>
#include <span>

#include "core/display/GreyPalette.h"

class TGreySurface {
public:
    // An empty surface, 0 x 0.
    TGreySurface() = default;
    // width x height pixels of value 255 with the given palette of 256 entries.
    TGreySurface(int width, int height, const TColorTable& palette);

    int Width() const { return FPicture.width(); }
    int Height() const { return FPicture.height(); }
    TColorTable Palette() const { return FPicture.colorTable(); }

    // Takes over size, pixels and palette of an 8-bit indexed picture whose
    // colour table has 256 entries. Brush, pen and pen position stay.
    void Assign(const QImage& picture);

    QRgb BrushColor = qRgb(0, 0, 0);
    QRgb PenColor = qRgb(255, 255, 255);

    // Fills the rectangle, clipped to the surface, with the brush.
    void FillRect(const QRect& rect);
    // Moves the pen without drawing.
    void MoveTo(int x, int y);
    // Draws with the pen from the pen's position to (x, y), leaving (x, y)
    // itself unpainted, and moves the pen there. Clipped to the surface.
    void LineTo(int x, int y);
    QPoint PenPos() const { return FPenPos; }

    // The bytes of pixel row `row`; raises EInvalidGraphicOperation "Scan line
    // index out of range" for a row outside 0..Height()-1. Writing through the
    // span changes this surface only, never a copy made from it.
    std::span<std::uint8_t> ScanLine(int row);
    std::span<const std::uint8_t> ScanLine(int row) const;

    // The surface as an image to show or save (Format_Indexed8).
    const QImage& Picture() const { return FPicture; }

private:
    std::uint8_t NearestIndex(QRgb color) const;
    void CheckRow(int row) const;

    QImage FPicture;
    QPoint FPenPos;
};

// A 1-D signal as a line: sample i at column i, row height-1-value. The
// caller clears the surface beforehand.
void PlotSignal(TGreySurface& bitmap, std::span<const std::uint8_t> signal);
