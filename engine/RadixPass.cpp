// One pass of the decimation-in-time transform, and the power-of-two butterflies.
#include "engine/detail/NoFloatContraction.h"  // first: no fused multiply-add below

#include "engine/FFTs.h"
#include "engine/RoundedTrig.h"

using namespace complex_ops;

namespace {

// Working storage of one pass; lives on the pass's stack frame.
struct PassStorage {
    // All three arrays are indexed 0 .. radix-1, so no pass may have a radix above
    // cMaxPrimeFactor.
    TComplex pointBuffer[cMaxPrimeFactor];
    TComplex twiddleList[cMaxPrimeFactor];
    TComplex rootTable[cMaxPrimeFactor];
};

// Transforms s.pointBuffer in place. Only the default case is handed s.rootTable, which must
// already hold the roots for this radix.
void ApplyButterfly(std::int32_t radix, PassStorage& s)
{
    switch (radix) {
    case 2: Butterfly2(s.pointBuffer); break;
    case 3: Butterfly3(s.pointBuffer); break;
    case 4: Butterfly4(s.pointBuffer); break;
    case 5: Butterfly5(s.pointBuffer); break;
    case 8: Butterfly8(s.pointBuffer); break;
    case 10: Butterfly10(s.pointBuffer); break;
    default: ButterflyOdd(radix, s.pointBuffer, s.rootTable); break;
    }
}

}  // namespace

// Entry k is the k-th power of r, multiplied up from entry k-1. Each entry carries the rounding of
// those before it, so computing them independently would change result bits.
void PrepareRootTable(std::int32_t radix, TComplex* rootTable)
{
    double c;
    double s;
    RoundedCosSin(TwoPiOver(radix), c, s);
    const TComplex r = MakeComplex(c, -s);
    rootTable[0] = MakeComplex(1.0, 0.0);
    rootTable[1] = r;
    for (std::int32_t k = 1; k <= radix - 2; ++k) rootTable[k + 1] = Mul(r, rootTable[k]);
}

// Works in place on sofarRadix * radix * remainRadix elements, joining radix points that lie
// sofarRadix apart. With 4, 2 and 3, for example, d = 1 starts groups at 1, 9 and 17, and the
// first joins elements 1 and 5.
void RadixPass(std::int32_t sofarRadix, std::int32_t radix, std::int32_t remainRadix, TComplex* data)
{
    PassStorage s;  // deliberately uninitialised: every entry is written before it is read
    PrepareRootTable(radix, s.rootTable);

    double c;
    double sn;
    RoundedCosSin(TwoPiOver(sofarRadix * radix), c, sn);
    const TComplex twiddleStep = MakeComplex(c, -sn);
    TComplex currentTwiddle = MakeComplex(1.0, 0.0);

    const std::int32_t groupStride = sofarRadix * radix;
    for (std::int32_t d = 0; d < sofarRadix; ++d) {
        // Point k of data number d is turned by currentTwiddle^k, where currentTwiddle is
        // twiddleStep^d; it advances only after the list is built, so d = 0 sees 1. With
        // sofarRadix 1 the list stays unwritten and the copying branch below must be taken.
        if (sofarRadix > 1) {
            s.twiddleList[0] = MakeComplex(1.0, 0.0);
            s.twiddleList[1] = currentTwiddle;
            for (std::int32_t k = 2; k < radix; ++k) s.twiddleList[k] = Mul(currentTwiddle, s.twiddleList[k - 1]);
            currentTwiddle = Mul(twiddleStep, currentTwiddle);
        }
        std::int32_t start = d;
        for (std::int32_t g = 0; g < remainRadix; ++g, start += groupStride) {
            if (sofarRadix > 1 && d > 0) {
                s.pointBuffer[0] = data[start];
                for (std::int32_t k = 1; k < radix; ++k)
                    s.pointBuffer[k] = Mul(s.twiddleList[k], data[start + k * sofarRadix]);
            } else {
                for (std::int32_t k = 0; k < radix; ++k) s.pointBuffer[k] = data[start + k * sofarRadix];
            }
            ApplyButterfly(radix, s);
            for (std::int32_t k = 0; k < radix; ++k) data[start + k * sofarRadix] = s.pointBuffer[k];
        }
    }
}

void Butterfly2(TComplex* z)
{
    const TComplex sum = Add(z[0], z[1]);
    const TComplex diff = Sub(z[0], z[1]);
    z[0] = sum;
    z[1] = diff;
}

// The four sums and differences are taken before z is overwritten. Input 0, 1, 0, 0 gives 1, -i,
// -1, i.
void Butterfly4(TComplex* z)
{
    const TComplex t1 = Add(z[0], z[2]);
    const TComplex t2 = Add(z[1], z[3]);
    const TComplex t3 = Sub(z[0], z[2]);
    const TComplex t4 = MakeComplex(z[1].Im - z[3].Im, z[3].Re - z[1].Re);  // -i * (z1 - z3)
    z[0] = Add(t1, t2);
    z[2] = Sub(t1, t2);
    z[1] = Add(t3, t4);
    z[3] = Sub(t3, t4);
}

void Butterfly8(TComplex* z)
{
    // The stored constant, not the double nearest to sqrt(1/2): results carry it.
    constexpr double h = 0.70710678118655;
    TComplex a[4] = {z[0], z[2], z[4], z[6]};
    TComplex b[4] = {z[1], z[3], z[5], z[7]};
    Butterfly4(a);
    Butterfly4(b);
    // The odd points' outputs are turned by w^k, w = h(1 - i): here k = 1, then w^2 = -i, which
    // needs no product, and w^3 = -h(1 + i).
    b[1] = MakeComplex((b[1].Re + b[1].Im) * h, (b[1].Im - b[1].Re) * h);
    b[2] = MakeComplex(b[2].Im, -b[2].Re);
    b[3] = MakeComplex((b[3].Im - b[3].Re) * h, (b[3].Re + b[3].Im) * (-h));
    // Since w^(k+4) = -w^k, one turned value serves both output halves.
    for (int k = 0; k < 4; ++k) {
        z[k] = Add(a[k], b[k]);
        z[k + 4] = Sub(a[k], b[k]);
    }
}
