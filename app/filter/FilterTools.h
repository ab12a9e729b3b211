// The filter mode's tools, one row each: what the menu and the bar say,
// whether the brush's size shows under the mouse, and the shape a drag
// paints. A new tool is one TFilterTool value and one row.
#pragma once

#include <span>

#include "core/filters/FilterMask.h"
#include "core/filters/MaskTools.h"
#include "filter/FilterMode.h"

// A drag on the spectrum, in frequencies: where it was pressed, where it
// is now, and the size box's value.
struct TToolDrag {
    TFrequency start;
    TFrequency at;
    double size = 0;
};

struct TFilterToolEntry {
    TFilterTool tool;
    const char* text;
    const char* buttonText;  // on the tool bar, where room is short
    const char* objectName;
    const char* hint;
    bool sized;   // the size box sets its width: an outline follows the mouse
    bool brush;   // paints dabs along the drag, which add up; else one shape that follows the mouse
    // The shape a drag covers, painted with `paint` (unused by brushes).
    TMaskChange (*shape)(TFilterMask& mask, const TToolDrag& drag, TPaint paint);
};

std::span<const TFilterToolEntry> FilterTools();
const TFilterToolEntry& FilterToolEntry(TFilterTool tool);
