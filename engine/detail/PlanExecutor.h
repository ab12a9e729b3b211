// Internal interface between a plan and the code that executes it. The
// executor is compiled once per instruction set (portable, AVX2, AVX-512)
// from PlanExecutor.inc; all give identical bits.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/Complex.h"

namespace fftkep::fft_detail {

// Doubles per vector (transforms or data numbers side by side): four, or
// eight on the AVX-512 path. Plans are shared by all paths, so the tables are
// laid out for the widest, and a plan's lane runs are chosen for four lanes.
constexpr int kLanes = 4;
constexpr int kMaxLanes = 8;
constexpr int kMaxWorkers = 8;  // upper bound on threads of one call

struct PassView {
    std::int32_t radix, sofar, remain;
    const double* twiddles;  // at TwiddleIndex
    const TComplex* roots;
    bool accurate;  // TAccurateConstants in the butterflies (Butterflies.inc)
};

struct PlanView {
    std::int32_t n;
    int passCount;
    const PassView* passes;
    const std::int32_t* permutation;
    const std::int32_t* inversePermutation;  // where input j goes in the reordering
    const std::int32_t* runByStart;  // the lane run whose reading starts at X[i]
    int lanePasses;
    int threads;
};

// Twiddle k of data number d: the real part at this index, the imaginary
// part kMaxLanes further. The twiddles of kMaxLanes neighbouring data numbers
// lie side by side (so also those of four of them), and those of one group
// of them together.
inline std::size_t TwiddleIndex(int k, int d, int radix)
{
    return (static_cast<std::size_t>(d / kMaxLanes) * radix + k) * 2 * kMaxLanes + d % kMaxLanes;
}

// A lane buffer's imaginary parts start this many doubles (nine cache lines)
// after its real parts: a pass reads its groups' elements at power-of-two
// strides, and with both parts a power of two apart too, the elements of a
// group and their imaginary parts would all compete for one cache set.
constexpr int kLaneSkew = 9 * 8;

// Scratch that the caller owns: split parts of the whole array (1-D only;
// Execute2D works inside the matrix's rows), and one lane buffer of
// 2 * (the executor's lanes) * (run length) + kLaneSkew doubles per worker.
struct Workspace {
    double* re;
    double* im;
    double* lane[kMaxWorkers];
};

// Each returns the floating-point exception flags raised on any thread.
using Execute1DFn = int (*)(const PlanView&, const TComplex* X, TComplex* Y, bool inverse, const Workspace&);
using Execute2DFn = int (*)(const PlanView&, TComplex* const* rows, bool inverse, const Workspace&);
// The real 2-D transforms: x is the n x n real matrix, row-major; rows are
// the n rows of n/2 + 1 values of the half spectrum (the inverse's are its
// scratch: the columns are transformed in them).
using ExecuteReal2DFn = int (*)(const PlanView&, const double* x, TComplex* const* rows, const Workspace&);
using ExecuteRealInverse2DFn = int (*)(const PlanView&, TComplex* const* rows, double* x, const Workspace&);
// The even-length real transform's split of Z (in Y, in place) into Y[1 .. m-1],
// and the inverse's join of Y into z, m = N/2; w^k = wr[k] + i wi[k].
using RealSplitFn = void (*)(TComplex* Y, const double* wr, const double* wi, int m);
using RealJoinFn = void (*)(const TComplex* Y, TComplex* z, const double* wr, const double* wi, int m);
// The real transform of n = 64 or 256 points in registers, with the twiddles
// of TRealTables::squareTwiddles.
using RealForwardSquareFn = void (*)(const double* x, TComplex* Y, const double* twiddles, int n);

namespace portable {
int Execute1D(const PlanView&, const TComplex* X, TComplex* Y, bool inverse, const Workspace&);
int Execute2D(const PlanView&, TComplex* const* rows, bool inverse, const Workspace&);
int ExecuteReal2D(const PlanView&, const double* x, TComplex* const* rows, const Workspace&);
int ExecuteRealInverse2D(const PlanView&, TComplex* const* rows, double* x, const Workspace&);
void RealSplit(TComplex* Y, const double* wr, const double* wi, int m);
void RealJoin(const TComplex* Y, TComplex* z, const double* wr, const double* wi, int m);
void RealForwardSquare(const double* x, TComplex* Y, const double* twiddles, int n);
}  // namespace portable

namespace avx2 {
int Execute1D(const PlanView&, const TComplex* X, TComplex* Y, bool inverse, const Workspace&);
int Execute2D(const PlanView&, TComplex* const* rows, bool inverse, const Workspace&);
int ExecuteReal2D(const PlanView&, const double* x, TComplex* const* rows, const Workspace&);
int ExecuteRealInverse2D(const PlanView&, TComplex* const* rows, double* x, const Workspace&);
void RealSplit(TComplex* Y, const double* wr, const double* wi, int m);
void RealJoin(const TComplex* Y, TComplex* z, const double* wr, const double* wi, int m);
void RealForwardSquare(const double* x, TComplex* Y, const double* twiddles, int n);
}  // namespace avx2

namespace avx512 {
int Execute1D(const PlanView&, const TComplex* X, TComplex* Y, bool inverse, const Workspace&);
int Execute2D(const PlanView&, TComplex* const* rows, bool inverse, const Workspace&);
int ExecuteReal2D(const PlanView&, const double* x, TComplex* const* rows, const Workspace&);
int ExecuteRealInverse2D(const PlanView&, TComplex* const* rows, double* x, const Workspace&);
void RealSplit(TComplex* Y, const double* wr, const double* wi, int m);
void RealJoin(const TComplex* Y, TComplex* z, const double* wr, const double* wi, int m);
void RealForwardSquare(const double* x, TComplex* Y, const double* twiddles, int n);
}  // namespace avx512

struct Executors {
    Execute1DFn one;
    Execute2DFn two;
    ExecuteReal2DFn real2D;
    ExecuteRealInverse2DFn realInverse2D;
    RealSplitFn realSplit;
    RealJoinFn realJoin;
    RealForwardSquareFn realForwardSquare;
    int lanes;  // of the vectors, for the size of the lane buffers
};

// The executors of the vector path in force (SetFFTVectorPath), resolved
// once rather than on every call.
const Executors& ChosenExecutors();

}  // namespace fftkep::fft_detail
