// A transform plan: everything about one length that does not depend on the
// data, computed once (factor tables, digit-reversal permutation, twiddle
// lists and root tables), so that executing it gives bit for bit the result
// of the pass-by-pass algorithm, only faster; and the cache of plans that
// ForwardFFT and InverseFFT use.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>

#include "engine/Complex.h"

namespace fftkep {

namespace fft_detail {
struct TPlanTables;
struct TRealTables;
}

// How a plan makes its twiddle factors, roots and butterfly constants.
enum class TTwiddles {
    // The literal algorithm's: chained products of one correctly rounded
    // factor, and the butterflies' stored 14-digit constants. Bit for bit the
    // pass-by-pass algorithm (docs/engine.md); what the demo shows.
    Chained,
    // Each the double nearest to its exact value, no chained products: about
    // as accurate as double arithmetic allows (docs/numerics.md). Its bits are
    // its own, equally the same on every vector path and thread count.
    CorrectlyRounded,
};

// A plan is immutable: one may be used by several threads at once, and
// every call of it gives the same bits as ForwardFFT / InverseFFT.
class TFFTPlan {
public:
    // Raises std::invalid_argument for n < 1 and EMathError (with
    // sFFTPrimeFactorTooLarge) for a length FFTLengthAccepted refuses.
    // Allocates its tables: about 26 bytes per point. CorrectlyRounded plans
    // take somewhat longer to make (docs/performance.md), not to execute.
    explicit TFFTPlan(std::int32_t n, TTwiddles twiddles = TTwiddles::Chained);
    ~TFFTPlan();
    TFFTPlan(const TFFTPlan&) = delete;
    TFFTPlan& operator=(const TFFTPlan&) = delete;

    std::int32_t Length() const { return n_; }
    TTwiddles Twiddles() const { return twiddles_; }
    // Memory the plan holds: its tables and the object itself.
    std::size_t Bytes() const { return bytes_; }

    // The contract of ForwardFFT / InverseFFT for N = Length(): X == Y is in
    // place, otherwise no overlap; reads X[0..N-1], writes Y[0..N-1].
    void Forward(const TComplex* X, TComplex* Y) const;
    void Inverse(const TComplex* X, TComplex* Y) const;

    // The 2-D transform of an N x N matrix in place (N = Length()): every row,
    // then every column, each as Forward / Inverse would transform it (the
    // inverse scaled by 1/N per dimension). The bits do not depend on how
    // the rows are given.
    // - matrix: N * N elements, row-major (row i at matrix + i * N).
    // - rows: N pointers to the rows, N elements each; the rows must not
    //   overlap. Only the rows' first N elements are read or written.
    // Errors as for Forward / Inverse; the matrix is then written all the same.
    void Forward2D(TComplex* matrix) const;
    void Inverse2D(TComplex* matrix) const;
    void Forward2DRows(TComplex* const* rows) const;
    void Inverse2DRows(TComplex* const* rows) const;

    // Real transforms, N = Length(). They are not the pass-by-pass algorithm
    // and give bits of their own (docs/engine.md: real transforms), equally the
    // same on every vector path, at every thread count and with every compiler.
    // - RealForward: Y[k] = sum_j x[j] * exp(-2*pi*i*j*k/N) for k = 0 .. N/2
    //   (integer division): the N/2 + 1 values that determine the rest,
    //   Y[N-k] = conj Y[k]. Reads x[0..N-1], writes Y[0..N/2].
    // - RealInverse: x[j] = (1/N) * sum_k Y[k] * exp(2*pi*i*j*k/N) over the
    //   whole spectrum that Y[0..N/2] determines. The imaginary parts of Y[0]
    //   and, for even N, Y[N/2] are taken as zero (as FFTW does): a real
    //   signal's are. Reads Y[0..N/2], writes x[0..N-1].
    // - RealForward2D / RealInverse2D: the same in two dimensions on a
    //   row-major N x N real matrix x and its N x (N/2 + 1) half spectrum Y
    //   (row i at Y + i * (N/2 + 1), columns k = 0 .. N/2); the inverse is
    //   scaled by 1/N per dimension. It takes the imaginary parts of the
    //   spectra of the column-transformed rows at k = 0 and, for even N,
    //   k = N/2 as zero: a real matrix's are.
    // - The input and output must not overlap; the input is only read.
    // - Errors as for Forward / Inverse; the output is then written all the same.
    // - Even lengths in 1-D use correctly rounded twiddles whatever Twiddles()
    //   says; odd lengths and the 2-D forms use the plan's own.
    // - The first real call of a plan makes its real tables (even N: the plan
    //   of N/2 points and N/2 + 1 factors, about 21 bytes per point, not
    //   counted in Bytes()). Later calls allocate nothing but what a first
    //   call of that size on the thread did (odd lengths and the inverse 2-D
    //   transform use scratch of the thread, freed after the call when above
    //   80 MiB; the inverse 2-D keeps a copy of Y there).
    void RealForward(const double* x, TComplex* Y) const;
    void RealInverse(const TComplex* Y, double* x) const;
    void RealForward2D(const double* x, TComplex* Y) const;
    void RealInverse2D(const TComplex* Y, double* x) const;
    // The same as RealInverse2D without the copy of Y: its columns are
    // transformed in Y itself, which is left holding them (as FFTW's c2r
    // transforms leave their input).
    void RealInverse2DOverwriting(TComplex* Y, double* x) const;

private:
    // A plan on tables made elsewhere (the real transforms' half plan).
    TFFTPlan(std::int32_t n, TTwiddles twiddles, std::unique_ptr<const fft_detail::TPlanTables> tables);
    void Execute(const TComplex* X, TComplex* Y, bool inverse) const;
    // Execute without the floating-point guard: returns the flags raised on other threads.
    int Run(const TComplex* X, TComplex* Y, bool inverse) const;
    int ThreadsFor2D() const;
    const fft_detail::TRealTables& RealTables() const;
    void ExecuteRows(TComplex* const* rows, bool inverse) const;
    // Pointers to the matrix's rows, kept by the calling thread.
    TComplex* const* RowsOf(TComplex* matrix) const;

    std::int32_t n_;
    TTwiddles twiddles_;
    std::unique_ptr<const fft_detail::TPlanTables> tables_;
    std::size_t bytes_ = 0;
    // Made by the first real transform; a plan stays usable by several threads.
    mutable std::once_flag realOnce_;
    mutable std::unique_ptr<const fft_detail::TRealTables> real_;
};

// A shared plan for length n and twiddles from a small cache; results never
// depend on it. Raises as TFFTPlan(n, twiddles) does. The cache keeps the eight most recently used
// plans, at most 64 MiB of them by default (TFFTPlan::Bytes); a larger plan
// is made for the call and freed when the caller lets go of it. Each thread
// also remembers its last plan, weakly, so a caller that holds a plan finds
// it again without the cache's lock.
std::shared_ptr<const TFFTPlan> CachedFFTPlan(std::int32_t n, TTwiddles twiddles = TTwiddles::Chained);

// Sets the cache's bound in bytes, dropping least recently used plans now if
// needed, and returns the previous bound.
std::size_t SetFFTPlanCacheLimit(std::size_t bytes);
// Bytes of the plans the cache holds.
std::size_t FFTPlanCacheBytes();

}  // namespace fftkep
