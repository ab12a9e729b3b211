// The angle, cosine and sine must be the doubles nearest to the exact values.
// The checks use independent means: an exact product in binary128 for the
// angle, and the x87 long double functions for cosine and sine.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/detail/RoundedTrig.h"

using namespace fftkep;

namespace {

using fft_detail::RoundedCosSin;
using fft_detail::TwoPiOver;

using Quad = __float128;

Quad TwoPi()
{
    return Quad(2) * ((Quad(3.141592653589793116e+00) + Quad(1.224646799147353207e-16)) + Quad(-2.994769809718339666e-33));
}

Quad Abs(Quad x) { return x < 0 ? -x : x; }

TEST(TwoPiOver, IsTheNearestDouble)
{
    const Quad twoPi = TwoPi();
    int naiveMisses = 0;
    for (std::int32_t n = 1; n <= (1 << 20); ++n) {
        const double q = TwoPiOver(n);
        // q * n is exact in binary128, so these distances compare faithfully.
        const Quad here = Abs(Quad(q) * n - twoPi);
        const Quad below = Abs(Quad(std::nextafter(q, 0.0)) * n - twoPi);
        const Quad above = Abs(Quad(std::nextafter(q, 10.0)) * n - twoPi);
        ASSERT_TRUE(here < below && here < above) << "n = " << n;
        if (q != 2.0 * M_PI / n) ++naiveMisses;
    }
    // The double expression differs for many lengths: the check has teeth.
    EXPECT_GT(naiveMisses, 1000);
}

TEST(RoundedCosSin, MatchesLongDoubleWhereThatDecidesTheRounding)
{
    int decided = 0;
    for (std::int32_t n = 1; n <= (1 << 16); ++n) {
        const double x = TwoPiOver(n);
        double c, s;
        RoundedCosSin(x, c, s);
        const long double refs[2] = {std::cos(static_cast<long double>(x)), std::sin(static_cast<long double>(x))};
        const double got[2] = {c, s};
        for (int i = 0; i < 2; ++i) {
            const double nearest = static_cast<double>(refs[i]);
            const long double err = std::fabs(refs[i] - nearest);
            const long double halfUlp = std::fabs(static_cast<long double>(std::nextafter(nearest, 10.0)) - nearest) / 2;
            // Skip values where long double is too close to a midpoint to tell.
            if (std::fabs(err - halfUlp) < halfUlp * 1e-4L) continue;
            ++decided;
            ASSERT_EQ(got[i], nearest) << "n = " << n << (i ? " sine" : " cosine");
        }
    }
    EXPECT_GT(decided, 130000);
}

TEST(RoundedCosSin, QuadrantsAndSmallResults)
{
    double c, s;
    RoundedCosSin(TwoPiOver(2), c, s);  // pi as a double: the sine is pi minus that double
    EXPECT_EQ(c, -1.0);
    EXPECT_EQ(s, 1.2246467991473532e-16);
    RoundedCosSin(TwoPiOver(1), c, s);
    EXPECT_EQ(c, 1.0);
    EXPECT_EQ(s, -2.4492935982947064e-16);
    RoundedCosSin(TwoPiOver(4), c, s);
    EXPECT_EQ(c, 6.123233995736766e-17);
    EXPECT_EQ(s, 1.0);
}

}  // namespace
