// A program that is compiled the way a user adds the engine to their own
// build: every source on one compiler command line, with whatever flags they
// use. It checks the fast engine against the pass-by-pass algorithm bit for
// bit on every vector path the processor has, and prints a digest of the
// reference results, so that builds with different compilers and flags can
// be compared with each other.
// Exits with 0 when every result matched, 1 otherwise.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/FFTPlan.h"
#include "engine/FFTs.h"
#include "engine/LiteralReference.h"
#include "engine/ReferenceDft.h"
#include "toolkit/FFT_KEP.h"

using namespace fftkep;

namespace {

// Powers of each dedicated radix, mixed lengths, odd primes up to the
// largest, lengths with lane passes, an odd radix across data numbers after
// them (59 after 89) and the threaded sizes.
constexpr std::int32_t kLengths[] = {1,     2,    3,    4,    5,    7,    8,     9,     10,    11,   16,
                                     25,    27,   60,   64,   121,  125,  243,   360,   1000,  1021, 1024,
                                     2 * 1021, 3 * 1021, 4 * 1021, 8 * 1021, 3 * 5 * 7 * 11, 4096,
                                     89 * 59 * 7, 1 << 15, 59049, 1 << 16};
constexpr std::int32_t kMatrixSizes[] = {1, 7, 16, 60, 121, 256};

struct PathName {
    TVectorPath path;
    const char* name;
};
constexpr PathName kPaths[] = {
    {TVectorPath::Portable, "portable"}, {TVectorPath::Avx2, "AVX2"}, {TVectorPath::Avx512, "AVX-512"}};

// FNV-1a over the bytes of every reference result.
class Digest {
public:
    void Add(const TComplexArray& a)
    {
        const auto* bytes = reinterpret_cast<const unsigned char*>(a.data());
        for (std::size_t i = 0; i < a.size() * sizeof(TComplex); ++i) {
            hash_ ^= bytes[i];
            hash_ *= 0x100000001b3ull;
        }
    }
    std::uint64_t Value() const { return hash_; }

private:
    std::uint64_t hash_ = 0xcbf29ce484222325ull;
};

int failures = 0;

void Report(bool same, const char* what, std::int32_t n, const char* path, int threads)
{
    if (same) return;
    ++failures;
    std::printf("differs from the literal algorithm: %s N = %d, %s path, %d thread(s)\n", what, n, path, threads);
}

void CheckLength(std::int32_t n, Digest& digest)
{
    const TComplexArray x = RandomPoints(n, static_cast<std::uint64_t>(n) * 31 + 7);
    TComplexArray forward(n), inverse(n);
    LiteralForwardFFT(x.data(), forward.data(), n);
    LiteralInverseFFT(x.data(), inverse.data(), n);
    digest.Add(forward);
    digest.Add(inverse);
    for (const PathName& p : kPaths) {
        if (!SetFFTVectorPath(p.path)) continue;
        for (int threads : {1, 2}) {
            SetFFTThreadCount(threads);
            TComplexArray y(n);
            ForwardFFT(x.data(), y.data(), n);
            Report(BitwiseEqual(y, forward), "ForwardFFT", n, p.name, threads);
            InverseFFT(x.data(), y.data(), n);
            Report(BitwiseEqual(y, inverse), "InverseFFT", n, p.name, threads);
        }
    }
}

void CheckMatrix(std::int32_t n, Digest& digest)
{
    TComplex2DArray original(n);
    for (std::int32_t i = 0; i < n; ++i) original[i] = RandomPoints(n, 1000 + n * 7 + i);
    for (std::int8_t direction : {cForward, cInverse}) {
        TComplex2DArray reference = original;
        LiteralFFT2D(direction, n, reference);
        for (const auto& row : reference) digest.Add(row);
        for (const PathName& p : kPaths) {
            if (!SetFFTVectorPath(p.path)) continue;
            TComplex2DArray m = original;
            FFT2D(direction, n, m);
            bool same = true;
            for (std::int32_t i = 0; i < n; ++i) same = same && BitwiseEqual(m[i], reference[i]);
            Report(same, direction > 0 ? "forward FFT2D" : "inverse FFT2D", n, p.name, FFTThreadCount());
        }
    }
}

// The real transforms are not the literal algorithm: their own bits, which
// must be the same on every path and thread count here, and with every
// compiler and flags (the digest).
void CheckReal(Digest& digest)
{
    for (std::int32_t n : {1, 6, 7, 64, 256, 1000, 1021, 4096, 1 << 16}) {
        const TComplexArray c = RandomPoints(n, static_cast<std::uint64_t>(n) * 13 + 5);
        std::vector<double> x(static_cast<std::size_t>(n));
        for (std::int32_t j = 0; j < n; ++j) x[j] = c[j].Re;
        TComplexArray first(static_cast<std::size_t>(n / 2 + 1));
        bool haveFirst = false;
        for (const PathName& p : kPaths) {
            if (!SetFFTVectorPath(p.path)) continue;
            for (int threads : {1, 2}) {
                SetFFTThreadCount(threads);
                TComplexArray y(first.size());
                RealForwardFFT(x.data(), y.data(), n);
                if (!haveFirst) {
                    first = y;
                    haveFirst = true;
                    digest.Add(y);
                    std::vector<double> back(x.size());
                    RealInverseFFT(y.data(), back.data(), n);
                    TComplexArray asComplex;
                    for (double v : back) asComplex.push_back({v, 0.0});
                    digest.Add(asComplex);
                }
                if (!BitwiseEqual(y, first)) {
                    ++failures;
                    std::printf("real transform differs between paths: N = %d, %s path, %d thread(s)\n", n, p.name,
                                threads);
                }
            }
        }
    }
    for (std::int32_t n : {7, 60, 513}) {
        const TComplexArray c = RandomPoints(n * n, static_cast<std::uint64_t>(n) * 17 + 3);
        std::vector<double> x(c.size());
        for (std::size_t j = 0; j < c.size(); ++j) x[j] = c[j].Re;
        TComplexArray y(static_cast<std::size_t>(n) * (n / 2 + 1));
        CachedFFTPlan(n)->RealForward2D(x.data(), y.data());
        digest.Add(y);
    }
}

}  // namespace

int main()
{
    Digest digest;
    for (std::int32_t n : kLengths) CheckLength(n, digest);
    SetFFTThreadCount(2);
    for (std::int32_t n : kMatrixSizes) CheckMatrix(n, digest);
    std::printf("reference digest %016llx\n", static_cast<unsigned long long>(digest.Value()));
    Digest real;
    CheckReal(real);
    std::printf("real digest %016llx\n", static_cast<unsigned long long>(real.Value()));
    std::printf("%d result(s) differed\n", failures);
    return failures == 0 ? 0 : 1;
}
