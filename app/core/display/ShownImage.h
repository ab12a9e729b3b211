// What the output image shows of a run: its display bytes, or its complex
// values, in the chosen colour map. The window paints it, File > Save and
// --render write it, so what is saved is what is seen.
#pragma once

#include <QImage>
#include <QString>

#include "core/display/ColourMap.h"
#include "core/display/GreySurface.h"
#include "core/run/RunRecord.h"
#include "core/display/ValueScale.h"

// The surface, which shows `record` (scaled to it, as the readout reads it),
// coloured by `map`:
// - Grey: the surface's own picture, unchanged.
// - Viridis, Magma: each byte's colour in the map.
// - Diverging: the shown quantity (modulus, log(1 + modulus), phase, real or
//   imaginary part) from -m (blue) through 0 (white) to +m (red), with m its
//   largest magnitude (pi for the phase), so that 0 is always the centre
//   whatever range the grey bytes were scaled from.
// - Complex: ComplexColour of each value, its log(1 + modulus) scaled from
//   the smallest to the largest of the record, whatever kind the bytes show.
// Hidden phases (PhaseHidden) are cNoDataColour where the colours show a
// phase: the phase kind, and complex colouring.
// A 1-D plot and a surface without a finished 2-D record (blank, or left by
// a failed run) are shown grey: a plot's bytes are its line, not values.
QImage ShownImage(const TGreySurface& surface, const TRunRecord& record, TColourMap map);
// The same for a display of one byte a pixel (Grayscale8 or Indexed8), such
// as a picture run's display at full resolution.
QImage ShownImage(const QImage& display, const TRunRecord& record, TColourMap map);

// The output's colour bar in the map: its colours from the scale's min
// (first) to its max (last). Grey, Viridis and Magma colour the display
// range; Diverging its symmetric range -m … m; Complex has no single scale,
// so the bar shows its brightness, log(1 + modulus), and names the hue.
struct TColourBar {
    TValueScale scale;
    TColorTable colours;
    bool hueKey = false;  // complex colouring: the hue's key goes above the bar (PaintHueKey)
};
TColourBar OutputColourBar(const TRunRecord& record, TColourMap map);

// What the map's colours mean for the readout, or empty where the readout's
// numbers say it all (grey, and wherever ShownImage falls back to grey).
QString ColourMapReading(const TRunRecord& record, TColourMap map);
