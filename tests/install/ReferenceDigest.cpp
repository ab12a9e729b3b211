// The digest that the installed-package consumer must print: the same inputs
// through the pass-by-pass algorithm, and the toolkit of this build for the
// display bytes.
#include <cstdint>
#include <cstdio>

#include "consumer/TransformDigest.h"
#include "engine/LiteralReference.h"

using namespace fftkep;

int main()
{
    const std::uint64_t digest = transform_digest::TransformDigest(
        LiteralForwardFFT, LiteralInverseFFT,
        [](std::int8_t direction, std::int32_t n, TComplex2DArray& m) { LiteralFFT2D(direction, n, m); });
    std::printf("digest %016llx\n", static_cast<unsigned long long>(digest));
    return 0;
}
