#include <gtest/gtest.h>

#include <vector>

#include "engine/FFTs.h"

namespace {

std::vector<std::int32_t> Factors(std::int32_t n)
{
    std::int32_t f[cMaxFactorCount];
    const std::int32_t count = SplitIntoFactors(n, f);
    return {f, f + count};
}

struct FactorCase {
    std::int32_t n;
    std::vector<std::int32_t> passes;
};

TEST(SplitIntoFactors, GivesThePassOrder)
{
    const FactorCase cases[] = {
        {1, {1}},          {2, {2}},           {8, {8}},
        {12, {3, 4}},      {16, {4, 4}},       {20, {2, 10}},
        {32, {4, 8}},      {48, {4, 3, 4}},    {60, {2, 3, 10}},
        {64, {8, 8}},      {90, {3, 3, 10}},   {96, {3, 4, 8}},
        {128, {4, 4, 8}},  {256, {4, 8, 8}},   {1000, {10, 10, 10}},
        {1001, {13, 11, 7}}, {1024, {4, 4, 8, 8}}, {2310, {11, 7, 3, 10}},
        {1021, {1021}},    {2042, {1021, 2}},  {49, {7, 7}},
        {1031, {1031}},    {7 * 1031, {1031, 7}}, {2147483647, {2147483647}},
    };
    for (const auto& c : cases) EXPECT_EQ(Factors(c.n), c.passes) << "N = " << c.n;
}

TEST(SplitIntoFactors, ProductIsNAndCountFitsTheTables)
{
    for (std::int32_t n : {1162261467 /* 3^19 */, 2 * 387420489 /* 2 * 3^18 */, 1 << 30, 2147483646}) {
        std::int32_t f[cMaxFactorCount];
        const std::int32_t count = SplitIntoFactors(n, f);
        ASSERT_LT(count, cMaxFactorCount) << n;
        std::int64_t product = 1;
        for (std::int32_t i = 0; i < count; ++i) product *= f[i];
        EXPECT_EQ(product, n);
    }
    EXPECT_EQ(Factors(1162261467).size(), 19u);
}

TEST(BuildRadixTables, TablesOfTwelve)
{
    const TFactorTables t = BuildRadixTables(12);
    ASSERT_EQ(t.count, 2);
    EXPECT_EQ(t.actualRadix[1], 3);
    EXPECT_EQ(t.actualRadix[2], 4);
    EXPECT_EQ(t.sofarRadix[1], 1);
    EXPECT_EQ(t.sofarRadix[2], 3);
    EXPECT_EQ(t.remainRadix[0], 12);
    EXPECT_EQ(t.remainRadix[1], 4);
    EXPECT_EQ(t.remainRadix[2], 1);
}

TEST(BuildRadixTables, RefusesPrimeFactorsAbove1021)
{
    for (std::int32_t n : {1031, 2062, 1031 * 1021, 2147483647}) {
        try {
            BuildRadixTables(n);
            FAIL() << "accepted N = " << n;
        } catch (const EMathError& e) {
            EXPECT_STREQ(e.what(), "Prime factor for FFT length too large. Change value for cMaxPrimeFactor in FFTs unit");
        }
    }
    EXPECT_NO_THROW(BuildRadixTables(1021 * 1021));
}

std::vector<int> DigitReversedOrder(std::int32_t n)
{
    const TFactorTables t = BuildRadixTables(n);
    TComplexArray source(n), dest(n);
    for (std::int32_t i = 0; i < n; ++i) source[i].Re = i;
    DigitReverseCopy(n, t.actualRadix, t.remainRadix, source.data(), dest.data());
    std::vector<int> order;
    for (const auto& z : dest) order.push_back(static_cast<int>(z.Re));
    return order;
}

TEST(DigitReverseCopy, MixedRadixOrders)
{
    EXPECT_EQ(DigitReversedOrder(12), (std::vector<int>{0, 4, 8, 1, 5, 9, 2, 6, 10, 3, 7, 11}));
    EXPECT_EQ(DigitReversedOrder(20),
              (std::vector<int>{0, 10, 1, 11, 2, 12, 3, 13, 4, 14, 5, 15, 6, 16, 7, 17, 8, 18, 9, 19}));
    EXPECT_EQ(DigitReversedOrder(1), (std::vector<int>{0}));
    EXPECT_EQ(DigitReversedOrder(8), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
}

TEST(DigitReverseCopy, IsAPermutationForManyLengths)
{
    for (std::int32_t n : {2, 30, 48, 90, 96, 256, 1001, 2310}) {
        auto order = DigitReversedOrder(n);
        std::vector<bool> seen(n, false);
        for (int k : order) {
            ASSERT_FALSE(seen[k]) << "N = " << n;
            seen[k] = true;
        }
    }
}

}  // namespace
