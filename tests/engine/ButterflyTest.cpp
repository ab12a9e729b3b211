/*
 * Checks the small in-place transforms from which the longer ones are built, together with the
 * root tables and twiddle chains that feed them. Fixed radices are reached through the run-time
 * dispatch or called directly, while ButterflyOdd takes any tested odd radix but needs a table
 * prepared for that same radix first. Impulses and constant inputs expose single constants, so
 * many results are compared exactly; random inputs are compared with the reference DFT within a
 * tolerance. The exact comparisons fix the order of the arithmetic as well as the values, so a
 * rearranged but mathematically equal formula can fail here.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/FFTs.h"
#include "engine/ReferenceDft.h"
#include "engine/detail/Butterflies.h"
#include "engine/detail/RoundedTrig.h"
#include "engine/detail/Twiddles.h"

using namespace fftkep;

namespace {

using fft_detail::Butterfly10;
using fft_detail::Butterfly3;
using fft_detail::Butterfly5;
using fft_detail::Butterfly8;
using fft_detail::ButterflyOdd;
using fft_detail::PrepareRootTable;

// The dedicated butterfly of a radix of the registry, reached through the dispatch.
void Dedicated(int radix, TComplex* z)
{
    // WithRadix turns the run-time radix into the template argument R, with 0 standing for a radix
    // that has no dedicated butterfly. The if constexpr keeps DedicatedButterfly from being
    // instantiated for 0.
    fft_detail::WithRadix(radix, [&]<int R>() {
        if constexpr (R == 0)
            ADD_FAILURE() << "no dedicated butterfly for " << radix;
        else
            fft_detail::DedicatedButterfly<R>(z);
    });
}

// A single 1 at position at makes output k the root exp(-2 pi i k at / n), so the constants appear
// in the output without being mixed with other data. at must lie in 0 to n - 1.
TComplexArray Impulse(int n, int at)
{
    TComplexArray z(n);
    z[at] = {1, 0};
    return z;
}

TEST(Butterflies, ConstantInputGivesExactZerosBesideTheSum)
{
    for (int r : fft_detail::kDedicatedRadices) {
        TComplexArray z(r, TComplex{1, 0});
        Dedicated(r, z.data());
        EXPECT_EQ(z[0].Re, r);
        EXPECT_EQ(z[0].Im, 0.0);
        // The zeros must be exact, not just small. With the radix-5 form used further down, the
        // sum is 5 and 5 + 4 * (-1.25) cancels completely.
        for (int k = 1; k < r; ++k) {
            EXPECT_EQ(z[k].Re, 0.0) << "radix " << r << " k " << k;
            EXPECT_EQ(z[k].Im, 0.0) << "radix " << r << " k " << k;
        }
    }
}

TEST(Butterflies, AgreeWithTheForwardKernelOnly)
{
    for (int r : fft_detail::kDedicatedRadices) {
        const TComplexArray input = RandomPoints(r, 100 + r);
        TComplexArray z = input;
        Dedicated(r, z.data());
        EXPECT_LT(RelativeError(z, ReferenceDft(input, -1)), 1e-12) << "radix " << r;
        if (r > 2) {  // two points cannot tell the kernels apart
            // The lower limit on the distance from the +1 kernel catches a butterfly with the sign
            // of its sines reversed.
            EXPECT_GT(RelativeError(z, ReferenceDft(input, +1)), 1e-3) << "radix " << r;
        }
    }
}

TEST(Butterflies, StoredConstantsShowInExactResults)
{
    // h has 14 digits and is not the double nearest to sqrt(0.5), so the exact comparisons pass
    // only if the butterfly holds this shorter value.
    constexpr double h = 0.70710678118655;
    TComplexArray z8 = Impulse(8, 1);
    Butterfly8(z8.data());
    const TComplex want8[8] = {{1, 0}, {h, -h}, {0, -1}, {-h, -h}, {-1, 0}, {-h, h}, {0, 1}, {h, h}};
    for (int k = 0; k < 8; ++k) {
        EXPECT_EQ(z8[k].Re, want8[k].Re) << k;
        EXPECT_EQ(z8[k].Im, want8[k].Im) << k;
    }

    TComplexArray z3 = Impulse(3, 1);
    Butterfly3(z3.data());
    EXPECT_EQ(z3[0].Re, 1.0);
    EXPECT_EQ(z3[0].Im, 0.0);
    EXPECT_EQ(z3[1].Re, -0.5);
    EXPECT_EQ(z3[1].Im, -0.86602540378444);
    EXPECT_EQ(z3[2].Re, -0.5);
    EXPECT_EQ(z3[2].Im, 0.86602540378444);

    TComplexArray z5 = Impulse(5, 1);
    Butterfly5(z5.data());
    EXPECT_NEAR(z5[1].Re, 0.30901699437495, 1e-12);
    EXPECT_NEAR(z5[1].Im, -0.95105651629515, 1e-12);
    // Every constant of the radix-5 butterfly shows in exact results: an
    // impulse at 1 reaches all but -1.5388417685876, one at 2 that one too.
    constexpr double c1 = -1.25, c2 = 0.55901699437495, c3 = -0.95105651629515;
    constexpr double c4 = -1.5388417685876, c5 = 0.36327126400268;
    // With the impulse at 1, s1 is 1 - 1.25 = -0.25. Output 1 then has the real part -0.25 + 0.559
    // = 0.309, the cosine of 72 degrees, and output 2 has -0.809.
    const double s1 = 1.0 + c1;
    EXPECT_EQ(z5[1].Re, s1 + c2);
    EXPECT_EQ(z5[1].Im, c3);
    EXPECT_EQ(z5[2].Re, s1 - c2);
    EXPECT_EQ(z5[2].Im, c3 + c5);
    EXPECT_EQ(z5[4].Im, -c3);
    TComplexArray at2 = Impulse(5, 2);
    Butterfly5(at2.data());
    EXPECT_EQ(at2[1].Re, s1 - c2);
    // Here 0.951 - 1.539 gives -0.588, which is minus the sine of 144 degrees.
    EXPECT_EQ(at2[1].Im, -c3 + c4);

    TComplexArray z10 = Impulse(10, 1);
    Butterfly10(z10.data());
    EXPECT_EQ(z10[5].Re, -1.0);
    EXPECT_EQ(z10[5].Im, 0.0);
    for (int k = 0; k < 10; ++k) {
        EXPECT_NEAR(z10[k].Re, std::cos(-2 * M_PI * k / 10), 1e-12) << k;
        EXPECT_NEAR(z10[k].Im, std::sin(-2 * M_PI * k / 10), 1e-12) << k;
    }
}

TEST(PrepareRootTable, ChainsProductsOfTheFirstRoot)
{
    TComplex roots[cMaxPrimeFactor];
    PrepareRootTable(7, roots);
    EXPECT_EQ(roots[0].Re, 1.0);
    EXPECT_EQ(roots[0].Im, 0.0);
    const TComplex r = roots[1];
    EXPECT_EQ(r.Re, 0.6234898018587336);  // nearest doubles to cos and -sin of 2pi/7
    EXPECT_EQ(r.Im, -0.7818314824680298);
    TComplex p = r;
    // Each entry is the first root times the entry before, so rounding errors build up along the
    // table. Directly computed cosines could differ in the last bits and fail here.
    for (int m = 2; m < 7; ++m) {
        p = fft_detail::Mul(r, p);
        EXPECT_EQ(roots[m].Re, p.Re) << m;
        EXPECT_EQ(roots[m].Im, p.Im) << m;
    }
}

TEST(TwiddleChain, ChainsProductsOfTheStep)
{
    // Data number d of a pass over 3 * 5 points: w = step^d by a chain of
    // products, and list[k] = w * list[k - 1].
    auto product = [](const TComplex& a, const TComplex& b) {
        return TComplex{(a.Re * b.Re) - (a.Im * b.Im), (a.Im * b.Re) + (a.Re * b.Im)};
    };
    double c, s;
    fft_detail::RoundedCosSin(fft_detail::TwoPiOver(15), c, s);
    const TComplex step{c, -s};
    fft_detail::TTwiddleChain chain(3, 5);
    TComplex w{1, 0};
    // Next must be called once for each data number, in order. For d = 0 the list is all ones; for
    // d = 1 it is 1, step, step^2 and so on; for d = 2, w is step * step, so the last entry stands
    // for step^8.
    for (int d = 0; d < 3; ++d) {
        TComplex list[5];
        chain.Next(list);
        TComplex want{1, 0};
        for (int k = 0; k < 5; ++k) {
            EXPECT_EQ(list[k].Re, want.Re) << "d " << d << " k " << k;
            EXPECT_EQ(list[k].Im, want.Im) << "d " << d << " k " << k;
            // Entry 1 is w itself; products start with entry 2.
            want = k == 0 ? w : product(w, want);
        }
        w = product(step, w);
    }
}

TEST(ButterflyOdd, ImpulseGivesTheRootTableExactly)
{
    TComplex roots[cMaxPrimeFactor];
    PrepareRootTable(7, roots);
    TComplexArray x = Impulse(7, 1);
    ButterflyOdd(7, x.data(), roots);
    EXPECT_EQ(x[0].Re, 1.0);
    EXPECT_EQ(x[0].Im, 0.0);
    for (int j = 1; j <= 3; ++j) {
        EXPECT_EQ(x[j].Re, roots[j].Re) << j;
        EXPECT_EQ(x[j].Im, roots[j].Im) << j;
        // The mirrored output is the conjugate of output j, bit for bit. It is compared with
        // roots[j] and not with roots[7 - j], whose longer chain of products may end in different
        // last bits.
        EXPECT_EQ(x[7 - j].Re, roots[j].Re) << j;
        EXPECT_EQ(x[7 - j].Im, -roots[j].Im) << j;
    }
}

TEST(ButterflyOdd, RadixOneLeavesThePoint)
{
    TComplex roots[cMaxPrimeFactor];
    PrepareRootTable(1, roots);
    TComplex x[1] = {{0.25, -3.5}};
    ButterflyOdd(1, x, roots);
    EXPECT_EQ(x[0].Re, 0.25);
    EXPECT_EQ(x[0].Im, -3.5);
}

TEST(ButterflyOdd, IsTheDftForOddRadices)
{
    // Composite radices such as 9, 15 and 27 are included because the method needs an odd length,
    // not a prime one.
    for (int n : {7, 9, 11, 13, 15, 21, 25, 27, 101, 509, 1019, 1021}) {
        TComplex roots[cMaxPrimeFactor];
        PrepareRootTable(n, roots);
        const TComplexArray input = RandomPoints(n, n);
        TComplexArray x = input;
        ButterflyOdd(n, x.data(), roots);
        EXPECT_LT(RelativeError(x, ReferenceDft(input)), 1e-13) << "n = " << n;
    }
    TComplex roots[cMaxPrimeFactor];
    PrepareRootTable(7, roots);
    TComplexArray ones(7, TComplex{1, 0});
    ButterflyOdd(7, ones.data(), roots);
    EXPECT_EQ(ones[0].Re, 7.0);
    // Unlike the dedicated butterflies, the sum over chained roots may leave a rounding residue,
    // so these outputs only have to be tiny.
    for (int k = 1; k < 7; ++k) EXPECT_LT(std::hypot(ones[k].Re, ones[k].Im), 1e-15);
}

}  // namespace
