// The mask drawn over the spectrum: a translucent colour over what it
// removes, clear where it keeps, in the centred layout the view shows.
#pragma once

#include <QColor>
#include <QImage>

#include "core/filters/FilterMask.h"
#include "core/filters/MaskTools.h"

inline const QColor cMaskTintColour(255, 48, 96);
// How opaque the tint is over a removed bin (weight 0), out of 255.
constexpr int cMaskTintAlpha = 150;

// width x height premultiplied ARGB: weight w gets the tint at (1 - w) of
// its full opacity.
QImage MaskTint(const TFilterMask& mask);
// Whether a change is large enough that repainting the whole tint, row by
// row, is cheaper than bin by bin.
bool TintsWhole(const TFilterMask& mask, const TMaskChange& change);
// The same into `tint`, whose storage is reused when it has the size.
void RepaintMaskTint(QImage& tint, const TFilterMask& mask);
// The tint of the bins a change touched, to the mask's weights now: a brush
// stroke repaints its few bins, not the whole picture; a change of a large
// part of the mask repaints it whole. The second form for two changes (a
// shape taken back and drawn anew).
void UpdateMaskTint(QImage& tint, const TFilterMask& mask, const TMaskChange& change);
void UpdateMaskTint(QImage& tint, const TFilterMask& mask, const TMaskChange& change, const TMaskChange& other);
