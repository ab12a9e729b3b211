#include "engine/detail/NoFloatContraction.h"  // first: no fused multiply-add below

#include "engine/detail/RoundedTrig.h"

#include <array>

namespace fft_detail {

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

}  // namespace

double TwoPiOver(std::int32_t n)
{
    return static_cast<double>((Quad(2) * PiQuad()) / Quad(n));
}

void RoundedCosSin(double x, double& cosX, double& sinX)
{
    // Reduce by multiples of pi/2 in three steps; each product of a double by
    // a small integer is exact in binary128, so the reduction loses nothing
    // even when x lies close to a multiple of pi/2.
    const Quad xq = x;
    const int k = static_cast<int>(static_cast<double>(xq / (PiQuad() / 2)) + 0.5);
    const Quad half = Quad(k) / 2;
    const Quad r = ((xq - half * Quad(kPi0)) - half * Quad(kPi1)) - half * Quad(kPi2);
    Quad c;
    Quad s;
    CosSinSeries(r, c, s);
    switch (k % 4) {
    case 0: cosX = double(c); sinX = double(s); break;
    case 1: cosX = double(-s); sinX = double(c); break;
    case 2: cosX = double(-c); sinX = double(-s); break;
    default: cosX = double(s); sinX = double(-c); break;
    }
}

}  // namespace fft_detail
