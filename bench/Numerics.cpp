// Accuracy of the engine's two flavours beside FFTW 3 and KissFFT: the
// relative RMS error of each forward transform of the same random input
// against a long double reference.
//
// Prints one line per size, tab-separated (read by bench/numerics_table.py):
//   kind size engine accurate fftw kissfft
// with kind 1d or 2d and each error sqrt(sum |y - ref|^2 / sum |ref|^2).
//
// The reference is a mixed-radix FFT in long double (64-bit significand):
// decimation in time by the smallest prime factor, a direct sum over it, and
// roots of unity from cosl/sinl of 2 pi m / N, each within about 3e-19 of
// the exact value. Its own relative RMS error is of the order of
// 2^-64 * (log2 N + p), p the largest prime factor: about 1e-17 at the most
// here, against errors of the doubles from 1e-16 up.
#include <fftw3.h>
#include <kissfft.hh>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/FFTs.h"

using namespace fftkep;

namespace {

struct LComplex {
    long double re, im;
};

// The forward DFT of every length up to N dividing N, in long double.
class LongDoubleFFT {
public:
    explicit LongDoubleFFT(std::size_t n) : n_(n), roots_(n), scratch_(n)
    {
        const long double pi = 3.141592653589793238462643383279502884L;
        for (std::size_t m = 0; m < n; ++m) {
            const long double a = 2 * pi * static_cast<long double>(m) / static_cast<long double>(n);
            roots_[m] = {std::cos(a), -std::sin(a)};
        }
    }

    // out[0..N-1] = DFT of x[0], x[stride], ...
    void Forward(const LComplex* x, std::size_t stride, LComplex* out) { Run(x, stride, n_, out); }

private:
    void Run(const LComplex* x, std::size_t stride, std::size_t n, LComplex* out)
    {
        if (n == 1) {
            out[0] = x[0];
            return;
        }
        std::size_t p = 2;
        while (n % p != 0) ++p;
        const std::size_t m = n / p;
        for (std::size_t r = 0; r < p; ++r) Run(x + r * stride, stride * p, m, out + r * m);
        // out[k + m q] = sum_r w_n^(r (k + m q)) sub_r[k]; the children are done, so scratch is free.
        const std::size_t step = n_ / n;
        for (std::size_t k = 0; k < m; ++k)
            for (std::size_t q = 0; q < p; ++q) {
                const std::size_t j = k + m * q;
                long double re = 0, im = 0;
                for (std::size_t r = 0; r < p; ++r) {
                    const LComplex& w = roots_[(r * j % n) * step];
                    const LComplex& z = out[r * m + k];
                    re += w.re * z.re - w.im * z.im;
                    im += w.re * z.im + w.im * z.re;
                }
                scratch_[j] = {re, im};
            }
        std::memcpy(out, scratch_.data(), n * sizeof(LComplex));
    }

    std::size_t n_;
    std::vector<LComplex> roots_;
    std::vector<LComplex> scratch_;
};

std::vector<TComplex> RandomInput(std::size_t n, std::uint64_t seed)
{
    std::uint64_t state = seed;
    auto next = [&state] {  // splitmix64, uniform in [-1, 1)
        std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        z ^= z >> 31;
        return static_cast<double>(z >> 11) * 0x1.0p-52 - 1.0;
    };
    std::vector<TComplex> x(n);
    for (auto& z : x) z = {next(), next()};
    return x;
}

double RelativeRms(const std::vector<TComplex>& y, const std::vector<LComplex>& ref)
{
    long double err = 0, norm = 0;
    for (std::size_t i = 0; i < y.size(); ++i) {
        const long double dr = y[i].Re - ref[i].re, di = y[i].Im - ref[i].im;
        err += dr * dr + di * di;
        norm += ref[i].re * ref[i].re + ref[i].im * ref[i].im;
    }
    return static_cast<double>(std::sqrt(err / norm));
}

std::vector<LComplex> Reference1D(const std::vector<TComplex>& x)
{
    std::vector<LComplex> in(x.size()), out(x.size());
    for (std::size_t i = 0; i < x.size(); ++i) in[i] = {x[i].Re, x[i].Im};
    LongDoubleFFT(x.size()).Forward(in.data(), 1, out.data());
    return out;
}

// Rows, then columns, of an n x n row-major matrix.
std::vector<LComplex> Reference2D(const std::vector<TComplex>& x, std::size_t n)
{
    std::vector<LComplex> a(x.size()), line(n);
    for (std::size_t i = 0; i < x.size(); ++i) a[i] = {x[i].Re, x[i].Im};
    LongDoubleFFT fft(n);
    for (std::size_t r = 0; r < n; ++r) {
        fft.Forward(&a[r * n], 1, line.data());
        std::memcpy(&a[r * n], line.data(), n * sizeof(LComplex));
    }
    for (std::size_t c = 0; c < n; ++c) {
        fft.Forward(&a[c], n, line.data());
        for (std::size_t r = 0; r < n; ++r) a[r * n + c] = line[r];
    }
    return a;
}

std::vector<TComplex> Fftw(const std::vector<TComplex>& x, int n, bool twoD)
{
    static_assert(sizeof(TComplex) == sizeof(fftw_complex));
    std::vector<TComplex> in = x, out(x.size());
    auto* i = reinterpret_cast<fftw_complex*>(in.data());
    auto* o = reinterpret_cast<fftw_complex*>(out.data());
    fftw_plan plan = twoD ? fftw_plan_dft_2d(n, n, i, o, FFTW_FORWARD, FFTW_ESTIMATE)
                          : fftw_plan_dft_1d(n, i, o, FFTW_FORWARD, FFTW_ESTIMATE);
    fftw_execute(plan);
    fftw_destroy_plan(plan);
    return out;
}

std::vector<TComplex> Kiss(const std::vector<TComplex>& x, std::size_t n, bool twoD)
{
    using C = std::complex<double>;
    const kissfft<double> fft(n, false);
    std::vector<C> a(x.size()), line(n), result(n);
    for (std::size_t i = 0; i < x.size(); ++i) a[i] = C(x[i].Re, x[i].Im);
    const std::size_t rows = twoD ? n : 1;
    for (std::size_t r = 0; r < rows; ++r) {
        fft.transform(&a[r * n], result.data());
        std::copy(result.begin(), result.end(), a.begin() + r * n);
    }
    if (twoD)
        for (std::size_t c = 0; c < n; ++c) {
            for (std::size_t r = 0; r < n; ++r) line[r] = a[r * n + c];
            fft.transform(line.data(), result.data());
            for (std::size_t r = 0; r < n; ++r) a[r * n + c] = result[r];
        }
    std::vector<TComplex> y(x.size());
    for (std::size_t i = 0; i < x.size(); ++i) y[i] = {a[i].real(), a[i].imag()};
    return y;
}

std::vector<TComplex> Engine(const std::vector<TComplex>& x, std::int32_t n, bool twoD, TTwiddles twiddles)
{
    std::vector<TComplex> y = x;
    const TFFTPlan plan(n, twiddles);
    if (twoD)
        plan.Forward2D(y.data());
    else
        plan.Forward(x.data(), y.data());
    return y;
}

void Measure(std::int32_t n, bool twoD)
{
    const std::size_t points = twoD ? static_cast<std::size_t>(n) * n : static_cast<std::size_t>(n);
    const std::vector<TComplex> x = RandomInput(points, 20240601u + static_cast<std::uint64_t>(points));
    const std::vector<LComplex> ref = twoD ? Reference2D(x, n) : Reference1D(x);
    std::printf("%s\t%d\t%.3g\t%.3g\t%.3g\t%.3g\n", twoD ? "2d" : "1d", n,
                RelativeRms(Engine(x, n, twoD, TTwiddles::Chained), ref),
                RelativeRms(Engine(x, n, twoD, TTwiddles::CorrectlyRounded), ref), RelativeRms(Fftw(x, n, twoD), ref),
                RelativeRms(Kiss(x, n, twoD), ref));
    std::fflush(stdout);
}

}  // namespace

int main()
{
    for (std::int32_t n : {8, 64, 256, 1000, 1024, 4096, 65536, 1 << 20, 1021, 1021 * 1021}) Measure(n, false);
    Measure(1021, true);
    return 0;
}
