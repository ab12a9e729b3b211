// A transform plan: everything about one length that does not depend on the
// data, computed once (factor tables, digit-reversal permutation, twiddle
// lists and root tables, by the same chained products as a pass computes
// them), so that executing it gives bit for bit the result of the pass-by-pass
// algorithm, only faster. A plan is immutable and may be used by several
// threads at once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Complex.h"
#include "engine/PlanExecutor.h"

struct TPlanPass {
    std::int32_t radix = 0;
    std::int32_t sofar = 0;   // product of the earlier radices
    std::int32_t remain = 0;  // product of the later radices
    // Twiddle lists of every data number, laid out by plan_exec::TwiddleIndex.
    std::vector<double> twiddles;
    // Roots of unity for the generic odd butterfly (empty for dedicated radices).
    std::vector<TComplex> roots;
};

class TFFTPlan {
public:
    // Raises EMathError for a length whose largest prime factor exceeds 1021.
    explicit TFFTPlan(std::int32_t n);
    TFFTPlan(const TFFTPlan&) = delete;  // views_ point into passes_
    TFFTPlan& operator=(const TFFTPlan&) = delete;

    std::int32_t Length() const { return n_; }
    // Memory the plan holds: its tables and the object itself.
    std::size_t Bytes() const { return bytes_; }

    // Same contract as ForwardFFT / InverseFFT for this plan's length.
    void Forward(const TComplex* X, TComplex* Y) const;
    void Inverse(const TComplex* X, TComplex* Y) const;

    // Transforms rows[0..n-1][0..n-1] in place: every row, then every column.
    void Transform2D(TComplexArray* rows, bool inverse) const;

    // Internal layout, read by the executors.
    const std::vector<TPlanPass>& Passes() const { return passes_; }
    const std::vector<std::int32_t>& Permutation() const { return permutation_; }
    // Passes [0, lanePasses) run on several runs at once; the rest in place.
    int LanePasses() const { return lanePasses_; }

private:
    void Execute(const TComplex* X, TComplex* Y, bool inverse) const;

    std::int32_t n_;
    std::vector<TPlanPass> passes_;
    std::vector<std::int32_t> permutation_;  // output j of the reordering reads input permutation_[j]
    std::vector<std::int32_t> runByStart_;   // lane run q reads from X[permutation_[q * run] + ...]
    int lanePasses_ = 0;
    std::vector<plan_exec::PassView> views_;
    std::size_t bytes_ = 0;
};

// A shared plan for length n from a small cache; results never depend on it.
// The cache keeps the eight most recently used plans, at most 64 MiB of them
// by default (TFFTPlan::Bytes); a larger plan is made for the call and freed
// when the caller lets go of it.
std::shared_ptr<const TFFTPlan> CachedFFTPlan(std::int32_t n);

// Sets the cache's bound in bytes, dropping least recently used plans now if
// needed, and returns the previous bound.
std::size_t SetFFTPlanCacheLimit(std::size_t bytes);
// Bytes of the plans the cache holds.
std::size_t FFTPlanCacheBytes();

// Number of threads the engine may use (1 .. hardware threads); default all.
void SetFFTThreadCount(int threads);
int FFTThreadCount();

// Bytes of scratch the calling thread keeps between transforms. A call whose
// scratch exceeded 80 MiB frees it before returning.
std::size_t FFTScratchBytes();

// The vector instruction path: the best the processor has, or a given one.
// All give identical results. Returns false, changing nothing, when the
// processor lacks the instructions of the path.
enum class TVectorPath { Best, Portable, Avx2, Avx512 };
bool SetFFTVectorPath(TVectorPath path);
