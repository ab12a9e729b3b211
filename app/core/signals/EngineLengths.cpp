#include "core/signals/EngineLengths.h"

#include "core/run/EngineNames.h"

int NextAcceptedLength(int n)
{
    // Accepted lengths are dense (every power of two is one), so few steps.
    while (!FFTLengthAccepted(n)) ++n;
    return n;
}

int NextPowerOfTwo(int n)
{
    int power = 1;
    while (power < n) power *= 2;
    return power;
}
