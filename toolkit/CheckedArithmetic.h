// Double arithmetic that reports overflow, invalid operations and division
// by zero as the system's exceptions instead of yielding infinities or NaNs.
// Operands that already are infinite or NaN propagate quietly, as IEEE does.
#pragma once

#include <cmath>

#include "engine/MathErrors.h"

namespace fftkep {

namespace checked {

inline double Result(double r, double a, double b)
{
    if (std::isnan(r)) {
        if (!std::isnan(a) && !std::isnan(b)) throw EInvalidOp();
    } else if (std::isinf(r) && std::isfinite(a) && std::isfinite(b)) {
        throw EOverflow();
    }
    return r;
}

inline double Add(double a, double b) { return Result(a + b, a, b); }
inline double Sub(double a, double b) { return Result(a - b, a, b); }
inline double Mul(double a, double b) { return Result(a * b, a, b); }
inline double Div(double a, double b)
{
    if (b == 0.0 && a != 0.0 && std::isfinite(a)) throw EZeroDivide();
    return Result(a / b, a, b);
}

}  // namespace checked

}  // namespace fftkep
