// Showing an N x N image in a 256 x 256 surface, nearest neighbour, so
// pixels stay crisp.
#pragma once

#include "core/display/GreySurface.h"
#include "core/run/EngineNames.h"

// The source index shown at position `shown` when `sourceSide` values are
// shown on `shownSide` positions.
int NearestSource(int shown, int shownSide, int sourceSide);

// Fills the whole surface from the N x N block of the image (N rows).
void ShowScaled(const TByte2DArray& image, TGreySurface& surface);
