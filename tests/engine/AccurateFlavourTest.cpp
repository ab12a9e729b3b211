// The accurate flavour (TTwiddles::CorrectlyRounded): its constants and roots
// are the nearest doubles, its results are within a few units of rounding of
// the exact transform, and its bits, like the default's, do not depend on the
// vector path or the thread count.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/FFTs.h"
#include "engine/LiteralReference.h"
#include "engine/ReferenceDft.h"
#include "engine/detail/Butterflies.h"
#include "engine/detail/Twiddles.h"
#include "toolkit/FFT_KEP.h"

using namespace fftkep;

namespace {

constexpr long double kPi = 3.141592653589793238462643383279502884L;

// Whether got is the double nearest to exact, allowing for the error of the
// long double value itself (slack: that of an angle up to 2 pi in long double).
bool IsNearest(double got, long double exact, long double slack = 4e-19L)
{
    // Half the gap to the next double above is the largest error a correct rounding can leave. For
    // got = 0.5 the gap is 2^-53, so halfUlp is 2^-54, about 5.6e-17, and the slack adds under one
    // percent. The target 2 * mag + 1 lies above mag even when mag is 0, so nextafter steps
    // upward. A got of exactly 0 passes through the slack, since the long double cosine of a
    // rounded pi / 2 is tiny but not zero.
    const double mag = std::fabs(got);
    const long double halfUlp = (static_cast<long double>(std::nextafter(mag, 2 * mag + 1)) - mag) / 2;
    return std::fabs(static_cast<long double>(got) - exact) <= halfUlp + slack;
}

TEST(AccurateFlavour, ButterflyConstantsAreTheNearestDoubles)
{
    using K = fft_detail::TAccurateConstants;
    // s1 also serves as the sine of 4 pi / 5, which equals that of pi / 5. The radix-5 constants
    // are sums and differences of these values: c1 + c2 is -0.5, so c5Sum comes to -1.25, and s2 -
    // s1 is about 0.3633. They are combined in long double so that rounding to double happens
    // once, at the end.
    const long double s1 = std::sin(kPi / 5), s2 = std::sin(2 * kPi / 5);
    const long double c1 = std::cos(2 * kPi / 5), c2 = std::cos(4 * kPi / 5);
    const struct {
        const char* name;
        double value;
        long double exact;
    } cases[] = {
        {"c3Sum", K::c3Sum, std::cos(2 * kPi / 3) - 1},
        {"c3Sin", K::c3Sin, std::sin(kPi / 3)},
        {"c5Sum", K::c5Sum, (c1 + c2) / 2 - 1},
        {"c5Diff", K::c5Diff, (c1 - c2) / 2},
        {"c5Sin", K::c5Sin, -s2},
        {"c5SinSum", K::c5SinSum, -(s2 + s1)},
        {"c5SinDiff", K::c5SinDiff, s2 - s1},
        {"c8", K::c8, std::sqrt(0.5L)},
    };
    for (const auto& c : cases) EXPECT_TRUE(IsNearest(c.value, c.exact)) << c.name << " = " << c.value;
}

TEST(AccurateFlavour, EveryRootOfUnityIsTheNearestDouble)
{
    // Lengths with 8, 4, 2 or no factor of two go by different symmetries.
    for (std::int32_t n : {1, 2, 3, 4, 5, 6, 8, 12, 20, 24, 1000, 1021, 1024, 1020, 4096, 8 * 3 * 5 * 7 * 11}) {
        const fft_detail::TRootsOfUnity roots(n);
        int wrong = 0;
        for (std::int32_t m = 0; m < n; ++m) {
            // The product is formed in long double before the division, so m / n is not cut to an
            // integer. Roots run clockwise, as the forward transform needs, hence the minus sign
            // on the sine below.
            const long double a = 2 * kPi * m / n;
            const TComplex w = roots.Root(m);
            if (!IsNearest(w.Re, std::cos(a)) || !IsNearest(w.Im, -std::sin(a))) {
                // Only the first three bad roots are listed, but counting goes on so that the
                // check after the loop reports the total.
                if (++wrong <= 3) ADD_FAILURE() << "n = " << n << ", m = " << m;
            }
        }
        EXPECT_EQ(wrong, 0) << "n = " << n;
    }
}

// Root of the summed squared error over the summed squared size of exact. For got = {1, 0} and
// exact = {2, 0} that is sqrt(1 / 4) = 0.5. The caller must pass an exact at least as long as got
// and not all zero, or the division has no meaning.
double RelativeRms(const TComplexArray& got, const TComplexArray& exact)
{
    long double err = 0, norm = 0;
    for (std::size_t i = 0; i < got.size(); ++i) {
        const long double dr = static_cast<long double>(got[i].Re) - exact[i].Re;
        const long double di = static_cast<long double>(got[i].Im) - exact[i].Im;
        err += dr * dr + di * di;
        norm += static_cast<long double>(exact[i].Re) * exact[i].Re + static_cast<long double>(exact[i].Im) * exact[i].Im;
    }
    return static_cast<double>(std::sqrt(err / norm));
}

// Relative RMS error of forward and inverse against the long double DFT. The
// bound is a few units of rounding; chained twiddles and 14-digit constants
// miss it by far from about a thousand points on, which the test shows too.
TEST(AccurateFlavour, ResultsAreWithinAFewRoundingsOfTheExactTransform)
{
    // The two lengths with a prime factor near a thousand, 1021 and 3 * 1019, get nearly twice the
    // bound of the others.
    const struct {
        std::int32_t n;
        double bound;
    } cases[] = {
        {8, 4e-16},    {60, 6e-16},   {64, 6e-16},   {243, 6e-16},   {256, 6e-16},  {1000, 6e-16},
        {1024, 6e-16}, {3125, 6e-16}, {4096, 6e-16}, {2310, 6e-16},  {1021, 1.1e-15}, {3 * 1019, 1.1e-15},
    };
    for (const auto& c : cases) {
        const TComplexArray x = RandomPoints(c.n, 4242 + c.n);
        const TComplexArray exactForward = ReferenceDft(x, -1);
        TComplexArray exactInverse = ReferenceDft(x, 1);
        // The reference with sign +1 is a plain sum, while Inverse includes the factor 1 / n, so
        // the reference is scaled here before the comparison.
        for (auto& z : exactInverse) z = {z.Re / c.n, z.Im / c.n};
        const TFFTPlan accurate(c.n, TTwiddles::CorrectlyRounded);
        TComplexArray y(c.n);
        accurate.Forward(x.data(), y.data());
        EXPECT_LE(RelativeRms(y, exactForward), c.bound) << "forward N = " << c.n;
        // The inverse starts from x again, not from the forward result, so its error is measured
        // by itself.
        accurate.Inverse(x.data(), y.data());
        EXPECT_LE(RelativeRms(y, exactInverse), c.bound) << "inverse N = " << c.n;
        // A plan made without a flavour must miss the bound by more than four times: at 1000
        // points its error has to exceed 2.4e-15. This shows that the bounds above really separate
        // the two flavours. Shorter lengths and 1021 are not held to it.
        if (c.n >= 1000 && c.n != 1021) {
            TFFTPlan(c.n).Forward(x.data(), y.data());
            EXPECT_GT(RelativeRms(y, exactForward), 4 * c.bound) << "the literal algorithm, N = " << c.n;
        }
    }
}

TEST(AccurateFlavour, InverseUndoesForward)
{
    for (std::int32_t n : {1, 2, 7, 10, 97, 1000, 1021, 65536, 1 << 20}) {
        const TComplexArray x = RandomPoints(n, 77 + n);
        TComplexArray y(n);
        ForwardFFT(x.data(), y.data(), n, TTwiddles::CorrectlyRounded);
        // The inverse runs in place, so this also covers equal input and output pointers. The
        // errors of both directions add up in y, which is then compared with the original x.
        InverseFFT(y.data(), y.data(), n, TTwiddles::CorrectlyRounded);
        EXPECT_LE(RelativeRms(y, x), n == 1021 ? 3e-15 : 1e-15) << "N = " << n;
    }
}

// Fixture for tests that switch the vector path and the thread count. Both settings outlive the
// call that makes them, so TearDown puts them back, also after a failed ASSERT, and later tests do
// not inherit a narrowed setting.
class AccurateBits : public ::testing::Test {
protected:
    void TearDown() override
    {
        SetFFTVectorPath(TVectorPath::Best);
        SetFFTThreadCount(1 << 20);
    }

    struct Setting {
        TVectorPath path;
        int threads;
    };

    // Every vector path this processor runs, at one and two threads; the
    // first is the portable path on one thread.
    static std::vector<Setting> Settings(bool twoThreads)
    {
        std::vector<Setting> settings;
        for (TVectorPath path : {TVectorPath::Portable, TVectorPath::Avx2, TVectorPath::Avx512}) {
            // Probing a path also selects it, so after this function the last accepted path is in
            // force. Callers must apply a setting with Use before relying on it. Where all three
            // paths are accepted and twoThreads is true, the result has six entries, with one
            // thread before two on each path.
            if (!SetFFTVectorPath(path)) continue;
            settings.push_back({path, 1});
            if (twoThreads) settings.push_back({path, 2});
        }
        return settings;
    }

    static std::string Describe(const Setting& s)
    {
        return " path " + std::to_string(static_cast<int>(s.path)) + ", threads " + std::to_string(s.threads);
    }

    static void Use(const Setting& s)
    {
        SetFFTVectorPath(s.path);
        SetFFTThreadCount(s.threads);
    }
};

TEST_F(AccurateBits, SameOnEveryPathAndThreadCount1D)
{
    std::vector<std::int32_t> lengths;
    for (std::int32_t n = 1; n <= 1100; ++n)
        if (FFTLengthAccepted(n)) lengths.push_back(n);
    for (std::int32_t n : {4096, 8192, 65536, 3 * 5 * 7 * 11 * 13 * 2, 1 << 20, 1021 * 5, 1021 * 8, 1021 * 1021})
        lengths.push_back(n);
    for (std::int32_t n : lengths) {
        // Two threads are tried from 8192 points on; shorter lengths run on one thread only, which
        // keeps the long list of small lengths quick.
        const auto settings = Settings(n >= 8192);
        const TComplexArray x = RandomPoints(n, 5 * n + 3);
        // One plan serves all settings, so the settings are switched between calls on an existing
        // plan and not before building it.
        const TFFTPlan plan(n, TTwiddles::CorrectlyRounded);
        TComplexArray refForward(n), refInverse(n);
        for (std::size_t i = 0; i < settings.size(); ++i) {
            Use(settings[i]);
            // The forward transform runs out of place and the inverse in place on a copy of x, so
            // both ways of calling are held to the same bits across settings.
            TComplexArray forward(n), inverse = x;
            plan.Forward(x.data(), forward.data());
            plan.Inverse(inverse.data(), inverse.data());
            // The first setting supplies the reference and has nothing to be compared with yet.
            if (i == 0) {
                refForward = forward;
                refInverse = inverse;
                continue;
            }
            ASSERT_TRUE(BitwiseEqual(forward, refForward)) << "forward N = " << n << Describe(settings[i]);
            ASSERT_TRUE(BitwiseEqual(inverse, refInverse)) << "inverse in place N = " << n << Describe(settings[i]);
        }
    }
}

TEST_F(AccurateBits, TwoDimensionalIsRowsThenColumnsOnEveryPath)
{
    for (std::int32_t n : {8, 60, 64, 243, 1021}) {
        TComplexArray matrix;
        for (std::int32_t i = 0; i < n; ++i) {
            const TComplexArray row = RandomPoints(n, 900 + i);
            matrix.insert(matrix.end(), row.begin(), row.end());
        }
        // Rows, then columns, by the 1-D transform of the same flavour.
        const TFFTPlan plan(n, TTwiddles::CorrectlyRounded);
        // The expected matrix is computed under whatever path and thread count are in force at
        // this point. That is enough, because the 1-D bits are required not to depend on them by
        // the test above.
        TComplexArray expected = matrix, line(n);
        for (std::int32_t i = 0; i < n; ++i) plan.Forward(&expected[i * n], &expected[i * n]);
        for (std::int32_t c = 0; c < n; ++c) {
            // Column c is spread over the row-major block with a stride of n, so it is gathered
            // into line, transformed there and written back.
            for (std::int32_t r = 0; r < n; ++r) line[r] = expected[r * n + c];
            plan.Forward(line.data(), line.data());
            for (std::int32_t r = 0; r < n; ++r) expected[r * n + c] = line[r];
        }
        for (const auto& s : Settings(true)) {
            Use(s);
            // Forward2D overwrites its argument, so a fresh copy is needed for each setting.
            TComplexArray got = matrix;
            plan.Forward2D(got.data());
            ASSERT_TRUE(BitwiseEqual(got, expected)) << "size " << n << Describe(s);
        }
    }
}

TEST(AccurateFlavour, PlanCacheKeepsTheFlavoursApart)
{
    const std::int32_t n = 4096;
    const TComplexArray x = RandomPoints(n, 11);
    TComplexArray literal(n), chained(n), accurate(n), again(n), direct(n);
    LiteralForwardFFT(x.data(), literal.data(), n);
    // Alternating on one thread: the thread's last plan must not stand in for the other flavour.
    ForwardFFT(x.data(), chained.data(), n);
    ForwardFFT(x.data(), accurate.data(), n, TTwiddles::CorrectlyRounded);
    ForwardFFT(x.data(), again.data(), n, TTwiddles::Chained);
    // This plan is constructed directly and does not come from the cache, which makes it an
    // independent reference for the accurate result.
    TFFTPlan(n, TTwiddles::CorrectlyRounded).Forward(x.data(), direct.data());
    EXPECT_TRUE(BitwiseEqual(chained, literal));
    EXPECT_TRUE(BitwiseEqual(again, literal));
    EXPECT_TRUE(BitwiseEqual(accurate, direct));
    // The flavours must differ at this length. If they gave equal bits, the three checks above
    // would pass even with a cache that ignored the flavour.
    EXPECT_FALSE(BitwiseEqual(accurate, literal));

    // Both handles are held while they are compared, so the two plans exist at the same time and
    // different handles mean different plans. Asking again for the accurate flavour must then
    // return the first plan, not a new one.
    const auto a = CachedFFTPlan(n, TTwiddles::CorrectlyRounded);
    const auto s = CachedFFTPlan(n);
    EXPECT_NE(a, s);
    EXPECT_EQ(a->Twiddles(), TTwiddles::CorrectlyRounded);
    EXPECT_EQ(s->Twiddles(), TTwiddles::Chained);
    EXPECT_EQ(CachedFFTPlan(n, TTwiddles::CorrectlyRounded), a);
}

TEST(AccurateFlavour, RefusesWhatTheDefaultRefuses)
{
    // The kind of error matters: a length of zero or an unknown flavour is an invalid argument,
    // while 1031, the next prime after the accepted 1021, is an EMathError. A plan of length zero
    // is refused, yet ForwardFFT with zero points returns and leaves z as it was.
    EXPECT_THROW(TFFTPlan(0, TTwiddles::CorrectlyRounded), std::invalid_argument);
    EXPECT_THROW(TFFTPlan(1031, TTwiddles::CorrectlyRounded), EMathError);
    EXPECT_THROW(TFFTPlan(64, static_cast<TTwiddles>(7)), std::invalid_argument);
    TComplex z{1, 2};
    EXPECT_THROW(ForwardFFT(&z, &z, -1, TTwiddles::CorrectlyRounded), std::invalid_argument);
    ForwardFFT(&z, &z, 0, TTwiddles::CorrectlyRounded);  // nothing to do
    EXPECT_EQ(z.Re, 1.0);
}

}  // namespace
