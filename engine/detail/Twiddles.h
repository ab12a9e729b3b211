// The roots of unity and twiddle factors of the passes, each computed once
// from a correctly rounded cosine and sine and then by chained complex
// products, as the pass-by-pass algorithm defines them.
#pragma once

#include <cstdint>

#include "engine/Complex.h"

namespace fft_detail {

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

}  // namespace fft_detail
