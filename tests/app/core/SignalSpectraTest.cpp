// The generated signals' spectra, as the run computes them: peaks at the
// right bins with the right values, leakage between bins and what a Hann
// window does to it, and the closed forms of the impulse, pulse and blob.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>

#include "SignalRuns.h"

namespace {

constexpr double cPi = std::numbers::pi;

TComplex2DArray Spectrum(const QString& recipe, int size, TWindowChoice window = {})
{
    TRunSettings settings;
    settings.window = window;
    return SignalRunRecord(recipe, size, settings).result;
}

// The bin of frequency k on an axis of n bins.
int Bin(int k, int n)
{
    return ((k % n) + n) % n;
}

double Modulus(const TComplex& z)
{
    return std::hypot(z.Re, z.Im);
}

TEST(SignalSpectra, AGratingOnBinsIsThreeBinsMeanAndItsTwoFrequencies)
{
    constexpr int n = 64;
    const struct {
        int kx, ky;
    } cases[] = {{3, 5}, {-7, 0}, {0, 20}, {5, -31}, {32, 0}};
    for (const auto& c : cases) {
        const TComplex2DArray x = Spectrum(QStringLiteral("grating:kx=%1,ky=%2").arg(c.kx).arg(c.ky), n);
        // 127.5 (1 + cos): the mean at (0, 0), half the amplitude at (kx, ky) and
        // (-kx, -ky), which are one bin at kx = N/2.
        const double mean = 127.5 * n * n;
        const bool oneBin = Bin(c.kx, n) == Bin(-c.kx, n) && Bin(c.ky, n) == Bin(-c.ky, n);
        const double peak = oneBin ? mean : mean / 2;
        for (int v = 0; v < n; ++v)
            for (int u = 0; u < n; ++u) {
                double expected = 0;
                if (u == 0 && v == 0) expected = mean;
                if ((u == Bin(c.kx, n) && v == Bin(c.ky, n)) || (u == Bin(-c.kx, n) && v == Bin(-c.ky, n)))
                    expected = peak;
                ASSERT_NEAR(x[v][u].Re, expected, 1e-9 * mean) << c.kx << ", " << c.ky << " at " << u << ", " << v;
                ASSERT_NEAR(x[v][u].Im, 0, 1e-9 * mean) << c.kx << ", " << c.ky << " at " << u << ", " << v;
            }
    }
}

TEST(SignalSpectra, ASineOnABinIsTwoImaginaryPeaks)
{
    const TComplex2DArray x = Spectrum("sine:f=5,amp=0.5", 100);
    ASSERT_EQ(x.size(), 1u);
    for (int k = 0; k < 100; ++k) {
        const double im = k == 5 ? -127.5 * 0.5 * 50 : k == 95 ? 127.5 * 0.5 * 50 : 0;
        EXPECT_NEAR(x[0][k].Re, k == 0 ? 127.5 * 100 : 0, 1e-9) << k;
        EXPECT_NEAR(x[0][k].Im, im, 1e-9) << k;
    }
}

// Between two bins a grating leaks over the whole axis, falling as 1/distance;
// a Hann window trades a wider peak for leakage that falls as 1/distance^3.
TEST(SignalSpectra, BetweenBinsAGratingLeaksAndAHannWindowKeepsItNearThePeak)
{
    constexpr int n = 64;
    const auto farToPeak = [](const TComplex2DArray& x, double k) {
        double far = 0, peak = 0;
        for (int u = 0; u < n; ++u) {
            const int f = u < n / 2 ? u : u - n;
            const double distance = std::min({std::abs(f - k), std::abs(f + k), std::abs(double(f))});
            if (distance >= 12) far = std::max(far, Modulus(x[0][u]));
            if (std::abs(std::abs(f) - k) < 1) peak = std::max(peak, Modulus(x[0][u]));
        }
        return far / peak;
    };
    for (const double k : {3.5, 3.25}) {
        const QString recipe = QStringLiteral("grating:kx=%1").arg(k);
        const double plain = farToPeak(Spectrum(recipe, n), k);
        const double hann = farToPeak(Spectrum(recipe, n, {TWindowKind::Hann, 0}), k);
        EXPECT_GT(plain, 0.01) << k;
        EXPECT_LT(hann, 1e-3) << k;
        EXPECT_GT(plain / hann, 100) << k;
        // On a bin there is no leakage: nothing at all 12 bins away.
        EXPECT_LT(farToPeak(Spectrum("grating:kx=3", n), 3), 1e-12);
    }
}

// The periodic Hann window's spectrum is three bins, so a windowed grating
// on a bin spreads each peak over its two neighbours and no further.
TEST(SignalSpectra, AHannWindowedGratingOnABinTouchesOnlyTheNeighbouringBins)
{
    constexpr int n = 32;
    const TComplex2DArray x = Spectrum("grating:kx=5", n, {TWindowKind::Hann, 0});
    const double largest = Modulus(x[0][0]);
    int touched = 0;
    for (int v = 0; v < n; ++v)
        for (int u = 0; u < n; ++u) {
            const int fu = u < n / 2 ? u : u - n, fv = v < n / 2 ? v : v - n;
            const bool near = std::abs(fv) <= 1 && (std::abs(fu) <= 1 || std::abs(std::abs(fu) - 5) <= 1);
            if (near)
                touched += Modulus(x[v][u]) > 1e-6 * largest;
            else
                ASSERT_LT(Modulus(x[v][u]), 1e-12 * largest) << u << ", " << v;
        }
    EXPECT_EQ(touched, 27);  // 3 rows x (3 + 3 + 3) bins
    // Down the middle column: the window's own spectrum, N/2 and -N/4 twice,
    // times the row's: (N/2)^2 127.5 at the mean.
    EXPECT_NEAR(x[0][0].Re, 127.5 * 16 * 16, 1e-9 * largest);
    EXPECT_NEAR(x[1][0].Re, -127.5 * 16 * 8, 1e-9 * largest);
}

TEST(SignalSpectra, AnImpulsesSpectrumIsItsPhaseRamp)
{
    constexpr int n = 32;
    const TComplex2DArray x = Spectrum("impulse:x=3,y=5", n);
    for (int v = 0; v < n; ++v)
        for (int u = 0; u < n; ++u) {
            const std::complex<double> expected = 255.0 * std::polar(1.0, -2 * cPi * (3 * u + 5 * v) / n);
            ASSERT_NEAR(x[v][u].Re, expected.real(), 1e-10) << u << ", " << v;
            ASSERT_NEAR(x[v][u].Im, expected.imag(), 1e-10) << u << ", " << v;
        }
}

// Centred on sample 0 the pulse is even, so its spectrum is real: the
// periodic sinc 255 sin(pi k W / N) / sin(pi k / N).
TEST(SignalSpectra, APulseAtSampleZeroHasAPlainSincForItsSpectrum)
{
    for (const auto& [width, n] : {std::pair{9, 256}, std::pair{1, 16}, std::pair{31, 100}}) {
        const TComplex2DArray x = Spectrum(QStringLiteral("pulse:width=%1").arg(width), n);
        for (int k = 0; k < n; ++k) {
            const double sinc = k == 0 ? 255.0 * width : 255 * std::sin(cPi * k * width / n) / std::sin(cPi * k / n);
            ASSERT_NEAR(x[0][k].Re, sinc, 1e-10 * 255 * width) << width << " of " << n << " at " << k;
            ASSERT_NEAR(x[0][k].Im, 0, 1e-10 * 255 * width) << width << " of " << n << " at " << k;
        }
    }
}

TEST(SignalSpectra, AGaussianBlobHasAGaussianSpectrum)
{
    constexpr int n = 128;
    constexpr double sigma = 4;
    const TComplex2DArray x = Spectrum("blob:sigma=4", n);
    for (int k = 0; k <= 24; ++k) {
        const double expected = std::exp(-2 * cPi * cPi * sigma * sigma * k * k / (n * n));
        EXPECT_NEAR(Modulus(x[0][k]) / Modulus(x[0][0]), expected, 1e-9) << k;
        EXPECT_NEAR(Modulus(x[k][Bin(-k, n)]) / Modulus(x[0][0]), expected * expected, 1e-9) << k;
    }
}

TEST(SignalSpectra, ACheckerboardsFundamentalsLieOnTheDiagonals)
{
    constexpr int n = 64;
    const TComplex2DArray x = Spectrum("checker:cell=4", n);  // a period of 8: 8 cycles per image
    double largest = 0;
    int at = -1;
    for (int v = 0; v < n; ++v)
        for (int u = 0; u < n; ++u)
            if ((u != 0 || v != 0) && Modulus(x[v][u]) > largest) {
                largest = Modulus(x[v][u]);
                at = v * n + u;
            }
    EXPECT_TRUE(at == 8 * n + 8 || at == 8 * n + 56 || at == 56 * n + 8 || at == 56 * n + 56) << at;
    for (const auto& [u, v] : {std::pair{8, 8}, std::pair{56, 8}, std::pair{8, 56}, std::pair{56, 56}})
        EXPECT_NEAR(Modulus(x[v][u]), largest, 1e-9 * largest);
    for (const auto& [u, v] : {std::pair{8, 0}, std::pair{0, 8}, std::pair{16, 16}, std::pair{8, 16}})
        EXPECT_LT(Modulus(x[v][u]), 1e-9 * largest) << u << ", " << v;
}

TEST(SignalSpectra, AChirpsEnergyLiesBetweenItsStartAndEndFrequencies)
{
    constexpr int n = 512;
    const TComplex2DArray x = Spectrum("chirp:f0=20,f1=100", n);
    double inside = 0, all = 0;
    for (int k = 1; k < n; ++k) {
        const int f = std::abs(k < n / 2 ? k : k - n);
        const double energy = x[0][k].Re * x[0][k].Re + x[0][k].Im * x[0][k].Im;
        all += energy;
        if (f >= 20 && f <= 100) inside += energy;
    }
    EXPECT_GT(inside / all, 0.95);
}

}  // namespace
