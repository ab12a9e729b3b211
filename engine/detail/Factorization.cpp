/*
 * Turns a transform length into the ordered radices of its passes and the index tables those
 * passes step by. BuildRadixTables splits the length, refuses it if the leading factor is too
 * large, and only then derives the tables. SplitRealHalf offers another order for the same product
 * and leaves the size check to its caller. Nothing is kept between calls: results go into the
 * caller's array or the returned tables.
 */
#include "engine/NoFloatContraction.h"  // first: no fused multiply-add below

#include "engine/detail/Factorization.h"

#include <iterator>

#include "engine/FFTs.h"
#include "engine/detail/Radices.h"

namespace fftkep::fft_detail {

namespace {

// Rounds down. The 64-bit r matters near the top of the range, where 46341 squared exceeds 2^31 -
// 1.
std::int32_t IntegerSqrt(std::int32_t n)
{
    std::int64_t r = 0;
    while ((r + 1) * (r + 1) <= n) ++r;  // n < 2^31: at most 46341 steps, once per call
    return static_cast<std::int32_t>(r);
}

}  // namespace

std::int32_t SplitIntoFactors(std::int32_t n, std::int32_t factors[cMaxFactorCount])
{
    std::int32_t work[cMaxFactorCount];
    std::int32_t count = 0;
    // Length 1 still gets one factor, so factors[0] can be read for every length.
    if (n == 1) work[count++] = 1;

    for (int t = kDedicatedRadixCount - 1; t >= 0 && n > 1;) {
        const std::int32_t r = kDedicatedRadices[t];
        if (n % r == 0) {
            work[count++] = r;
            n /= r;
        } else {
            --t;
        }
    }

    // A trailing 2 and the last 8 before it become 4 and 4.
    if (count > 0 && work[count - 1] == 2) {
        // Since 8 * 2 = 4 * 4, the product stays the same: 8, 8, 2 becomes 8, 4, 4.
        for (std::int32_t i = count - 2; i >= 0; --i) {
            if (work[i] == 8) {
                work[i] = 4;
                work[count - 1] = 4;
                break;
            }
        }
    }

    if (n > 1) {
        const std::int32_t bound = IntegerSqrt(n);
        for (std::int32_t t = 2; t <= bound; ++t) {
            while (n % t == 0) {
                work[count++] = t;
                n /= t;
            }
        }
        // What is left has no divisor up to the bound and is prime: 77 has bound 8, yields 7, and
        // leaves 11.
        if (n > 1) work[count++] = n;
    }

    // Reversing puts the largest leftover prime first, where FactorsAccepted looks.
    for (std::int32_t i = 0; i < count; ++i) factors[i] = work[count - 1 - i];
    return count;
}

bool FactorsAccepted(const std::int32_t factors[cMaxFactorCount])
{
    return factors[0] <= cMaxPrimeFactor;
}

TFactorTables BuildRadixTables(std::int32_t N)
{
    std::int32_t factors[cMaxFactorCount];
    const std::int32_t count = SplitIntoFactors(N, factors);
    if (!FactorsAccepted(factors)) throw EMathError(sFFTPrimeFactorTooLarge);
    return RadixTablesOf(factors, count);
}

std::int32_t SplitRealHalf(std::int32_t m, std::int32_t factors[cMaxFactorCount])
{
    std::int32_t twos = 1;
    while (m % (2 * twos) == 0) twos *= 2;
    const std::int32_t odd = m / twos;
    // Measured here (docs/engine.md): up to a third faster for halves of 60
    // to 5000 points, slower from 10000 on.
    constexpr std::int32_t kReorderedUpTo = 5000;
    // An odd part of 1 must not be split separately, as it would add a pass of radix 1. For m =
    // 60, twos is 4 and odd is 15, so 15's radices come first.
    if (twos < 4 || odd == 1 || m > kReorderedUpTo) return SplitIntoFactors(m, factors);
    const std::int32_t count = SplitIntoFactors(odd, factors);
    return count + SplitIntoFactors(twos, factors + count);
}

TFactorTables RadixTablesOf(const std::int32_t* factors, std::int32_t count)
{
    TFactorTables t;
    t.count = count;
    std::int32_t N = 1;
    for (std::int32_t i = 0; i < count; ++i) N *= factors[i];
    for (std::int32_t i = 1; i <= t.count; ++i) t.actualRadix[i] = factors[i - 1];

    // Entry 0 is read by the digit reversal's first carry. Radices 4, 3 give N = 12, sofarRadix 1,
    // 4 and remainRadix 3, 1 from index 1 on.
    t.remainRadix[0] = N;
    t.sofarRadix[1] = 1;
    t.remainRadix[1] = N / t.actualRadix[1];
    for (std::int32_t i = 2; i <= t.count; ++i) {
        t.sofarRadix[i] = t.sofarRadix[i - 1] * t.actualRadix[i - 1];
        t.remainRadix[i] = t.remainRadix[i - 1] / t.actualRadix[i];
    }
    return t;
}

}  // namespace fftkep::fft_detail
