// What a plan holds: the tables of every pass, the digit-reversal
// permutation and the split into lane runs, laid out for the executors.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/Complex.h"
#include "engine/FFTPlan.h"
#include "engine/detail/Factorization.h"
#include "engine/detail/PlanExecutor.h"

namespace fftkep::fft_detail {

struct TPlanPass {
    std::int32_t radix = 0;
    std::int32_t sofar = 0;   // product of the earlier radices
    std::int32_t remain = 0;  // product of the later radices
    // Twiddle lists of every data number, laid out by TwiddleIndex.
    std::vector<double> twiddles;
    // Roots of unity for the generic odd butterfly (empty for dedicated radices).
    std::vector<TComplex> roots;
};

struct TPlanTables {
    // Raises EMathError for a refused length; n >= 1.
    TPlanTables(std::int32_t n, TTwiddles twiddles);
    // For radices of another order than the factorizer's (t's product n).
    TPlanTables(std::int32_t n, TTwiddles twiddles, const TFactorTables& t);
    TPlanTables(const TPlanTables&) = delete;  // views point into passes
    TPlanTables& operator=(const TPlanTables&) = delete;

    // Bytes of the tables, beside the object itself.
    std::size_t Bytes() const;
    PlanView View(int threads) const
    {
        return {n,
                static_cast<int>(views.size()),
                views.data(),
                permutation.data(),
                inversePermutation.data(),
                runByStart.data(),
                lanePasses,
                threads};
    }
    // Every pass a lane pass: the rows and columns of a 2-D transform.
    PlanView View2D(int threads) const
    {
        const int count = static_cast<int>(views.size());
        return {n, count, views.data(), permutation.data(), inversePermutation.data(), nullptr, count, threads};
    }

    std::int32_t n;
    std::vector<TPlanPass> passes;
    std::vector<std::int32_t> permutation;  // output j of the reordering reads input permutation[j]
    std::vector<std::int32_t> inversePermutation;  // input k goes to output inversePermutation[k]
    std::vector<std::int32_t> runByStart;   // lane run q reads from X[permutation[q * run] + ...]
    int lanePasses = 0;                     // passes [0, lanePasses) run on several runs at once
    std::vector<PassView> views;
};

}  // namespace fftkep::fft_detail
