/*
 * Pins down how a transform length becomes a chain of passes, and which lengths are taken at all.
 * The tests follow the planning work: a length is split into radices, the radices become per-pass
 * tables, the tables steer the reordering copy, and a radix is dispatched to its butterfly. The
 * last group holds the length queries against plans that are really constructed, so that the two
 * cannot drift apart.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <utility>
#include <vector>

#include "engine/FFTs.h"
#include "engine/LiteralReference.h"
#include "engine/detail/Butterflies.h"
#include "engine/detail/Factorization.h"
#include "engine/detail/Radices.h"

using namespace fftkep;

namespace {

using fft_detail::BuildRadixTables;
using fft_detail::cMaxFactorCount;
using fft_detail::SplitIntoFactors;
using fft_detail::TFactorTables;

// SplitIntoFactors fills the caller's buffer and returns how many entries it wrote; just those are
// copied out, since the rest of f stays uninitialised.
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
    // The order matters as much as the factors, because the tables and the reordering copy are
    // built from it. In 2310 the larger primes come first and 2 and 5 are merged into one last
    // pass: 11, 7, 3, 10.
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
        // The tables number their passes from 1, so the count has to stay strictly below the array
        // size for index count to exist as well.
        ASSERT_LT(count, cMaxFactorCount) << n;
        // Held in 64 bits, so a wrong factor list shows up as a wrong product instead of
        // overflowing 32 bits.
        std::int64_t product = 1;
        for (std::int32_t i = 0; i < count; ++i) product *= f[i];
        EXPECT_EQ(product, n);
    }
    // Threes are not merged into nines, so 3^19 takes nineteen passes of radix 3.
    EXPECT_EQ(Factors(1162261467).size(), 19u);
}

TEST(BuildRadixTables, TablesOfTwelve)
{
    // For 12 = 3 * 4, sofarRadix is the product of the radices before a pass (1, then 3) and
    // remainRadix what is left after it (12 / 3 = 4, then 4 / 4 = 1), with the whole length at
    // index 0. In both passes sofar * actual * remain gives 12.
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
    // The limit applies to each prime factor, not to the length: 1021 * 1021 = 1042441 passes.
    EXPECT_NO_THROW(BuildRadixTables(1021 * 1021));
}

// Stores each index as the real part of its own element, so after the copy the real parts tell
// which source element landed at each position.
std::vector<int> DigitReversedOrder(std::int32_t n)
{
    const TFactorTables t = BuildRadixTables(n);
    TComplexArray source(n), dest(n);
    for (std::int32_t i = 0; i < n; ++i) source[i].Re = i;
    DigitReverseCopy(n, t, source.data(), dest.data());
    std::vector<int> order;
    for (const auto& z : dest) order.push_back(static_cast<int>(z.Re));
    return order;
}

TEST(DigitReverseCopy, MixedRadixOrders)
{
    // With passes 3 and 4, position 3a + b receives element a + 4b: the three inputs of one
    // radix-3 butterfly, 12 / 3 = 4 apart in the source, become neighbours.
    EXPECT_EQ(DigitReversedOrder(12), (std::vector<int>{0, 4, 8, 1, 5, 9, 2, 6, 10, 3, 7, 11}));
    EXPECT_EQ(DigitReversedOrder(20),
              (std::vector<int>{0, 10, 1, 11, 2, 12, 3, 13, 4, 14, 5, 15, 6, 16, 7, 17, 8, 18, 9, 19}));
    // A length done in a single pass, such as 1 or 8, keeps its natural order.
    EXPECT_EQ(DigitReversedOrder(1), (std::vector<int>{0}));
    EXPECT_EQ(DigitReversedOrder(8), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
}

TEST(DigitReverseCopy, IsAPermutationForManyLengths)
{
    for (std::int32_t n : {2, 30, 48, 90, 96, 256, 1001, 2310}) {
        auto order = DigitReversedOrder(n);
        // The order has n entries, so if no index repeats, none is missing either.
        std::vector<bool> seen(n, false);
        for (int k : order) {
            ASSERT_FALSE(seen[k]) << "N = " << n;
            seen[k] = true;
        }
    }
}

TEST(RadixRegistry, DispatchesEveryDedicatedRadixToItselfAndTheRestToTheOddButterfly)
{
    for (int radix = 1; radix <= cMaxPrimeFactor; ++radix) {
        // Starts at -1 because 0 is a real answer, the odd butterfly; a callback that is not run
        // would leave -1 and fail the comparison.
        int dispatched = -1;
        fft_detail::WithRadix(radix, [&]<int R>() { dispatched = R; });
        const bool dedicated = fft_detail::IsDedicatedRadix(radix);
        EXPECT_EQ(dispatched, dedicated ? radix : 0) << radix;
        // A dedicated radix is a whole transform of one pass.
        if (dedicated) {
            EXPECT_EQ(Factors(radix), std::vector<std::int32_t>{radix});
        }
    }
    int count = 0;
    for (int radix = 1; radix <= cMaxPrimeFactor; ++radix) count += fft_detail::IsDedicatedRadix(radix);
    // Adding or removing a dedicated radix means changing this count too.
    EXPECT_EQ(count, 6);
}

// Whether a plan can be made, for every length from -2 to 5000.
std::vector<bool> PlannableLengths(std::int32_t last)
{
    std::vector<bool> plannable;
    for (std::int32_t n = -2; n <= last; ++n) {
        bool made = false;
        try {
            // The constructor throws EMathError for a prime factor above the limit and
            // std::invalid_argument below length 1; both count as not plannable, while another
            // exception would escape and fail the test.
            TFFTPlan plan(n);
            made = plan.Length() == n;
        } catch (const EMathError&) {
        } catch (const std::invalid_argument&) {
        }
        plannable.push_back(made);
    }
    return plannable;
}

TEST(LengthQueries, AgreeWithThePlanForEveryLengthUpTo5000)
{
    constexpr std::int32_t kLast = 5000;
    const std::vector<bool> plannable = PlannableLengths(kLast);
    // The list starts at length -2, so length n sits at index n + 2.
    auto accepted = [&](std::int32_t n) { return bool(plannable[static_cast<std::size_t>(n + 2)]); };
    std::int32_t largest = 0;
    for (std::int32_t n = -2; n <= kLast; ++n) {
        EXPECT_EQ(FFTLengthAccepted(n), accepted(n)) << n;
        // Running maximum of the accepted lengths, which is the expected answer of the query; it
        // stays 0 until length 1 is reached.
        if (accepted(n)) largest = n;
        EXPECT_EQ(LargestAcceptedFFTLength(n), largest) << n;
    }
}

TEST(LengthQueries, StepDownPastLargePrimeFactors)
{
    const std::pair<std::int32_t, std::int32_t> cases[] = {
        {1, 1},       {2, 2},       {256, 256},  {1021, 1021},  // 1021 is the largest prime allowed
        {1031, 1030},                                            // 1031 is prime; 1030 = 2 * 5 * 103
        {1033, 1032},                                            // 1033 is prime
        {2062, 2061},                                            // 2 * 1031; 2061 = 3 * 3 * 229
        {2042, 2042},                                            // 2 * 1021
        {4096, 4096}, {1031 * 3, 1031 * 3 - 1},                  // 3092 = 2 * 2 * 773
        {0, 0},       {-7, 0},      {2147483647, 2147483646},    // 2^31 - 1 is prime; below it 2 * 3^2 * 7 * 11 * 31 * 151 * 331
    };
    for (const auto& [n, expected] : cases) EXPECT_EQ(LargestAcceptedFFTLength(n), expected) << n;
    for (std::int32_t n : {1031, 2062, 1033 * 2, 1031 * 1031, 0, -1, 2147483647}) EXPECT_FALSE(FFTLengthAccepted(n)) << n;
    for (std::int32_t n : {1, 1021 * 1021, 1020, 1021 * 4, 1 << 30}) EXPECT_TRUE(FFTLengthAccepted(n)) << n;
}

TEST(TFFTPlan, RefusesLengthsBelowOneWithoutCrashing)
{
    // The smallest 32-bit value is written as a subtraction because 2147483648 does not fit an
    // int, and a wider literal would give the list mixed types.
    for (std::int32_t n : {0, -1, -2147483647 - 1}) {
        EXPECT_THROW(TFFTPlan{n}, std::invalid_argument) << n;
        EXPECT_THROW(CachedFFTPlan(n), std::invalid_argument) << n;
    }
}

}  // namespace
