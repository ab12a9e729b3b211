// A user's program built against the installed libraries (find_package or
// pkg-config): the plan-cached and the plan-holding entries of the engine and
// the toolkit's 2-D transform and display conversion. Prints the digest of
// its results. It has an Exception and a ForwardFFT of its own in the global
// namespace, as another library might: the installed names must not meet them.
#include <cstdint>
#include <cstdio>
#include <exception>

#include "TransformDigest.h"
#include "engine/FFTs.h"
#include "toolkit/FFT_KEP.h"

class Exception {};
struct TComplex {
    float re, im;
};
void ForwardFFT(const TComplex*, TComplex*, int) { throw Exception(); }

int main()
{
    try {
        const std::uint64_t digest = transform_digest::TransformDigest(
            [](const fftkep::TComplex* x, fftkep::TComplex* y, std::int32_t n) { fftkep::ForwardFFT(x, y, n); },
            [](const fftkep::TComplex* x, fftkep::TComplex* y, std::int32_t n) {
                const fftkep::TFFTPlan plan(n);
                plan.Inverse(x, y);
            },
            [](std::int8_t direction, std::int32_t n, fftkep::TComplex2DArray& m) { fftkep::FFT2D(direction, n, m); });
        std::printf("digest %016llx\n", static_cast<unsigned long long>(digest));
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}
