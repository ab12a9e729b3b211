// Butterflies for the radices 3, 5 and 10: fixed operation sequences with
// stored 14-digit constants (the results depend on these exact values).
#include "engine/detail/NoFloatContraction.h"  // first: no fused multiply-add below

#include "engine/FFTs.h"

using namespace complex_ops;

void Butterfly3(TComplex* z)
{
    constexpr double c1 = -1.5;
    constexpr double c2 = 0.86602540378444;
    const TComplex t1 = Add(z[1], z[2]);
    z[0] = Add(z[0], t1);
    const TComplex m1 = Scale(t1, c1);
    const TComplex m2 = MakeComplex((z[1].Im - z[2].Im) * c2, (z[2].Re - z[1].Re) * c2);
    const TComplex s1 = Add(z[0], m1);
    z[1] = Add(s1, m2);
    z[2] = Sub(s1, m2);
}

void Butterfly5(TComplex* z)
{
    constexpr double c1 = -1.25;
    constexpr double c2 = 0.55901699437495;
    constexpr double c3 = -0.95105651629515;
    constexpr double c4 = -1.5388417685876;
    constexpr double c5 = 0.36327126400268;
    const TComplex t1 = Add(z[1], z[4]);
    const TComplex t2 = Add(z[2], z[3]);
    const TComplex t3 = Sub(z[1], z[4]);
    const TComplex t4 = Sub(z[3], z[2]);
    const TComplex t5 = Add(t1, t2);
    z[0] = Add(z[0], t5);
    const TComplex m1 = Scale(t5, c1);
    const TComplex m2 = Scale(Sub(t1, t2), c2);
    const TComplex m3 = MakeComplex((t3.Im + t4.Im) * (-c3), (t3.Re + t4.Re) * c3);
    const TComplex m4 = MakeComplex(t4.Im * (-c4), t4.Re * c4);
    const TComplex m5 = MakeComplex(t3.Im * (-c5), t3.Re * c5);
    const TComplex s3 = Sub(m3, m4);
    const TComplex s5 = Add(m3, m5);
    const TComplex s1 = Add(z[0], m1);
    const TComplex s2 = Add(s1, m2);
    const TComplex s4 = Sub(s1, m2);
    z[1] = Add(s2, s3);
    z[2] = Add(s4, s5);
    z[3] = Sub(s4, s5);
    z[4] = Sub(s2, s3);
}

void Butterfly10(TComplex* z)
{
    // Prime-factor split 10 = 2 x 5: input j = (5*j1 + 2*j2) mod 10, output
    // k = (5*k1 + 6*k2) mod 10, so no twiddle factors arise.
    TComplex a[5] = {z[0], z[2], z[4], z[6], z[8]};
    TComplex b[5] = {z[5], z[7], z[9], z[1], z[3]};
    Butterfly5(a);
    Butterfly5(b);
    for (int q = 0; q < 5; ++q) {
        z[(6 * q) % 10] = Add(a[q], b[q]);
        z[(6 * q + 5) % 10] = Sub(a[q], b[q]);
    }
}
