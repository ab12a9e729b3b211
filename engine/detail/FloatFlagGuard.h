// Reports overflow and invalid operations of a whole computation at once.
//
// The engine's inner loops run plain IEEE arithmetic; instead of testing each
// operation, a guard makes sure the reported flags are clear on entry, and
// Check() turns a raised one into the matching exception. The caller's flags
// are exactly as before when the guard goes: the engine's own (inexact,
// underflow ...) do not leak out, and the caller's survive.
//
// On x86-64 all double arithmetic runs in SSE registers, so the guard works
// on the SSE control/status register. Reading it waits for the arithmetic in
// flight and writing it costs tens of nanoseconds on some processors, as much
// as a small transform: it is read once on entry and once after the
// computation, and written only when it has to change, that is when the
// caller enters with a reported flag already raised (cleared here, put back
// on leaving) or when the computation raised one the caller had not (the
// inexact flag of a caller that never rounded, or an error being reported).
#pragma once

#include <cfenv>

#include "engine/MathErrors.h"

namespace fftkep::fft_detail {

class FloatFlagGuard {
public:
    FloatFlagGuard()
    {
#if defined(__x86_64__) && defined(__SSE2_MATH__)
        saved_ = __builtin_ia32_stmxcsr();
        if (saved_ & kSseReported) __builtin_ia32_ldmxcsr(saved_ & ~kSseReported);
#else
        std::fegetexceptflag(&saved_, FE_ALL_EXCEPT);
        std::feclearexcept(FE_ALL_EXCEPT);
#endif
    }
    // Puts the caller's flags back when the computation itself threw.
    ~FloatFlagGuard()
    {
        if (!checked_) Restore(Read());
    }
    FloatFlagGuard(const FloatFlagGuard&) = delete;
    FloatFlagGuard& operator=(const FloatFlagGuard&) = delete;

    // Puts the caller's flags back, then raises for this thread's flags and
    // those that other threads of the same computation reported (as FE_*
    // bits). The status is read once: each read waits for every arithmetic
    // operation in flight, a noticeable part of a small transform. From
    // finite operands an invalid operation can only follow an overflow, so
    // overflow comes first.
    void Check(int otherThreads = 0)
    {
        const auto now = Read();
        checked_ = true;
        Restore(now);
        const int raised = otherThreads | Reported(now);
        if (raised & FE_OVERFLOW) throw EOverflow();
        if (raised & FE_INVALID) throw EInvalidOp();
        if (raised & FE_DIVBYZERO) throw EZeroDivide();
    }

private:
#if defined(__x86_64__) && defined(__SSE2_MATH__)
    static constexpr unsigned kSseReported = FE_OVERFLOW | FE_INVALID | FE_DIVBYZERO;
    using Status = unsigned;
    static Status Read() { return __builtin_ia32_stmxcsr(); }
    // The SSE status bits are laid out as the FE_* bits on x86-64.
    static int Reported(Status s) { return static_cast<int>(s & kSseReported); }
    void Restore(Status now) const
    {
        if (now != saved_) __builtin_ia32_ldmxcsr(saved_);
    }
#else
    using Status = int;
    static Status Read() { return std::fetestexcept(FE_ALL_EXCEPT); }
    static int Reported(Status s) { return s & (FE_OVERFLOW | FE_INVALID | FE_DIVBYZERO); }
    void Restore(Status) const { std::fesetexceptflag(&saved_, FE_ALL_EXCEPT); }
#endif
#if defined(__x86_64__) && defined(__SSE2_MATH__)
    Status saved_;
#else
    std::fexcept_t saved_;
#endif
    bool checked_ = false;
};

}  // namespace fftkep::fft_detail
