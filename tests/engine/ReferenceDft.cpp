/*
 * Supplies the slow, simple side of the tests' comparisons: a direct DFT, seeded inputs and two
 * ways to compare results. The DFT sums in long double and rounds to double once per output
 * component. One comparison measures the largest error against the largest value, the other
 * demands identical bytes.
 */
#include "engine/ReferenceDft.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

using namespace fftkep;

TComplexArray ReferenceDft(const TComplexArray& x, int sign)
{
    const std::size_t n = x.size();
    const long double pi = 3.141592653589793238462643383279502884L;
    std::vector<long double> c(n), s(n);
    for (std::size_t m = 0; m < n; ++m) {
        const long double a = 2 * pi * static_cast<long double>(m) / static_cast<long double>(n);
        c[m] = std::cos(a);
        s[m] = std::sin(a);
    }
    TComplexArray y(n);
    for (std::size_t k = 0; k < n; ++k) {
        long double re = 0, im = 0;
        for (std::size_t j = 0; j < n; ++j) {
            // The kernel repeats every n steps, so the table index can wrap: for n = 8, j = 3, k =
            // 7, 21 becomes 5.
            const std::size_t m = (j * k) % n;  // exact angle reduction
            const long double wr = c[m], wi = sign * s[m];
            re += x[j].Re * wr - x[j].Im * wi;
            im += x[j].Re * wi + x[j].Im * wr;
        }
        y[k] = {static_cast<double>(re), static_cast<double>(im)};
    }
    return y;
}

TComplexArray RandomPoints(std::int32_t n, std::uint64_t seed)
{
    std::uint64_t state = seed * 0x9E3779B97F4A7C15ull + 1;
    auto next = [&state] {  // splitmix64
        std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        z ^= z >> 31;
        // The top 53 bits fit a double exactly; scaled by 2^-52 they span [0, 2), and subtracting
        // 1 gives [-1, 1).
        return static_cast<double>(z >> 11) * 0x1.0p-52 - 1.0;
    };
    TComplexArray x(static_cast<std::size_t>(n));
    for (auto& z : x) {
        z.Re = next();
        z.Im = next();
    }
    return x;
}

// Loops over a, so b needs at least as many points.
double RelativeError(const TComplexArray& a, const TComplexArray& b)
{
    double worst = 0, scale = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        worst = std::max(worst, std::hypot(a[i].Re - b[i].Re, a[i].Im - b[i].Im));
        scale = std::max(scale, std::hypot(b[i].Re, b[i].Im));
    }
    return scale > 0 ? worst / scale : worst;
}

bool BitwiseEqual(const TComplexArray& a, const TComplexArray& b)
{
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(TComplex)) == 0;
}
