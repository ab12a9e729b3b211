// Reports overflow and invalid operations of a whole computation at once.
//
// The engine's inner loops run plain IEEE arithmetic; instead of testing each
// operation, a guard clears the thread's sticky flags on entry, and Check()
// turns a raised flag into the matching exception. The caller's own flags
// are put back when the guard goes.
#pragma once

#include <cfenv>

#include "engine/MathErrors.h"

class FloatFlagGuard {
public:
    FloatFlagGuard()
    {
        std::fegetexceptflag(&saved_, FE_ALL_EXCEPT);
        std::feclearexcept(FE_ALL_EXCEPT);
    }
    ~FloatFlagGuard() { std::fesetexceptflag(&saved_, FE_ALL_EXCEPT); }
    FloatFlagGuard(const FloatFlagGuard&) = delete;
    FloatFlagGuard& operator=(const FloatFlagGuard&) = delete;

    // Raises for this thread's flags and those that other threads of the
    // same computation reported. From finite operands an invalid operation
    // can only follow an overflow, so overflow is reported first.
    void Check(int otherThreads = 0) const
    {
        const int raised = otherThreads | std::fetestexcept(FE_OVERFLOW | FE_INVALID | FE_DIVBYZERO);
        if (raised & FE_OVERFLOW) throw EOverflow();
        if (raised & FE_INVALID) throw EInvalidOp();
        if (raised & FE_DIVBYZERO) throw EZeroDivide();
    }

private:
    std::fexcept_t saved_;
};
