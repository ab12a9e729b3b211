// In-place 1-D and 2-D transforms by direction.
#include "engine/NoFloatContraction.h"  // first: no fused multiply-add below

#include <stdexcept>
#include <vector>

#include "engine/FFTs.h"
#include "toolkit/FFT_KEP.h"

namespace fftkep {

namespace {

void RequireCount(std::int32_t count, std::size_t available, const char* what)
{
    if (count < 0 || static_cast<std::size_t>(count) > available)
        throw std::invalid_argument(std::string("Transform count exceeds the ") + what);
}

}  // namespace

void FFT1D(std::int8_t direction, std::int32_t count, TComplexArray& A)
{
    RequireCount(count, A.size(), "array length");
    if (direction > 0)
        ForwardFFT(A.data(), A.data(), count);
    else
        InverseFFT(A.data(), A.data(), count);
}

void FFT2D(std::int8_t direction, std::int32_t count, TComplex2DArray& M)
{
    RequireCount(count, M.size(), "number of rows");
    for (std::int32_t i = 0; i < count; ++i) RequireCount(count, M[i].size(), "row length");

    if (count == 0) return;
    // One plan for every row and column; a refused length raises here,
    // before any element has changed.
    const auto plan = CachedFFTPlan(count);
    // The engine takes the rows by pointer; the thread keeps the pointers'
    // storage, so that a later call of this size allocates nothing.
    thread_local std::vector<TComplex*> rows;
    rows.resize(static_cast<std::size_t>(count));
    for (std::int32_t i = 0; i < count; ++i) rows[i] = M[i].data();
    if (direction > 0)
        plan->Forward2DRows(rows.data());
    else
        plan->Inverse2DRows(rows.data());
}

}  // namespace fftkep
