/*
 * Checks the exchange of halves and of diagonal quadrants that brings the zero frequency to the
 * middle. Inputs carry their own position as their value, so an expected result reads as a list of
 * the indices the elements came from. Re and Im are opposite numbers, which shows up any element
 * whose parts were separated.
 */
#include <gtest/gtest.h>

#include <vector>

#include "toolkit/FFT_KEP.h"

using namespace fftkep;

namespace {

TComplexArray Counting(int n)
{
    TComplexArray a(n);
    for (int i = 0; i < n; ++i) a[i] = {double(i), -double(i)};
    return a;
}

std::vector<int> Values(const TComplexArray& a)
{
    std::vector<int> v;
    for (const auto& z : a) {
        EXPECT_EQ(z.Im, -z.Re);  // elements move whole
        v.push_back(static_cast<int>(z.Re));
    }
    return v;
}

// The value 10 * i + j names row and column: 23 comes from row 2, column 3. This stays unambiguous
// for n up to 10.
TComplex2DArray Grid(int n)
{
    TComplex2DArray m(n, TComplexArray(n));
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) m[i][j] = {10.0 * i + j, -(10.0 * i + j)};
    return m;
}

std::vector<std::vector<int>> Values(const TComplex2DArray& m)
{
    std::vector<std::vector<int>> v;
    for (const auto& row : m) v.push_back(Values(row));
    return v;
}

TEST(Reorder1D, ExchangesTheHalves)
{
    // With an odd length the last element stays: for 5, the pairs 0 1 and 2 3 change places and 4
    // remains at the end.
    const struct {
        int n;
        std::vector<int> after;
    } cases[] = {{6, {3, 4, 5, 0, 1, 2}}, {5, {2, 3, 0, 1, 4}}, {1, {0}}, {0, {}}, {2, {1, 0}}};
    for (const auto& c : cases) {
        TComplexArray a = Counting(c.n);
        Reorder1D(a);
        EXPECT_EQ(Values(a), c.after) << "length " << c.n;
        // The exchange is its own inverse, for odd lengths too, because the last element does not
        // move.
        Reorder1D(a);
        EXPECT_EQ(Values(a), Values(Counting(c.n))) << "twice, length " << c.n;
    }
}

TEST(Reorder1D, ZeroFrequencyMovesToTheMiddle)
{
    TComplexArray a(256);
    a[0] = {1, 0};
    Reorder1D(a);
    EXPECT_EQ(a[128].Re, 1.0);
}

TEST(Reorder2D, ExchangesDiagonalQuadrants)
{
    TComplex2DArray even = Grid(4);
    Reorder2D(even);
    EXPECT_EQ(Values(even), (std::vector<std::vector<int>>{
                                {22, 23, 20, 21}, {32, 33, 30, 31}, {2, 3, 0, 1}, {12, 13, 10, 11}}));

    // For n = 5 the leading 4 x 4 block is exchanged as in the even case, while the last row and
    // the last column keep their places.
    TComplex2DArray odd = Grid(5);
    Reorder2D(odd);
    EXPECT_EQ(Values(odd), (std::vector<std::vector<int>>{{22, 23, 20, 21, 4},
                                                          {32, 33, 30, 31, 14},
                                                          {2, 3, 0, 1, 24},
                                                          {12, 13, 10, 11, 34},
                                                          {40, 41, 42, 43, 44}}));
    for (int n : {4, 5, 1, 0}) {
        TComplex2DArray m = Grid(n);
        Reorder2D(m);
        Reorder2D(m);
        EXPECT_EQ(Values(m), Values(Grid(n))) << n;
    }
}

TEST(Reorder2D, ZeroFrequencyMovesToTheCentre)
{
    TComplex2DArray m(256, TComplexArray(256));
    m[0][0] = {1, 0};
    Reorder2D(m);
    EXPECT_EQ(m[128][128].Re, 1.0);
    EXPECT_EQ(m[0][0].Re, 0.0);
}

TEST(Reorder2D, LongerRowsKeepTheirTail)
{
    // The number of rows sets the size, so only the leading 2 x 2 block moves and column 2 is the
    // tail.
    TComplex2DArray m(2, TComplexArray(3));
    m[0] = {{1, 0}, {2, 0}, {9, 0}};
    m[1] = {{3, 0}, {4, 0}, {8, 0}};
    Reorder2D(m);
    EXPECT_EQ(m[0][0].Re, 4.0);
    EXPECT_EQ(m[0][2].Re, 9.0);
    EXPECT_EQ(m[1][2].Re, 8.0);

    TComplex2DArray narrow(4, TComplexArray(4));
    // Row 3 is now shorter than the four rows require.
    narrow[3].resize(2);
    EXPECT_THROW(Reorder2D(narrow), std::invalid_argument);
}

}  // namespace
