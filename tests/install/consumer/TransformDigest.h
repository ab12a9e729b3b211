// The inputs and the digest of the installed-package test: the consumer runs
// them through the installed libraries, and an in-tree program through the
// pass-by-pass algorithm; the two digests must be equal. C++14, so that a
// compiler's default standard builds the consumer.
#pragma once

#include <cstdint>

#include "engine/Complex.h"
#include "toolkit/FFT_KEP.h"

namespace transform_digest {

using fftkep::cForward;
using fftkep::cInverse;
using fftkep::ComplexToBytes2D;
using fftkep::okModule;
using fftkep::Reorder2D;
using fftkep::TByte2DArray;
using fftkep::TByteDynArray;
using fftkep::TComplex;
using fftkep::TComplex2DArray;
using fftkep::TComplexArray;

// Each dedicated radix, mixed lengths, odd primes up to the largest, a length
// with lane passes and one that the engine splits between threads.
constexpr std::int32_t kLengths[] = {1,   2,    3,    4,    5,        7,    8,       10,   12,
                                     60,  121,  1000, 1021, 2 * 1021, 4096, 1 << 15, 59049};
// Square matrices; each is shown as the demo shows a spectrum, too.
constexpr std::int32_t kMatrixSizes[] = {7, 60, 256};

// Values k / 2^23 from an integer generator: the same doubles everywhere.
inline TComplexArray Signal(std::int32_t n, std::uint32_t seed)
{
    TComplexArray a(static_cast<std::size_t>(n));
    std::uint32_t state = seed;
    auto next = [&state] {
        state = state * 1664525u + 1013904223u;
        return static_cast<double>(static_cast<std::int32_t>(state >> 8) - (1 << 23)) / (1 << 23);
    };
    for (TComplex& v : a) {
        v.Re = next();
        v.Im = next();
    }
    return a;
}

// FNV-1a over bytes.
class Digest {
public:
    void Add(const void* data, std::size_t size)
    {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) {
            hash_ ^= bytes[i];
            hash_ *= 0x100000001b3ull;
        }
    }
    void Add(const TComplexArray& a) { Add(a.data(), a.size() * sizeof(TComplex)); }
    std::uint64_t Value() const { return hash_; }

private:
    std::uint64_t hash_ = 0xcbf29ce484222325ull;
};

// forward(X, Y, n) and inverse(X, Y, n) transform n points of X into Y;
// fft2d(direction, n, M) transforms the n x n matrix M in place.
template <class Forward, class Inverse, class Transform2D>
std::uint64_t TransformDigest(Forward forward, Inverse inverse, Transform2D fft2d)
{
    Digest digest;
    for (std::int32_t n : kLengths) {
        const TComplexArray x = Signal(n, static_cast<std::uint32_t>(n) * 31u + 7u);
        TComplexArray y(x.size());
        forward(x.data(), y.data(), n);
        digest.Add(y);
        inverse(x.data(), y.data(), n);
        digest.Add(y);
    }
    for (std::int32_t n : kMatrixSizes) {
        TComplex2DArray m(static_cast<std::size_t>(n));
        for (std::int32_t i = 0; i < n; ++i) m[i] = Signal(n, 1000u + static_cast<std::uint32_t>(n * 7 + i));
        fft2d(cForward, n, m);
        for (const TComplexArray& row : m) digest.Add(row);
        // Re-centred, its modulus as display bytes.
        TComplex2DArray shown = m;
        Reorder2D(shown);
        TByte2DArray bytes;
        ComplexToBytes2D(shown, bytes, okModule);
        for (const TByteDynArray& row : bytes) digest.Add(row.data(), row.size());
        fft2d(cInverse, n, m);
        for (const TComplexArray& row : m) digest.Add(row);
    }
    return digest.Value();
}

}  // namespace transform_digest
