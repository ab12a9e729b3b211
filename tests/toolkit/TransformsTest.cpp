/*
 * Checks the array-based transforms in one and two dimensions against the pointer-based entry
 * points, a reference DFT and inputs whose spectrum is known. The count passed in may be smaller
 * than the array, and everything beyond it must stay untouched. Refused lengths and bad counts
 * raise different exceptions. Comparisons are exact where data must not change, and use a small
 * tolerance where rounding takes part.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/FFTs.h"
#include "engine/ReferenceDft.h"
#include "toolkit/FFT_KEP.h"

using namespace fftkep;

namespace {

TEST(FFT1D, DirectionSelectsTheEntryPoint)
{
    const TComplexArray x = RandomPoints(12, 9);
    TComplexArray forward(12), inverse(12);
    ForwardFFT(x.data(), forward.data(), 12);
    InverseFFT(x.data(), inverse.data(), 12);
    // Covers every value of the 8-bit direction: positive means forward, zero and negative mean
    // inverse. The counter is an int because an int8_t could never exceed 127 and the loop would
    // not end.
    for (int d = -128; d <= 127; ++d) {
        TComplexArray a = x;
        FFT1D(static_cast<std::int8_t>(d), 12, a);
        EXPECT_TRUE(BitwiseEqual(a, d > 0 ? forward : inverse)) << "direction " << d;
    }
}

TEST(FFT1D, CountLimitsTheTransform)
{
    const TComplexArray x = RandomPoints(10, 2);
    TComplexArray a = x;
    FFT1D(cForward, 0, a);
    EXPECT_TRUE(BitwiseEqual(a, x));

    FFT1D(cForward, 8, a);
    // The reference sees only the first 8 points, so a transform that read all 10 would not match.
    TComplexArray head(x.begin(), x.begin() + 8);
    EXPECT_LT(RelativeError(TComplexArray(a.begin(), a.begin() + 8), ReferenceDft(head)), 1e-14);
    EXPECT_EQ(a[8].Re, x[8].Re);
    EXPECT_EQ(a[9].Im, x[9].Im);

    // The inverse includes the scaling: the forward and inverse pair returns x itself and not 8
    // times x.
    FFT1D(cInverse, 8, a);
    EXPECT_LT(RelativeError(a, x), 1e-13);
}

TEST(FFT1D, RefusedLengthAndBadCount)
{
    // 1031 is prime, so it cannot be split into smaller factors. Both directions must refuse it
    // before they change a point.
    const TComplexArray x = RandomPoints(1031, 4);
    TComplexArray a = x;
    EXPECT_THROW(FFT1D(cForward, 1031, a), EMathError);
    EXPECT_THROW(FFT1D(cInverse, 1031, a), EMathError);
    EXPECT_TRUE(BitwiseEqual(a, x));
    // One more than the array holds: a bad argument, not a mathematical error.
    EXPECT_THROW(FFT1D(cForward, 1032, a), std::invalid_argument);
    EXPECT_THROW(FFT1D(cForward, -1, a), std::invalid_argument);
}

TEST(FFT2D, ImpulseAndConstantMatrices)
{
    TComplex2DArray m(4, TComplexArray(4));
    m[0][0] = {1, 0};
    FFT2D(cForward, 4, m);
    for (const auto& row : m)
        for (const auto& z : row) {
            EXPECT_EQ(z.Re, 1.0);
            EXPECT_EQ(z.Im, 0.0);
        }

    for (std::int32_t n : {6, 16, 21}) {
        TComplex2DArray ones(n, TComplexArray(n, TComplex{1, 0}));
        FFT2D(cForward, n, ones);
        // Element [0][0] is the sum of all n * n ones, for example 36 for n = 6; elsewhere the
        // terms cancel up to rounding.
        EXPECT_NEAR(ones[0][0].Re, double(n) * n, 1e-9);
        for (std::int32_t i = 0; i < n; ++i)
            for (std::int32_t j = 0; j < n; ++j)
                if (i || j) {
                    EXPECT_LT(std::hypot(ones[i][j].Re, ones[i][j].Im), 1e-11) << i << "," << j;
                }
        FFT2D(cInverse, n, ones);
        for (const auto& row : ones)
            for (const auto& z : row) {
                EXPECT_NEAR(z.Re, 1.0, 1e-13);
                EXPECT_NEAR(z.Im, 0.0, 1e-13);
            }
    }
}

TEST(FFT2D, IsRowsThenColumnsAndRoundTrips)
{
    const std::int32_t n = 12;
    TComplex2DArray m(n), original(n);
    for (std::int32_t i = 0; i < n; ++i) original[i] = m[i] = RandomPoints(n, 50 + i);
    FFT2D(cForward, n, m);

    // Against a direct 2-D DFT: row DFTs then column DFTs in long double.
    TComplex2DArray ref(n);
    for (std::int32_t i = 0; i < n; ++i) ref[i] = ReferenceDft(original[i]);
    for (std::int32_t j = 0; j < n; ++j) {
        TComplexArray column(n);
        // Columns are not contiguous in an array of rows, so each is gathered, transformed and
        // written back.
        for (std::int32_t i = 0; i < n; ++i) column[i] = ref[i][j];
        column = ReferenceDft(column);
        for (std::int32_t i = 0; i < n; ++i) ref[i][j] = column[i];
    }
    for (std::int32_t i = 0; i < n; ++i) EXPECT_LT(RelativeError(m[i], ref[i]), 1e-13) << i;

    FFT2D(cInverse, n, m);
    for (std::int32_t i = 0; i < n; ++i) EXPECT_LT(RelativeError(m[i], original[i]), 1e-13) << i;
}

TEST(FFT2D, CountSmallerThanTheMatrixLeavesTheRest)
{
    // Six rows of seven, of which the leading 4 x 4 block is transformed: its sum is 16 * 2 = 32.
    // The checks that follow look to the right of the block and below it.
    TComplex2DArray m(6, TComplexArray(7, TComplex{2, -1}));
    FFT2D(cForward, 4, m);
    EXPECT_EQ(m[0][0].Re, 32.0);
    EXPECT_EQ(m[0][4].Re, 2.0);
    EXPECT_EQ(m[0][6].Im, -1.0);
    EXPECT_EQ(m[4][0].Re, 2.0);
    EXPECT_EQ(m[5][3].Im, -1.0);

    const TComplex2DArray before = m;
    FFT2D(cForward, 0, m);
    for (std::size_t i = 0; i < m.size(); ++i) EXPECT_TRUE(BitwiseEqual(m[i], before[i]));
}

TEST(FFT2D, RefusedLengthLeavesTheMatrixUnchanged)
{
    const std::int32_t n = 1031;
    TComplex2DArray m(n, TComplexArray(n, TComplex{1, 2}));
    EXPECT_THROW(FFT2D(cForward, n, m), EMathError);
    // ASSERT stops at the first changed row and so avoids up to 1031 failure messages.
    for (const auto& row : m) ASSERT_EQ(row[n - 1].Im, 2.0);

    TComplex2DArray ragged(4, TComplexArray(4));
    ragged[2].resize(3);
    EXPECT_THROW(FFT2D(cForward, 4, ragged), std::invalid_argument);
    // Here the count exceeds the number of rows; the call before it failed on the short row 2.
    EXPECT_THROW(FFT2D(cForward, 5, ragged), std::invalid_argument);
}

}  // namespace
