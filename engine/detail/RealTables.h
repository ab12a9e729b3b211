// What a plan adds for its real transforms, made by the first of them.
#pragma once

#include <memory>
#include <vector>

#include "engine/Complex.h"
#include "engine/FFTPlan.h"

namespace fftkep::fft_detail {

struct TRealTables {
    // Even lengths: the plan of N/2 points and w^k = exp(-2*pi*i*k/N) =
    // wr[k] + i wi[k], k = 0 .. N/2, each the double nearest to its exact value.
    std::unique_ptr<const TFFTPlan> half;
    std::vector<double> wr, wi;
    // N = R * R (64 or 256), transformed in registers: w^(n2 k1) for
    // k1 = 1 .. R-1, R real parts (n2 = 0 .. R-1) then R imaginary parts each.
    std::vector<double> squareTwiddles;
};

}  // namespace fftkep::fft_detail
