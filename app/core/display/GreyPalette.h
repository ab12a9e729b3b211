// The grey palette of the image surfaces.
#pragma once

#include <QList>
#include <QRgb>

// A surface's palette: the colour shown for each byte value.
using TColorTable = QList<QRgb>;

constexpr int cPaletteSize = 256;

// Fills the table with 256 greys: entry i is red i, green i, blue i, so a
// pixel's byte is its grey level.
void FillGrayPalette(TColorTable& palette);
