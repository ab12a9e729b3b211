// Placeholder until the window exists: prints the transform of the default pulse.
#include <cstdio>

#include "toolkit/FFT_KEP.h"

int main()
{
    TComplexArray a(256);
    for (int i = 124; i <= 132; ++i) a[i] = {255, 0};
    FFT1D(cForward, 256, a);
    for (int k = 0; k < 256; ++k) std::printf("%3d % .6f % .6f\n", k, a[k].Re, a[k].Im);
    return 0;
}
