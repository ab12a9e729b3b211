// A colour picture from its red, green and blue planes, and back.
#pragma once

#include <QImage>
#include <array>
#include <vector>

#include "core/run/EngineNames.h"

// Three planes of one size, as 8-bit grey pictures (Grayscale8, or
// Indexed8 in a grey palette, read as its bytes) or as rows of bytes, in RGB888.
QImage ColourOfPlanes(const std::array<QImage, 3>& planes);
QImage ColourOfPlanes(const std::vector<TByte2DArray>& planes);
