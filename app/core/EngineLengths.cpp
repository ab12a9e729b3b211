#include "core/EngineLengths.h"

namespace {

constexpr int cMaxPrimeFactor = 1021;

}  // namespace

bool EngineAcceptsLength(int n)
{
    if (n < 1) return false;
    for (int p = 2; p <= cMaxPrimeFactor && p * p <= n; ++p)
        while (n % p == 0) n /= p;
    // What is left is 1 or a prime: all factors up to its square root are gone.
    return n <= cMaxPrimeFactor;
}

int LargestAcceptedLength(int side)
{
    // Accepted lengths are dense (every power of two is one), so few steps.
    while (side > 1 && !EngineAcceptsLength(side)) --side;
    return side;
}

int NextAcceptedLength(int n)
{
    while (!EngineAcceptsLength(n)) ++n;
    return n;
}

int NextPowerOfTwo(int n)
{
    int power = 1;
    while (power < n) power *= 2;
    return power;
}
