#include "engine/NoFloatContraction.h"  // first: no fused multiply-add below

#include "engine/detail/RoundedTrig.h"

#include <array>
#include <vector>

namespace fftkep::fft_detail {

namespace {

using Quad = __float128;

// pi as the sum of three doubles, good to about 160 bits.
constexpr double kPi0 = 3.141592653589793116e+00;
constexpr double kPi1 = 1.224646799147353207e-16;
constexpr double kPi2 = -2.994769809718339666e-33;

Quad PiQuad()
{
    return (Quad(kPi0) + Quad(kPi1)) + Quad(kPi2);
}

constexpr int kTerms = 34;  // (pi/4)^34 / 34! is far below 2^-113

const std::array<Quad, kTerms + 1>& InverseFactorials()
{
    static const std::array<Quad, kTerms + 1> table = [] {
        std::array<Quad, kTerms + 1> t{};
        t[0] = 1;
        for (int k = 1; k <= kTerms; ++k) t[k] = t[k - 1] / Quad(k);
        return t;
    }();
    return table;
}

// Taylor series for |r| <= pi/4 + a little.
void CosSinSeries(Quad r, Quad& c, Quad& s)
{
    const auto& inv = InverseFactorials();
    const Quad r2 = r * r;
    Quad sinSum = 0;
    Quad cosSum = 0;
    // Horner from the smallest term up; odd terms for sine, even for cosine.
    for (int k = kTerms; k >= 0; --k) {
        const Quad sign = (k / 2) % 2 == 0 ? Quad(1) : Quad(-1);
        if (k % 2 == 1)
            sinSum = sinSum * r2 + sign * inv[k];
        else
            cosSum = cosSum * r2 + sign * inv[k];
    }
    s = sinSum * r;
    c = cosSum;
}

// Cosine and sine of 0 <= x <= 8 in binary128, to a few units of its last place.
void CosSinQuad(Quad x, Quad& cosX, Quad& sinX)
{
    // Reduce by multiples of pi/2 in three steps; each product of a double by
    // a small integer is exact in binary128, so the reduction loses nothing
    // even when x lies close to a multiple of pi/2.
    const int k = static_cast<int>(static_cast<double>(x / (PiQuad() / 2)) + 0.5);
    const Quad half = Quad(k) / 2;
    const Quad r = ((x - half * Quad(kPi0)) - half * Quad(kPi1)) - half * Quad(kPi2);
    Quad c;
    Quad s;
    CosSinSeries(r, c, s);
    switch (k % 4) {
    case 0: cosX = c; sinX = s; break;
    case 1: cosX = -s; sinX = c; break;
    case 2: cosX = -c; sinX = -s; break;
    default: cosX = s; sinX = -c; break;
    }
}

void CosSinOfTurn(std::int64_t m, std::int32_t n, Quad& c, Quad& s)
{
    CosSinQuad((Quad(2) * PiQuad() * Quad(m)) / Quad(n), c, s);
}

}  // namespace

double TwoPiOver(std::int32_t n)
{
    return static_cast<double>((Quad(2) * PiQuad()) / Quad(n));
}

void RoundedCosSin(double x, double& cosX, double& sinX)
{
    Quad c;
    Quad s;
    CosSinQuad(Quad(x), c, s);
    cosX = double(c);
    sinX = double(s);
}

void RoundedCosSinOfTurns(std::int32_t n, std::int32_t count, double* cosines, double* sines)
{
    // Angle m = a * block + b: a series for every block start and for every
    // step within a block, then one binary128 product per angle (an error of
    // a few units of binary128, far below the half unit of double that the
    // rounding decides on). About 2 * sqrt(count) series instead of count.
    std::int32_t block = 1;
    while (static_cast<std::int64_t>(block) * block < count) ++block;
    std::vector<Quad> stepCos(static_cast<std::size_t>(block)), stepSin(static_cast<std::size_t>(block));
    for (std::int32_t b = 0; b < block; ++b) CosSinOfTurn(b, n, stepCos[b], stepSin[b]);
    for (std::int32_t start = 0; start < count; start += block) {
        Quad c0;
        Quad s0;
        CosSinOfTurn(start, n, c0, s0);
        const std::int32_t end = count - start < block ? count : start + block;
        for (std::int32_t m = start; m < end; ++m) {
            const Quad c = stepCos[m - start];
            const Quad s = stepSin[m - start];
            cosines[m] = double(c0 * c - s0 * s);
            sines[m] = double(s0 * c + c0 * s);
        }
    }
}

}  // namespace fftkep::fft_detail
