// The tools that edit a filter mask. Each covers a shape in the frequency
// plane (frequencies as TFrequency: the window converts a click on the
// centred spectrum with FrequencyAtCentredPoint) and removes or restores
// what it covers. Every tool covers a frequency's negative whenever it
// covers the frequency, so a conjugate-symmetric mask stays so (and the
// filtered picture stays real).
//
// Each returns what it changed, bin by bin, for an undo command to keep:
// a brush dab costs a few kilobytes, not a copy of the mask.
#pragma once

#include <cstdint>
#include <limits>
#include <vector>

#include "core/filters/FilterMask.h"

// The bins an edit changed, with their weights before and after.
struct TMaskChange {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> indices;  // unshifted layout, ascending
    std::vector<double> before;
    std::vector<double> after;

    bool IsEmpty() const { return indices.empty(); }
};

// Back to the weights before the change, or forward to those after it. The
// mask must have the change's size.
void UndoChange(TFilterMask& mask, const TMaskChange& change);
void RedoChange(TFilterMask& mask, const TMaskChange& change);
// One change for two in a row (the dabs of one stroke): the earlier one's
// weights before, the later one's after.
TMaskChange MergedChanges(const TMaskChange& earlier, const TMaskChange& later);
// Gives a change's storage back for the next tool on this thread to fill. A
// shape dragged with the mouse is painted anew at every move, over millions
// of bins for a ring; fresh storage for them at each move costs far more
// than the painting.
void RecycleChange(TMaskChange&& change);

// Remove: weight = min(weight, 1 - coverage), so a covered bin goes to 0;
// Restore: weight = max(weight, coverage), so it goes back to 1. Painting
// the same place twice changes nothing more.
enum class TPaint : std::uint8_t { Remove, Restore };

struct TBrush {
    double radius = 4;    // in frequency units (bins); 0 covers only a bin under the centre
    double softness = 0;  // 0 a hard edge; 1 the coverage falls off from the centre to the radius
    TPaint paint = TPaint::Remove;
};

// Coverage of a brush at distance d: 1 up to radius (1 - softness), then a
// smooth step down to 0 at the radius.
double BrushCoverage(const TBrush& brush, double distance);

// The brush dragged along the segment (a dab when from == to).
TMaskChange PaintStroke(TFilterMask& mask, TFrequency from, TFrequency to, const TBrush& brush);
TMaskChange PaintDab(TFilterMask& mask, TFrequency at, const TBrush& brush);
// A hard disc about the frequency and its conjugate partner: one click
// notches a peak, or gives it back.
TMaskChange PaintSpotPair(TFilterMask& mask, TFrequency at, double radius, TPaint paint = TPaint::Remove);

// The frequencies with inner <= rho <= outer. Remove with inner 0 is a
// high-pass's hole, with outer infinite a low-pass; both finite, a band.
struct TRing {
    double inner = 0;
    double outer = std::numeric_limits<double>::infinity();
};
TMaskChange PaintRing(TFilterMask& mask, const TRing& ring, TPaint paint);

// A line or wedge through the origin: the frequencies within halfWidth of
// the line at angleDegrees (from the kx axis towards ky, that is clockwise on
// the screen, where ky grows downwards), or whose direction is within
// halfAngleDegrees of it; either way except those with rho < innerRadius,
// which spares the mean and the coarse shapes when stripes are removed.
struct TWedge {
    double angleDegrees = 0;
    double halfAngleDegrees = 0;
    double halfWidth = 0.5;
    double innerRadius = 0;
};
TMaskChange PaintWedge(TFilterMask& mask, const TWedge& wedge, TPaint paint);

// The frequencies with kx and ky between the corners' (inclusive).
TMaskChange PaintRectangle(TFilterMask& mask, TFrequency corner, TFrequency opposite, TPaint paint);

// Every weight w becomes 1 - w.
TMaskChange InvertMask(TFilterMask& mask);
// Every weight 1: nothing filtered.
TMaskChange ClearMask(TFilterMask& mask);
// The weights of another mask of the same size (a preset, a loaded picture).
TMaskChange ReplaceMask(TFilterMask& mask, const TFilterMask& with);
