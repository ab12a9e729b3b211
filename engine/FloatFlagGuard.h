// Reports overflow and invalid operations of a whole computation at once.
//
// The engine's inner loops run plain IEEE arithmetic; instead of testing each
// operation, a guard clears the thread's sticky flags on entry, and Check()
// turns a raised flag into the matching exception. The caller's own flags
// are put back when the guard goes. On x86-64 all double arithmetic runs in
// SSE registers, so the guard reads the SSE status register directly, which
// is much cheaper than the full floating-point environment.
#pragma once

#include <cfenv>

#include "engine/MathErrors.h"

class FloatFlagGuard {
public:
    FloatFlagGuard()
    {
#if defined(__x86_64__) && defined(__SSE2_MATH__)
        saved_ = __builtin_ia32_stmxcsr();
        __builtin_ia32_ldmxcsr(saved_ & ~kSseFlags);
#else
        std::fegetexceptflag(&saved_, FE_ALL_EXCEPT);
        std::feclearexcept(FE_ALL_EXCEPT);
#endif
    }
    ~FloatFlagGuard()
    {
#if defined(__x86_64__) && defined(__SSE2_MATH__)
        __builtin_ia32_ldmxcsr(saved_);
#else
        std::fesetexceptflag(&saved_, FE_ALL_EXCEPT);
#endif
    }
    FloatFlagGuard(const FloatFlagGuard&) = delete;
    FloatFlagGuard& operator=(const FloatFlagGuard&) = delete;

    // Raises for this thread's flags and those that other threads of the
    // same computation reported (as FE_* bits). From finite operands an
    // invalid operation can only follow an overflow, so overflow comes first.
    void Check(int otherThreads = 0) const
    {
        const int raised = otherThreads | Raised();
        if (raised & FE_OVERFLOW) throw EOverflow();
        if (raised & FE_INVALID) throw EInvalidOp();
        if (raised & FE_DIVBYZERO) throw EZeroDivide();
    }

private:
    static int Raised()
    {
#if defined(__x86_64__) && defined(__SSE2_MATH__)
        // The SSE status bits are laid out as the FE_* bits on x86-64.
        return static_cast<int>(__builtin_ia32_stmxcsr() & kSseFlags) & (FE_OVERFLOW | FE_INVALID | FE_DIVBYZERO);
#else
        return std::fetestexcept(FE_OVERFLOW | FE_INVALID | FE_DIVBYZERO);
#endif
    }

#if defined(__x86_64__) && defined(__SSE2_MATH__)
    static constexpr unsigned kSseFlags = 0x3F;
    unsigned saved_;
#else
    std::fexcept_t saved_;
#endif
};
