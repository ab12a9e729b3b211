/*
 * Makes roots of unity in two ways: by multiplying up from one rounded cosine and sine, where the
 * last bits depend on the order of the products, or from a table of separately rounded values.
 * Root folds its index into that table by swaps and sign changes alone, which add no rounding.
 */
#include "engine/NoFloatContraction.h"  // first: no fused multiply-add below

#include "engine/detail/Twiddles.h"

#include "engine/detail/Butterflies.h"
#include "engine/detail/RoundedTrig.h"

namespace fftkep::fft_detail {

void PrepareRootTable(std::int32_t radix, TComplex* rootTable)
{
    double c;
    double s;
    RoundedCosSin(TwoPiOver(radix), c, s);
    const TComplex r = MakeComplex(c, -s);
    rootTable[0] = MakeComplex(1.0, 0.0);
    rootTable[1] = r;
    for (std::int32_t k = 1; k <= radix - 2; ++k) rootTable[k + 1] = Mul(r, rootTable[k]);
}

TTwiddleChain::TTwiddleChain(std::int32_t sofar, std::int32_t radix) : radix_(radix)
{
    double c;
    double s;
    RoundedCosSin(TwoPiOver(sofar * radix), c, s);
    step_ = MakeComplex(c, -s);
    current_ = MakeComplex(1.0, 0.0);
}

void TTwiddleChain::Next(TComplex* list)
{
    list[0] = MakeComplex(1.0, 0.0);
    list[1] = current_;
    for (std::int32_t k = 2; k < radix_; ++k) list[k] = Mul(current_, list[k - 1]);
    // Stepped after the list is written, so the first list is all ones and the calls must follow
    // the data numbers in order.
    current_ = Mul(step_, current_);
}

TRootsOfUnity::TRootsOfUnity(std::int32_t n) : n_(n)
{
    const std::int32_t count = (n % 8 == 0 ? n / 8 : n % 4 == 0 ? n / 4 : n / 2) + 1;
    cos_.resize(static_cast<std::size_t>(count));
    sin_.resize(static_cast<std::size_t>(count));
    RoundedCosSinOfTurns(n, count, cos_.data(), sin_.data());
}

void TRootsOfUnity::CosSin(std::int64_t m, double& c, double& s) const
{
    // From the second eighth of the circle: theta = pi/2 - theta'.
    if (n_ % 8 == 0 && 8 * m > n_) {
        // For n = 16, m = 3 the cosine is the sine stored at 1.
        c = sin_[n_ / 4 - m];
        s = cos_[n_ / 4 - m];
        return;
    }
    c = cos_[m];
    s = sin_[m];
}

TComplex TRootsOfUnity::Root(std::int64_t m) const
{
    // The lower half mirrors the upper one: theta = 2*pi - theta'.
    const bool lower = 2 * m > n_;
    // For n = 16, m = 11 becomes 5, then 1 in the second quarter; the imaginary part ends
    // positive.
    if (lower) m = n_ - m;
    double c;
    double s;
    if (n_ % 4 == 0 && 4 * m > n_) {  // second quarter: theta = pi/2 + theta'
        double c1;
        double s1;
        CosSin(m - n_ / 4, c1, s1);
        c = -s1;
        s = c1;
    } else {
        CosSin(m, c, s);
    }
    return MakeComplex(c, lower ? s : -s);
}

}  // namespace fftkep::fft_detail
