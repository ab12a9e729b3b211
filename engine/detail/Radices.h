// The radices with butterflies of their own: the one list that the
// factorizer, the plan, the executors and the literal reference go by. The
// dispatch from a radix to code specialised for it, WithRadix, is in
// Butterflies.inc beside the butterflies, so that each instruction set
// compiles its own copy.
#pragma once

namespace fftkep::fft_detail {

// The factorizer tries them from the last to the first; every other radix
// (1 and the odd primes) goes to the generic odd butterfly.
inline constexpr int kDedicatedRadices[] = {2, 3, 4, 5, 8, 10};
inline constexpr int kDedicatedRadixCount = sizeof kDedicatedRadices / sizeof kDedicatedRadices[0];

constexpr bool IsDedicatedRadix(int radix)
{
    for (int r : kDedicatedRadices)
        if (r == radix) return true;
    return false;
}

}  // namespace fftkep::fft_detail
