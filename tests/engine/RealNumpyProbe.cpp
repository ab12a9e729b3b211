// Writes the real transforms' results for a table of lengths, for
// real_transforms_match_numpy.py to hold against NumPy's rfft and irfft:
// for each length N, little-endian, N as int64, the N input values, the
// N/2 + 1 outputs of RealForwardFFT (real and imaginary parts), then the N
// values of RealInverseFFT of those outputs with the imaginary parts of
// bin 0 and (even N) bin N/2 set to values the inverse must ignore.
#include <cstdint>
#include <cstdio>
#include <stdexcept>
#include <vector>

#include "engine/FFTs.h"
#include "engine/ReferenceDft.h"

using namespace fftkep;

namespace {

// Odd and even, primes up to the largest factor, mixed radices, powers of two and 2^20.
const std::int32_t kLengths[] = {1,   2,   3,    5,    7,    8,    12,   15,   17,       97,    100,    210,
                                 256, 480, 1000, 1009, 1021, 1024, 2310, 3000, 3 * 1021, 65536, 1 << 20};

void Write(std::FILE* out, const void* data, std::size_t bytes)
{
    if (std::fwrite(data, 1, bytes, out) != bytes) throw std::runtime_error("cannot write the results");
}

}  // namespace

int main(int argc, char* argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT\n", argv[0]);
        return 2;
    }
    std::FILE* out = std::fopen(argv[1], "wb");
    if (!out) {
        std::perror(argv[1]);
        return 1;
    }
    try {
        for (const std::int32_t n : kLengths) {
            const TComplexArray random = RandomPoints(n, 31u * static_cast<std::uint64_t>(n) + 7);
            std::vector<double> x(static_cast<std::size_t>(n));
            for (std::int32_t j = 0; j < n; ++j) x[j] = random[j].Re;
            std::vector<TComplex> y(static_cast<std::size_t>(n / 2 + 1));
            RealForwardFFT(x.data(), y.data(), n);
            std::vector<TComplex> changed = y;
            changed[0].Im = 0.7;
            if (n % 2 == 0) changed[n / 2].Im = -0.3;
            std::vector<double> back(static_cast<std::size_t>(n));
            RealInverseFFT(changed.data(), back.data(), n);
            const std::int64_t length = n;
            Write(out, &length, sizeof length);
            Write(out, x.data(), x.size() * sizeof(double));
            Write(out, y.data(), y.size() * sizeof(TComplex));
            Write(out, back.data(), back.size() * sizeof(double));
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        std::fclose(out);
        return 1;
    }
    return std::fclose(out) == 0 ? 0 : 1;
}
