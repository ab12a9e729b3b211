// Reading pixels of a surface in tests.
#pragma once

#include <vector>

#include "core/display/GreySurface.h"

inline std::uint8_t Pixel(const TGreySurface& surface, int x, int y)
{
    return surface.ScanLine(y)[x];
}

// The rows of `column` that hold `value`, top to bottom.
inline std::vector<int> RowsWith(const TGreySurface& surface, int column, std::uint8_t value)
{
    std::vector<int> rows;
    for (int y = 0; y < surface.Height(); ++y)
        if (Pixel(surface, column, y) == value) rows.push_back(y);
    return rows;
}

// How many pixels of the surface hold `value`.
inline int CountOf(const TGreySurface& surface, std::uint8_t value)
{
    int count = 0;
    for (int y = 0; y < surface.Height(); ++y)
        for (std::uint8_t b : surface.ScanLine(y)) count += b == value;
    return count;
}

// The columns painted white on row 0: where a plot reaches the value 255.
inline std::vector<int> ColumnsAtTop(const TGreySurface& surface)
{
    std::vector<int> columns;
    for (int x = 0; x < surface.Width(); ++x)
        if (Pixel(surface, x, 0) == 255) columns.push_back(x);
    return columns;
}
