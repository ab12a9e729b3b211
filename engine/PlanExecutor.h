// Internal interface between a plan and the code that executes it. The
// executor is compiled once per instruction set (portable and AVX2) from
// PlanExecutor.inc; both give identical bits.
#pragma once

#include <cstdint>

#include "engine/Complex.h"

namespace plan_exec {

constexpr int kLanes = 4;       // doubles per vector: transforms or data numbers side by side
constexpr int kMaxWorkers = 8;  // upper bound on threads of one call

struct PassView {
    std::int32_t radix, sofar, remain;
    const double* twiddleRe;
    const double* twiddleIm;
    const TComplex* roots;
};

struct PlanView {
    std::int32_t n;
    int passCount;
    const PassView* passes;
    const std::int32_t* permutation;
    int lanePasses;
    int threads;
};

// Scratch that the caller owns: split parts of the whole array (1-D), or of
// the whole matrix in blocks of kLanes columns (2-D), and one lane buffer of
// 2 * kLanes * (run length) doubles per worker.
struct Workspace {
    double* re;
    double* im;
    double* lane[kMaxWorkers];
};

// Each returns the floating-point exception flags raised on any thread.
using Execute1DFn = int (*)(const PlanView&, const TComplex* X, TComplex* Y, bool inverse, const Workspace&);
using Execute2DFn = int (*)(const PlanView&, TComplex* const* rows, bool inverse, const Workspace&);

namespace portable {
int Execute1D(const PlanView&, const TComplex* X, TComplex* Y, bool inverse, const Workspace&);
int Execute2D(const PlanView&, TComplex* const* rows, bool inverse, const Workspace&);
}  // namespace portable

namespace avx2 {
int Execute1D(const PlanView&, const TComplex* X, TComplex* Y, bool inverse, const Workspace&);
int Execute2D(const PlanView&, TComplex* const* rows, bool inverse, const Workspace&);
}  // namespace avx2

}  // namespace plan_exec
