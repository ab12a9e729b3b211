// The butterfly for every odd radix without one of its own: a direct DFT that
// pairs point j with point n - j, so both outputs share four real products.
#include "engine/detail/NoFloatContraction.h"  // first: no fused multiply-add below

#include "engine/FFTs.h"

void ButterflyOdd(std::int32_t radix, TComplex* x, const TComplex* rootTable)
{
    const std::int32_t n = radix;
    const std::int32_t h = (n + 1) / 2 - 1;
    TComplex realPairs[cMaxPrimeFactor / 2 + 1];
    TComplex imagPairs[cMaxPrimeFactor / 2 + 1];

    for (std::int32_t j = 1; j <= h; ++j) {
        realPairs[j] = MakeComplex(x[j].Re + x[n - j].Re, x[j].Im - x[n - j].Im);
        imagPairs[j] = MakeComplex(x[j].Re - x[n - j].Re, x[j].Im + x[n - j].Im);
    }

    for (std::int32_t j = 1; j <= h; ++j) {
        x[j] = x[0];
        x[n - j] = x[0];
        std::int32_t m = j;
        for (std::int32_t k = 1; k <= h; ++k) {
            const double t1 = rootTable[m].Re * realPairs[k].Re;
            const double t2 = rootTable[m].Im * realPairs[k].Im;
            const double t3 = rootTable[m].Re * imagPairs[k].Im;
            const double t4 = rootTable[m].Im * imagPairs[k].Re;
            x[n - j].Re = (x[n - j].Re + t1) + t2;
            x[n - j].Im = (x[n - j].Im + t3) - t4;
            x[j].Re = (x[j].Re + t1) - t2;
            x[j].Im = (x[j].Im + t3) + t4;
            m += j;
            if (m >= n) m -= n;
        }
    }

    for (std::int32_t k = 1; k <= h; ++k) {
        x[0].Re = x[0].Re + realPairs[k].Re;
        x[0].Im = x[0].Im + imagPairs[k].Im;
    }
}
