/*
 * Holds the table of filter tools and the shape functions its rows point to. A shape function
 * turns a drag's start, present point and size into a spot pair, ring, wedge or rectangle, lets
 * the core paint it, and returns the resulting change, which the mouse code keeps so that it can
 * undo the shape at the next move. Brushes carry NoShape, since the mouse code paints their dabs
 * and strokes itself.
 */
#include "filter/FilterTools.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace {

double Radius(TFrequency k) { return std::hypot(k.kx, k.ky); }

// Also called for the None row, which is no brush: its empty change spares the mouse code a null
// test on the pointer.
TMaskChange NoShape(TFilterMask&, const TToolDrag&, TPaint) { return {}; }

TMaskChange Spot(TFilterMask& mask, const TToolDrag& drag, TPaint paint)
{
    return PaintSpotPair(mask, drag.at, drag.size, paint);
}

TMaskChange LowPassRing(TFilterMask& mask, const TToolDrag& drag, TPaint paint)
{
    // Keeps rho <= R, as the preset lowpass:R does.
    const double inf = std::numeric_limits<double>::infinity();
    // The ring starts at the next double above R, so a bin exactly on the radius is kept: dragged
    // to (3, 4), R is 5 and that bin stays, while (4, 4) at about 5.66 goes.
    return PaintRing(mask, {std::nextafter(Radius(drag.at), inf), inf}, paint);
}

TMaskChange HighPassRing(TFilterMask& mask, const TToolDrag& drag, TPaint paint)
{
    // Starting at 0 takes the centre bin, the mean, along with the rest.
    return PaintRing(mask, {0, Radius(drag.at)}, paint);
}

TMaskChange BandRing(TFilterMask& mask, const TToolDrag& drag, TPaint paint)
{
    // Sorted, so dragging inwards works too: pressed at radius 12 and dragged to 5 gives the ring
    // 5 to 12.
    const double a = Radius(drag.start), b = Radius(drag.at);
    return PaintRing(mask, {std::min(a, b), std::max(a, b)}, paint);
}

TMaskChange LineThroughCentre(TFilterMask& mask, const TToolDrag& drag, TPaint paint)
{
    TWedge wedge;
    // A drag to (10, 10) gives 45 degrees; one exactly on the centre gives 0.
    wedge.angleDegrees = std::atan2(drag.at.ky, drag.at.kx) * 180 / std::numbers::pi;
    // The same lower bound as the outline PaintTint draws, so a tiny size still has a width.
    wedge.halfWidth = std::max(0.5, drag.size);
    // Pressing at (3, 4) spares what lies closer to the centre than 5.
    wedge.innerRadius = Radius(drag.start);
    return PaintWedge(mask, wedge, paint);
}

TMaskChange Box(TFilterMask& mask, const TToolDrag& drag, TPaint paint)
{
    return PaintRectangle(mask, drag.start, drag.at, paint);
}

// The None row must stay first: FilterToolEntry falls back on it.
const TFilterToolEntry cTools[] = {
    {TFilterTool::None, "&No tool (the demo)", "No tool", "ActToolNone", "", false, false, NoShape},
    {TFilterTool::BrushRemove, "&Brush: remove", "Brush −", "ActToolBrushRemove",
     "Paint on the spectrum to remove those frequencies (their mirror images go too). Shift: restore.", true, true,
     NoShape},
    {TFilterTool::BrushRestore, "Brush: &restore", "Brush +", "ActToolBrushRestore",
     "Paint on the spectrum to give removed frequencies back. Shift: remove.", true, true, NoShape},
    {TFilterTool::SpotPair, "&Spot pair", "Spot pair", "ActToolSpotPair",
     "Click a bright spot away from the centre: it and its mirror image are removed; stripes made of that "
     "frequency fade. Shift+click gives them back.",
     true, false, Spot},
    {TFilterTool::LowPass, "&Low-pass ring", "Low-pass", "ActToolLowPass",
     "Drag out from the centre: everything beyond the radius (fine detail) is removed, and the picture blurs.", false,
     false, LowPassRing},
    {TFilterTool::HighPass, "&High-pass ring", "High-pass", "ActToolHighPass",
     "Drag out from the centre: everything inside the radius (the coarse shapes and the mean brightness) is "
     "removed; edges remain.",
     false, false, HighPassRing},
    {TFilterTool::Band, "B&and ring", "Band", "ActToolBand",
     "Press at one radius and drag to another: the ring between them is removed.", false, false, BandRing},
    {TFilterTool::Wedge, "Line through the &centre", "Line", "ActToolWedge",
     "Press where the line should start and drag to turn it: frequencies along the line through the centre "
     "are removed (stripes of one direction), those closer to the centre are spared.",
     true, false, LineThroughCentre},
    {TFilterTool::Rectangle, "Rec&tangle", "Rectangle", "ActToolRectangle",
     "Drag a rectangle: the frequencies in it, and in its mirror image, are removed. Shift: restore.", false, false,
     Box},
};

}  // namespace

std::span<const TFilterToolEntry> FilterTools()
{
    return cTools;
}

const TFilterToolEntry& FilterToolEntry(TFilterTool tool)
{
    for (const TFilterToolEntry& entry : cTools)
        if (entry.tool == tool) return entry;
    // A value without a row gets the tool that paints nothing.
    return cTools[0];
}
