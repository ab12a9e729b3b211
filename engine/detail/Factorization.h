// The split of a length into the radices of its passes, the per-pass tables,
// and the mixed-radix digit reversal that orders the input for the passes.
#pragma once

#include <cstdint>

namespace fftkep::fft_detail {

// Capacity of the factor tables and of the digit counters.
constexpr std::int32_t cMaxFactorCount = 20;

// Factor tables of one transform; index 1..count is used, as in the passes.
struct TFactorTables {
    std::int32_t count = 0;
    std::int32_t actualRadix[cMaxFactorCount + 1] = {};
    std::int32_t sofarRadix[cMaxFactorCount + 1] = {};
    std::int32_t remainRadix[cMaxFactorCount + 1] = {};
};

// Splits n >= 1 into the radices of the passes, in pass order: the dedicated
// radices of Radices.h as found from the largest, then the other prime
// factors; the first is the largest prime factor whenever one of 7 or more
// exists. Writes them to factors[0..count-1] and returns count (at most
// cMaxFactorCount - 1 for any 32-bit n).
std::int32_t SplitIntoFactors(std::int32_t n, std::int32_t factors[cMaxFactorCount]);

// Whether the factors SplitIntoFactors gave belong to an accepted length:
// the first one, the largest prime factor if any exceeds 10, is at most
// cMaxPrimeFactor.
bool FactorsAccepted(const std::int32_t factors[cMaxFactorCount]);

// Factorizes N >= 1 and fills the per-pass tables; raises EMathError
// (sFFTPrimeFactorTooLarge) for a length that FactorsAccepted refuses.
TFactorTables BuildRadixTables(std::int32_t N);
// The per-pass tables of the given radices, in pass order (factors[0] first;
// 1 <= count < cMaxFactorCount, each a radix the passes have butterflies for).
TFactorTables RadixTablesOf(const std::int32_t* factors, std::int32_t count);

// The radices of the half-length plan of a real transform, whose order is
// free (its bits are its own): for a power of two 4 or more times an odd
// number above 1, the odd number's radices first and the power of two's
// last, which runs faster here up to 5000 points; otherwise, and for
// longer halves, SplitIntoFactors'.
std::int32_t SplitRealHalf(std::int32_t m, std::int32_t factors[cMaxFactorCount]);

// Calls visit(j, k(j)) for j = 0..N-1 in order, k(j) being the input index
// that output j of the digit reversal takes: digit counters, no division.
template <class Visit>
void ForEachDigitReversed(std::int32_t N, const TFactorTables& t, Visit&& visit)
{
    std::int32_t digit[cMaxFactorCount + 2] = {};
    std::int32_t k = 0;
    for (std::int32_t j = 0; j < N - 1; ++j) {
        visit(j, k);
        k += t.remainRadix[1];
        ++digit[1];
        std::int32_t i = 1;
        while (digit[i] >= t.actualRadix[i]) {
            digit[i] = 0;
            k = k - t.remainRadix[i - 1] + t.remainRadix[i + 1];
            ++i;
            ++digit[i];
        }
    }
    visit(N - 1, N - 1);
}

}  // namespace fftkep::fft_detail
