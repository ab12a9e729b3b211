/*
 * Computes a mixed-radix FFT one pass at a time in plain loops. The input is first copied into
 * digit-reversed order, then each pass works in place on that copy. Passes must run in table
 * order, since each one combines the shorter transforms left by the one before. The inverse wraps
 * the forward transform in two conjugations, and the 2-D version applies either one to rows, then
 * columns.
 */
#include "engine/NoFloatContraction.h"  // first: no fused multiply-add below

#include "engine/LiteralReference.h"

#include <algorithm>

#include "engine/FFTs.h"
#include "engine/detail/Butterflies.h"
#include "engine/detail/Radices.h"
#include "engine/detail/Twiddles.h"

using namespace fftkep;

using namespace fft_detail;

namespace {

// Working storage of one pass; lives on the pass's stack frame.
struct PassStorage {
    TComplex pointBuffer[cMaxPrimeFactor];
    TComplex twiddleList[cMaxPrimeFactor];
    TComplex rootTable[cMaxPrimeFactor];
};

// R is the radix as a compile-time constant, or 0 for a radix left to the general odd butterfly,
// the only branch that reads rootTable.
void ApplyButterfly(std::int32_t radix, PassStorage& s)
{
    WithRadix(radix, [&]<int R>() {
        if constexpr (R == 0)
            ButterflyOdd(radix, s.pointBuffer, s.rootTable);
        else
            DedicatedButterfly<R>(s.pointBuffer);
    });
}

}  // namespace

void DigitReverseCopy(std::int32_t N, const TFactorTables& t, const TComplex* S, TComplex* D)
{
    ForEachDigitReversed(N, t, [&](std::int32_t j, std::int32_t k) { D[j] = S[k]; });
}

void RadixPass(std::int32_t sofarRadix, std::int32_t radix, std::int32_t remainRadix, TComplex* data)
{
    PassStorage s;  // deliberately uninitialised: every entry is written before it is read
    PrepareRootTable(radix, s.rootTable);
    TTwiddleChain twiddles(sofarRadix, radix);

    // With sofarRadix 4, radix 3 and remainRadix 2 the stride is 12: d = 1 gathers points 1, 5, 9,
    // then 13, 17, 21.
    const std::int32_t groupStride = sofarRadix * radix;
    for (std::int32_t d = 0; d < sofarRadix; ++d) {
        // Next also runs for d = 0, whose list goes unused, so that the chain is in step when d
        // reaches 1.
        if (sofarRadix > 1) twiddles.Next(s.twiddleList);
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

void LiteralForwardFFT(const TComplex* X, TComplex* Y, std::int32_t N)
{
    if (N == 0) return;
    const TFactorTables t = BuildRadixTables(N);
    // The reversal reads S out of order while writing D, so in place it would overwrite points
    // still to be read. X and Y must be equal or fully disjoint.
    if (X == Y) {
        TComplexArray buffer(N);
        DigitReverseCopy(N, t, X, buffer.data());
        std::copy_n(buffer.data(), N, Y);
    } else {
        DigitReverseCopy(N, t, X, Y);
    }
    for (std::int32_t i = 1; i <= t.count; ++i) RadixPass(t.sofarRadix[i], t.actualRadix[i], t.remainRadix[i], Y);
}

void LiteralInverseFFT(const TComplex* X, TComplex* Y, std::int32_t N)
{
    if (N == 0) return;
    TComplexArray T(N);
    // Uses inverse(X) = conj(forward(conj(X))) / N.
    for (std::int32_t i = 0; i < N; ++i) T[i] = MakeComplex(X[i].Re, -X[i].Im);
    LiteralForwardFFT(T.data(), Y, N);
    // Multiplying by the rounded reciprocal can differ in the last bit from dividing by N, so the
    // two are not interchangeable here.
    const double s = 1.0 / N;
    for (std::int32_t i = 0; i < N; ++i) {
        Y[i].Re = s * Y[i].Re;
        Y[i].Im = (-s) * Y[i].Im;
    }
}

void LiteralFFT2D(int direction, std::int32_t count, TComplex2DArray& M)
{
    auto transform = [direction, count](TComplex* a) {
        if (direction > 0)
            LiteralForwardFFT(a, a, count);
        else
            LiteralInverseFFT(a, a, count);
    };
    for (std::int32_t i = 0; i < count; ++i) transform(M[i].data());
    TComplexArray column(count);
    for (std::int32_t j = 0; j < count; ++j) {
        for (std::int32_t i = 0; i < count; ++i) column[i] = M[i][j];
        transform(column.data());
        for (std::int32_t i = 0; i < count; ++i) M[i][j] = column[i];
    }
}
