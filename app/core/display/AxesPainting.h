// Axes, colour bars and their captions drawn with QPainter around an image
// or a plot, the same in the window and in annotated.png. Each function
// draws with the painter's font and pen colour, outside the rectangle the
// image occupies (`image`); `visible` is the part of the data shown there,
// in bins (all of it: 0 .. bins each way).
#pragma once

#include <QFontMetrics>
#include <QMargins>
#include <QPainter>
#include <QRectF>

#include "core/display/Axes.h"
#include "core/display/GreyPalette.h"
#include "core/display/ValueScale.h"

// The room the axes take left of and below an image.
QMargins AxesMargins(const QFontMetrics& metrics);
// The width a colour bar takes with its labels, beginning at the bar's left side.
int ColourBarWidth(const QFontMetrics& metrics);
constexpr int cColourBarThickness = 12;

// A 2-D image's axes: x below, y at the left (rows downwards); the origin
// of a re-centred spectrum marked with a longer tick, a bold label and a
// small arrow.
void PaintImageAxes(QPainter& painter, const QRectF& image, const TBinAxis& x, const TBinAxis& y,
                    const QRectF& visible);

// A 1-D plot's ticks, in pixels from the left and the top of `image` (the
// part of the plot shown): x at bins, as PaintImageAxes places them; y at
// nice values in the scale's real units, each at its row (PlotRowOf).
// `visible` is the part of the plot shown there, in bins across and in rows
// (0 .. rows, from the top) down.
struct TPlotTicks {
    std::vector<TTick> x, y;
};
TPlotTicks PlotTicks(const QFontMetrics& metrics, const QRectF& image, const TBinAxis& x, const TValueScale& scale,
                     const QRectF& visible, int rows);

// A 1-D plot's axes: x below; at the left the value axis, in the scale's
// real units, where the plot's bottom row is its min and its top row its
// max. `visible` as for PlotTicks.
void PaintPlotAxes(QPainter& painter, const QRectF& image, const TBinAxis& x, const TValueScale& scale,
                   const QRectF& visible, int rows);
// The grid of the same ticks across `image`, in the painter's pen.
void PaintPlotGrid(QPainter& painter, const QRectF& image, const TPlotTicks& ticks);

// A vertical bar in `bar` (cColourBarThickness wide, the image's height):
// the palette from its first entry at the bottom (the scale's min) to its
// last at the top (max), ticks and labels in real units to its right.
void PaintColourBar(QPainter& painter, const QRectF& bar, const TValueScale& scale, const TColorTable& palette);

// The complex colouring's key to the hue: a disc of the phase's colours at
// full brightness, 0 at the right (labelled), π at the left (labelled in
// front of it), counter-clockwise as the angle grows, in a square of side
// cHueKeySide whose top left is `topLeft`.
constexpr int cHueKeySide = 26;
void PaintHueKey(QPainter& painter, const QPointF& topLeft);
// Its disc alone, without the labels.
void PaintHueDisc(QPainter& painter, const QPointF& topLeft);

// The scale's caption, word-wrapped into `where`.
void PaintScaleCaption(QPainter& painter, const QRectF& where, const TValueScale& scale);
