/*
 * Exercises single complex values and the array types built from them. The arithmetic results are
 * compared exactly, so the operands are chosen to give sums and products that a double holds
 * without rounding. The failing inputs separate two errors: a finite sum or product that leaves
 * the double range, and an operation such as inf - inf that has no value.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "toolkit/FFT_KEP.h"

using namespace fftkep;

namespace {

void ExpectComplex(const TComplex& got, double re, double im)
{
    EXPECT_EQ(got.Re, re);
    EXPECT_EQ(got.Im, im);
}

TEST(ComplexValues, Arithmetic)
{
    ExpectComplex(ComplexAdd({1, 2}, {0.5, -4}), 1.5, -2);
    ExpectComplex(ComplexSub({5, 1}, {2, 3}), 3, -2);
    ExpectComplex(ComplexSub({2, 3}, {5, 1}), -3, 2);
    ExpectComplex(ComplexMul({0, 1}, {0, 1}), -1, 0);
    ExpectComplex(ComplexMul({1, 2}, {3, 4}), -5, 10);
    ExpectComplex(ComplexMul({3, 4}, {1, 2}), -5, 10);
    ExpectComplex(ComplexScale({1, -2}, 0.5), 0.5, -1);
}

TEST(ComplexValues, MakeComplexKeepsSignedZeros)
{
    // -0.0 == 0.0 holds, so an equality check would miss a lost sign; signbit reads it directly.
    const TComplex z = MakeComplex(-0.0, 0.0);
    EXPECT_TRUE(std::signbit(z.Re));
    EXPECT_FALSE(std::signbit(z.Im));
}

TEST(ComplexValues, OverflowAndInvalidOperationsRaise)
{
    const double inf = std::numeric_limits<double>::infinity();
    try {
        ComplexAdd({1e308, 0}, {1e308, 0});
        FAIL();
    } catch (const EMathError& e) {
        EXPECT_STREQ(e.what(), "Floating point overflow");
    }
    // Only the imaginary part overflows here: -1e308 - 1e308 is -2e308, past the limit of about
    // 1.8e308.
    EXPECT_THROW(ComplexSub({0, -1e308}, {0, 1e308}), EOverflow);
    EXPECT_THROW(ComplexMul({1e200, 0}, {1e200, 0}), EOverflow);
    EXPECT_THROW(ComplexScale({1e300, 1}, 1e10), EOverflow);
    try {
        ComplexAdd({inf, 0}, {-inf, 0});
        FAIL();
    } catch (const EMathError& e) {
        EXPECT_STREQ(e.what(), "Invalid floating point operation");
    }
    // inf * 0 is a NaN made from operands that are not NaN, which counts as invalid and not as
    // overflow.
    EXPECT_THROW(ComplexMul({inf, 0}, {0, 0}), EInvalidOp);
    // Infinite operands that give an infinite result are no error, as in IEEE.
    ExpectComplex(ComplexAdd({inf, 0}, {1, 0}), inf, 0);
}

TEST(ComplexArrays, NewElementsAreZeroAndRowsAreSeparate)
{
    TComplexArray a(4);
    for (const auto& z : a) ExpectComplex(z, 0, 0);

    TComplex2DArray m(3, TComplexArray(3));
    m[1][2] = {5, 6};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            if (i != 1 || j != 2) ExpectComplex(m[i][j], 0, 0);

    TByteDynArray bytes(5);
    for (auto b : bytes) EXPECT_EQ(b, 0);
}

TEST(ComplexArrays, OperationsWriteTheCallersArray)
{
    TComplexArray a = {{1, 0}, {1, 0}};
    // The 2-point transform of {1, 1} has 1 + 1 = 2 at index 0, and it must appear in the array
    // passed in.
    FFT1D(cForward, 2, a);
    ExpectComplex(a[0], 2, 0);
}

}  // namespace
