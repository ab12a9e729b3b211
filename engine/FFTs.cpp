/*
 * Offers the transforms as plain functions: each checks the length, obtains a plan through
 * PlanForCall and runs the matching plan method. The plan's shared pointer stays in the calling
 * function until the transform ends. The length queries only factor the number and make no plan.
 */
#include "engine/NoFloatContraction.h"  // first: no fused multiply-add below

#include "engine/FFTs.h"

#include <stdexcept>

#include "engine/detail/Factorization.h"
#include "engine/detail/PlanForCall.h"

namespace fftkep {

const char* const sFFTPrimeFactorTooLarge =
    "Prime factor for FFT length too large. Change value for cMaxPrimeFactor in FFTs unit";

// For example, 2042 = 2 * 1021 is accepted, while the prime 1031 is refused.
bool FFTLengthAccepted(std::int32_t n)
{
    if (n < 1) return false;
    std::int32_t factors[fft_detail::cMaxFactorCount];
    fft_detail::SplitIntoFactors(n, factors);
    return fft_detail::FactorsAccepted(factors);
}

// From 1031 it takes one step down, to 1030 = 2 * 5 * 103.
std::int32_t LargestAcceptedFFTLength(std::int32_t n)
{
    if (n < 1) return 0;
    while (!FFTLengthAccepted(n)) --n;  // stops at 1 at the latest
    return n;
}

void ForwardFFT(const TComplex* X, TComplex* Y, std::int32_t N, TTwiddles twiddles)
{
    if (N < 0) throw std::invalid_argument("FFT length must not be negative");
    // Must come before the plan lookup, because a plan refuses length 0.
    if (N == 0) return;
    // Declared outside the call expression so that a plan it owns outlives the transform, even one
    // the cache does not retain.
    std::shared_ptr<const TFFTPlan> keep;
    fft_detail::PlanForCall(N, twiddles, keep).Forward(X, Y);
}

void InverseFFT(const TComplex* X, TComplex* Y, std::int32_t N, TTwiddles twiddles)
{
    if (N < 0) throw std::invalid_argument("FFT length must not be negative");
    if (N == 0) return;
    std::shared_ptr<const TFFTPlan> keep;
    fft_detail::PlanForCall(N, twiddles, keep).Inverse(X, Y);
}

void ForwardFFT(const TComplex* X, TComplex* Y, std::int32_t N)
{
    ForwardFFT(X, Y, N, TTwiddles::Chained);
}

void InverseFFT(const TComplex* X, TComplex* Y, std::int32_t N)
{
    InverseFFT(X, Y, N, TTwiddles::Chained);
}

namespace {

// The cached plan of N for a real transform, or null for N == 0.
const TFFTPlan* RealPlanFor(std::int32_t N, std::shared_ptr<const TFFTPlan>& keep)
{
    // The returned pointer is good only while the caller's keep lives, which is why keep is passed
    // in by reference.
    if (N < 0) throw std::invalid_argument("FFT length must not be negative");
    if (N == 0) return nullptr;
    return &fft_detail::PlanForCall(N, TTwiddles::Chained, keep);
}

}  // namespace

void RealForwardFFT(const double* x, TComplex* Y, std::int32_t N)
{
    std::shared_ptr<const TFFTPlan> keep;
    // A null plan means N == 0, and the arrays are then left untouched.
    if (const TFFTPlan* plan = RealPlanFor(N, keep)) plan->RealForward(x, Y);
}

void RealInverseFFT(const TComplex* Y, double* x, std::int32_t N)
{
    std::shared_ptr<const TFFTPlan> keep;
    if (const TFFTPlan* plan = RealPlanFor(N, keep)) plan->RealInverse(Y, x);
}

// Here n is the side of the matrix: n = 4 reads 16 doubles and writes 4 * 3 = 12 complex values.
void RealForwardFFT2D(const double* x, TComplex* Y, std::int32_t n)
{
    std::shared_ptr<const TFFTPlan> keep;
    if (const TFFTPlan* plan = RealPlanFor(n, keep)) plan->RealForward2D(x, Y);
}

void RealInverseFFT2D(const TComplex* Y, double* x, std::int32_t n)
{
    std::shared_ptr<const TFFTPlan> keep;
    // This form works on a copy of Y in the thread's scratch, so the caller's spectrum survives.
    if (const TFFTPlan* plan = RealPlanFor(n, keep)) plan->RealInverse2D(Y, x);
}

}  // namespace fftkep
