// The roots of unity and twiddle factors of the passes, each computed once
// from a correctly rounded cosine and sine and then by chained complex
// products, as the pass-by-pass algorithm defines them.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/Complex.h"

namespace fftkep::fft_detail {

// rootTable[m] = exp(-2*pi*i*m/radix), m = 0..radix-1 (entries 0 and 1
// always): the root r, then rootTable[m + 1] = r * rootTable[m].
void PrepareRootTable(std::int32_t radix, TComplex* rootTable);

// The twiddle lists of one pass (sofar * radix points per group), data
// number by data number: list[k] = w^k with w = exp(-2*pi*i*d/(sofar*radix)),
// where w is the step's product with that of the data number before and
// list[k] = w * list[k - 1].
class TTwiddleChain {
public:
    TTwiddleChain(std::int32_t sofar, std::int32_t radix);

    // Writes list[0..radix-1] of the next data number: 0 first, then 1, 2 ...
    // (list has room for two entries at least).
    void Next(TComplex* list);

private:
    std::int32_t radix_;
    TComplex step_;
    TComplex current_;
};

// The n-th roots of unity exp(-2*pi*i*m/n) of the accurate flavour, each
// the double nearest to its exact value. Computed for an eighth of the circle
// (a quarter when 8 does not divide n, a half when 4 does not) and the rest
// by the circle's symmetries, which are exact for nearest doubles.
class TRootsOfUnity {
public:
    explicit TRootsOfUnity(std::int32_t n);

    // exp(-2*pi*i*m/n) for 0 <= m < n.
    TComplex Root(std::int64_t m) const;

private:
    // cos and sin of 2*pi*m/n for 0 <= m <= the eighth (quarter, half).
    void CosSin(std::int64_t m, double& c, double& s) const;

    std::int32_t n_;
    std::vector<double> cos_;
    std::vector<double> sin_;
};

}  // namespace fftkep::fft_detail
