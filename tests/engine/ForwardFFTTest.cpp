/*
 * Checks the 1-D entry points ForwardFFT and InverseFFT by their numbers and by their contract at
 * the edges. Accuracy is measured against a reference DFT, a round trip and results worked out by
 * hand; in-place calls are compared bit for bit with separate ones. The remaining tests cover what
 * a call may touch, and how it answers empty, refused and negative lengths and arithmetic errors.
 */
#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/FFTs.h"
#include "engine/ReferenceDft.h"

using namespace fftkep;

namespace {

// Compared as a whole string, so rewording the engine's message breaks this test and the one for
// BuildRadixTables.
const char* const kLengthError = "Prime factor for FFT length too large. Change value for cMaxPrimeFactor in FFTs unit";

std::vector<std::int32_t> AccuracyLengths()
{
    std::vector<std::int32_t> lengths;
    for (std::int32_t n = 1; n <= 64; ++n) lengths.push_back(n);
    // Adds longer lengths of different make-up: 1021 is the largest prime allowed, 2042 = 2 *
    // 1021, 2187 = 3^7 and 2310 = 2 * 3 * 5 * 7 * 11.
    for (std::int32_t n : {90, 100, 256, 1000, 1001, 1021, 1024, 2042, 2187, 2310}) lengths.push_back(n);
    return lengths;
}

TEST(ForwardFFT, MatchesTheDftAndInverseRestoresTheInput)
{
    for (std::int32_t n : AccuracyLengths()) {
        const TComplexArray x = RandomPoints(n, 7 * n + 1);
        TComplexArray y(n), back(n);
        ForwardFFT(x.data(), y.data(), n);
        EXPECT_LT(RelativeError(y, ReferenceDft(x)), 1e-13) << "N = " << n;
        // The test does no scaling of its own, so the inverse has to include the division by n.
        InverseFFT(y.data(), back.data(), n);
        EXPECT_LT(RelativeError(back, x), 1e-13) << "N = " << n;  // the stored 14-digit constants bound this
    }
}

TEST(ForwardFFT, InPlaceEqualsSeparateBitForBit)
{
    for (std::int32_t n : {1, 2, 7, 12, 16, 20, 48, 60, 90, 256, 1001, 2042, 2310}) {
        const TComplexArray x = RandomPoints(n, n);
        TComplexArray separate(n), inPlace = x;
        ForwardFFT(x.data(), separate.data(), n);
        ForwardFFT(inPlace.data(), inPlace.data(), n);
        EXPECT_TRUE(BitwiseEqual(separate, inPlace)) << "forward N = " << n;

        // The inverse is fed x directly rather than the forward result, so a fault in the forward
        // transform cannot hide or cause a difference here.
        TComplexArray invSeparate(n), invInPlace = x;
        InverseFFT(x.data(), invSeparate.data(), n);
        InverseFFT(invInPlace.data(), invInPlace.data(), n);
        EXPECT_TRUE(BitwiseEqual(invSeparate, invInPlace)) << "inverse N = " << n;
    }
}

TEST(ForwardFFT, LeavesInputAndElementsBeyondNAlone)
{
    const TComplexArray x = RandomPoints(12, 3);
    TComplexArray input = x;
    // Two elements more than the transform needs, preset to 9, reveal a write past N.
    TComplexArray y(14, TComplex{9, 9});
    ForwardFFT(input.data(), y.data(), 12);
    EXPECT_TRUE(BitwiseEqual(input, x));
    EXPECT_EQ(y[12].Re, 9.0);
    EXPECT_EQ(y[13].Im, 9.0);
    InverseFFT(input.data(), y.data(), 12);
    EXPECT_TRUE(BitwiseEqual(input, x));
    EXPECT_EQ(y[12].Re, 9.0);
}

TEST(ForwardFFT, SmallExactResults)
{
    // 1/sqrt(2) rounded to 14 digits. The comparisons below are exact, so a full-precision value,
    // about 2.5e-15 smaller, would fail them.
    constexpr double h = 0.70710678118655;
    TComplexArray y(8);
    TComplexArray x8(8);
    x8[1] = {1, 0};
    ForwardFFT(x8.data(), y.data(), 8);
    // A unit impulse at index 1 yields the roots exp(-2 pi i k / 8) themselves: k = 1 gives (h,
    // -h) and k = 2 gives (0, -1). This fixes the negative sign of the forward exponent.
    const TComplex want8[8] = {{1, 0}, {h, -h}, {0, -1}, {-h, -h}, {-1, 0}, {-h, h}, {0, 1}, {h, h}};
    for (int k = 0; k < 8; ++k) {
        EXPECT_EQ(y[k].Re, want8[k].Re) << k;
        EXPECT_EQ(y[k].Im, want8[k].Im) << k;
    }

    TComplexArray x4(4), y4(4);
    x4[1] = {1, 0};
    ForwardFFT(x4.data(), y4.data(), 4);
    const TComplex want4[4] = {{1, 0}, {0, -1}, {-1, 0}, {0, 1}};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(y4[k].Re, want4[k].Re) << k;
        EXPECT_EQ(y4[k].Im, want4[k].Im) << k;
    }

    // Two points give sum and difference: 3 + 0.5 = 3.5 and 1 - 2 = -1, then 3 - 0.5 = 2.5 and 1 +
    // 2 = 3.
    TComplexArray x2 = {{3, 1}, {0.5, -2}}, y2(2);
    ForwardFFT(x2.data(), y2.data(), 2);
    EXPECT_EQ(y2[0].Re, 3.5);
    EXPECT_EQ(y2[0].Im, -1.0);
    EXPECT_EQ(y2[1].Re, 2.5);
    EXPECT_EQ(y2[1].Im, 3.0);
}

TEST(ForwardFFT, ConstantInputConcentratesInBinZero)
{
    for (std::int32_t n : {6, 14, 100, 343}) {
        TComplexArray x(n, TComplex{0.5, -1.5}), y(n);
        ForwardFFT(x.data(), y.data(), n);
        // The forward transform is unscaled, so bin 0 is the plain sum: for n = 100 it is (50,
        // -150). The tolerance grows with n as that sum does.
        EXPECT_NEAR(y[0].Re, 0.5 * n, 1e-12 * n);
        EXPECT_NEAR(y[0].Im, -1.5 * n, 1e-12 * n);
        for (std::int32_t k = 1; k < n; ++k) EXPECT_LT(std::hypot(y[k].Re, y[k].Im), 1e-12 * n) << n << ":" << k;
    }
}

TEST(ForwardFFT, ZeroAndOnePoint)
{
    TComplex x{1.25, -2.0}, y{7, 7};
    ForwardFFT(&x, &y, 0);
    InverseFFT(&x, &y, 0);
    // Length 0 returns before the pointers are used, so null is accepted and y keeps its 7.
    ForwardFFT(nullptr, nullptr, 0);
    EXPECT_EQ(y.Re, 7.0);
    ForwardFFT(&x, &y, 1);
    EXPECT_EQ(y.Re, 1.25);
    EXPECT_EQ(y.Im, -2.0);
    // Reset, so that the inverse cannot pass on the value the forward call left behind.
    y = {7, 7};
    InverseFFT(&x, &y, 1);
    EXPECT_EQ(y.Re, 1.25);
    EXPECT_EQ(y.Im, -2.0);
}

TEST(ForwardFFT, RefusedLengthLeavesOutputUntouched)
{
    for (std::int32_t n : {1031, 2062}) {
        const TComplexArray x = RandomPoints(n, 1);
        for (bool inverse : {false, true}) {
            for (bool inPlace : {false, true}) {
                // In place, the output starts as the input itself; a refusal must therefore come
                // before the first write, or the caller's data would be lost.
                TComplexArray y = inPlace ? x : TComplexArray(n, TComplex{4, 4});
                const TComplexArray before = y;
                try {
                    if (inverse)
                        InverseFFT(inPlace ? y.data() : x.data(), y.data(), n);
                    else
                        ForwardFFT(inPlace ? y.data() : x.data(), y.data(), n);
                    // Records the failure without leaving the test, so the other direction and
                    // aliasing cases still run.
                    ADD_FAILURE() << "N = " << n << " accepted";
                } catch (const EMathError& e) {
                    EXPECT_STREQ(e.what(), kLengthError);
                }
                EXPECT_TRUE(BitwiseEqual(y, before)) << n << (inverse ? " inverse" : " forward");
            }
        }
    }
}

TEST(ForwardFFT, LargestAcceptedPrimeSquared)
{
    const std::int32_t n = 1021 * 1021;
    TComplexArray x(n);
    x[1] = {1, 0};
    ForwardFFT(x.data(), x.data(), n);
    // An impulse at index 1 turns bin k into exp(-2 pi i k / n), so single bins can be checked
    // without a full reference transform of 1042441 points.
    const double a = -2 * M_PI / n;
    for (std::int32_t k : {0, 1, 1021, 500000, n - 1}) {
        const double angle = a * static_cast<double>(k);
        EXPECT_NEAR(x[k].Re, std::cos(angle), 1e-12) << k;
        EXPECT_NEAR(x[k].Im, std::sin(angle), 1e-12) << k;
    }
}

TEST(ForwardFFT, ArithmeticErrorsAreReported)
{
    const double big = std::numeric_limits<double>::max();
    // Bin 0 adds the two largest doubles, which overflows; bin 1 is their difference, a harmless
    // 0.
    TComplexArray x = {{big, 0}, {big, 0}}, y(2);
    EXPECT_THROW(ForwardFFT(x.data(), y.data(), 2), EOverflow);

    const double inf = std::numeric_limits<double>::infinity();
    TComplexArray z = {{inf, 0}, {inf, 0}}, w(2);
    EXPECT_THROW(ForwardFFT(z.data(), w.data(), 2), EInvalidOp);  // inf - inf

    // Quiet results raise nothing, and the caller's own flags survive.
    std::feraiseexcept(FE_INEXACT);
    TComplexArray ok = RandomPoints(16, 5), out(16);
    EXPECT_NO_THROW(ForwardFFT(ok.data(), out.data(), 16));
    EXPECT_TRUE(std::fetestexcept(FE_INEXACT));
    // Clears the flag raised above so that it does not leak into tests run later on this thread.
    std::feclearexcept(FE_ALL_EXCEPT);
}

TEST(ForwardFFT, NegativeLengthIsRejected)
{
    // Both pointers are valid, which leaves the length as the one reason to throw. Unlike 0, a
    // negative length is an error, and of another type than a refused prime factor.
    TComplex x{}, y{};
    EXPECT_THROW(ForwardFFT(&x, &y, -1), std::invalid_argument);
    EXPECT_THROW(InverseFFT(&x, &y, -4), std::invalid_argument);
}

}  // namespace
