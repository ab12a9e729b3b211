/*
 * Replaces a table's contents with grey levels, whatever its earlier length.
 */
#include "core/display/GreyPalette.h"

void FillGrayPalette(TColorTable& palette)
{
    palette.resize(cPaletteSize);
    for (int i = 0; i < cPaletteSize; ++i) palette[i] = qRgb(i, i, i);
}
