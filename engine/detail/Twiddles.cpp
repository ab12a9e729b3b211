#include "engine/detail/NoFloatContraction.h"  // first: no fused multiply-add below

#include "engine/detail/Twiddles.h"

#include "engine/detail/Butterflies.h"
#include "engine/detail/RoundedTrig.h"

namespace fft_detail {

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

TTwiddleChain::TTwiddleChain(std::int32_t sofar, std::int32_t radix) : radix_(radix)
{
    double c;
    double s;
    RoundedCosSin(TwoPiOver(sofar * radix), c, s);
    step_ = MakeComplex(c, -s);
    current_ = MakeComplex(1.0, 0.0);
}

void TTwiddleChain::Next(TComplex* list)
{
    list[0] = MakeComplex(1.0, 0.0);
    list[1] = current_;
    for (std::int32_t k = 2; k < radix_; ++k) list[k] = Mul(current_, list[k - 1]);
    current_ = Mul(step_, current_);
}

}  // namespace fft_detail
