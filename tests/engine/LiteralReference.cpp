#include "engine/LiteralReference.h"

#include <algorithm>

#include "engine/FFTs.h"

void LiteralForwardFFT(const TComplex* X, TComplex* Y, std::int32_t N)
{
    if (N == 0) return;
    const TFactorTables t = BuildRadixTables(N);
    if (X == Y) {
        TComplexArray buffer(N);
        DigitReverseCopy(N, t.actualRadix, t.remainRadix, X, buffer.data());
        std::copy_n(buffer.data(), N, Y);
    } else {
        DigitReverseCopy(N, t.actualRadix, t.remainRadix, X, Y);
    }
    for (std::int32_t i = 1; i <= t.count; ++i) RadixPass(t.sofarRadix[i], t.actualRadix[i], t.remainRadix[i], Y);
}

void LiteralInverseFFT(const TComplex* X, TComplex* Y, std::int32_t N)
{
    if (N == 0) return;
    TComplexArray T(N);
    for (std::int32_t i = 0; i < N; ++i) T[i] = MakeComplex(X[i].Re, -X[i].Im);
    LiteralForwardFFT(T.data(), Y, N);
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
