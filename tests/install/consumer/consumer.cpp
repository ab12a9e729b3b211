// A user's program built against the installed libraries (find_package or
// pkg-config): the plan-cached and the plan-holding entries of the engine and
// the toolkit's 2-D transform and display conversion. Prints the digest of
// its results.
#include <cstdint>
#include <cstdio>
#include <exception>

#include "TransformDigest.h"
#include "engine/FFTs.h"
#include "toolkit/FFT_KEP.h"

int main()
{
    try {
        const std::uint64_t digest = transform_digest::TransformDigest(
            [](const TComplex* x, TComplex* y, std::int32_t n) { ForwardFFT(x, y, n); },
            [](const TComplex* x, TComplex* y, std::int32_t n) {
                const TFFTPlan plan(n);
                plan.Inverse(x, y);
            },
            [](std::int8_t direction, std::int32_t n, TComplex2DArray& m) { FFT2D(direction, n, m); });
        std::printf("digest %016llx\n", static_cast<unsigned long long>(digest));
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}
