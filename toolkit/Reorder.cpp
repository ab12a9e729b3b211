// Re-centring of spectra: the zero frequency moves from index 0 to the middle.
#include "engine/NoFloatContraction.h"  // first: no fused multiply-add below

#include <stdexcept>

#include "toolkit/FFT_KEP.h"

namespace fftkep {

void Reorder1D(TComplexArray& A)
{
    const std::size_t h = A.size() / 2;
    const TComplexArray saved(A.begin() + static_cast<std::ptrdiff_t>(h), A.begin() + static_cast<std::ptrdiff_t>(2 * h));
    for (std::size_t i = 0; i < h; ++i) A[h + i] = A[i];
    for (std::size_t i = 0; i < h; ++i) A[i] = saved[i];
}

void Reorder2D(TComplex2DArray& M)
{
    const std::size_t h = M.size() / 2;
    for (std::size_t i = 0; i < 2 * h; ++i)
        if (M[i].size() < 2 * h) throw std::invalid_argument("Reorder2D needs a square matrix");

    for (std::size_t i = 0; i < h; ++i) {
        for (std::size_t j = 0; j < h; ++j) {
            std::swap(M[i][j], M[h + i][h + j]);  // top-left <-> bottom-right
            std::swap(M[h + i][j], M[i][h + j]);  // bottom-left <-> top-right
        }
    }
}

}  // namespace fftkep
