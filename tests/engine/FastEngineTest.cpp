// The planned, vectorised and threaded engine must give exactly the bits of
// the pass-by-pass algorithm, whatever the path, thread count or aliasing.
#include <gtest/gtest.h>

#include <cstddef>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "engine/EngineSettings.h"
#include "engine/FFTs.h"
#include "engine/LiteralReference.h"
#include "engine/ReferenceDft.h"
#include "toolkit/FFT_KEP.h"

using namespace fftkep;

namespace {

using Setting = TEngineSetting;
const std::vector<Setting> kSettings = AllEngineSettings();

std::vector<Setting> OneThread()
{
    std::vector<Setting> settings;
    for (const auto& s : kSettings)
        if (s.threads == 1) settings.push_back(s);
    return settings;
}

class FastEngine : public ::testing::Test {
protected:
    void TearDown() override
    {
        SetFFTVectorPath(TVectorPath::Best);
        SetFFTThreadCount(1 << 20);  // back to all threads
    }

    static void Use(const Setting& s) { UseEngineSetting(s); }

    // Forward and inverse, separate and in place, against the reference.
    static void ExpectSameBits(std::int32_t n, const std::vector<Setting>& settings)
    {
        const TComplexArray x = RandomPoints(n, static_cast<std::uint64_t>(n) * 31 + 7);
        TComplexArray refForward(n), refInverse(n);
        LiteralForwardFFT(x.data(), refForward.data(), n);
        LiteralInverseFFT(x.data(), refInverse.data(), n);
        for (const auto& s : settings) {
            Use(s);
            TComplexArray separate(n), inPlace = x;
            ForwardFFT(x.data(), separate.data(), n);
            ForwardFFT(inPlace.data(), inPlace.data(), n);
            ASSERT_TRUE(BitwiseEqual(separate, refForward)) << "forward N = " << n << Describe(s);
            ASSERT_TRUE(BitwiseEqual(inPlace, refForward)) << "forward in place N = " << n << Describe(s);
            inPlace = x;
            InverseFFT(x.data(), separate.data(), n);
            InverseFFT(inPlace.data(), inPlace.data(), n);
            ASSERT_TRUE(BitwiseEqual(separate, refInverse)) << "inverse N = " << n << Describe(s);
            ASSERT_TRUE(BitwiseEqual(inPlace, refInverse)) << "inverse in place N = " << n << Describe(s);
        }
    }

    // Forward and inverse of one random n x n matrix against rows then
    // columns: through the toolkit's FFT2D (row pointers) and through a plan
    // on one row-major block.
    static void ExpectSame2D(std::int32_t n, const std::vector<Setting>& settings)
    {
        TComplex2DArray original(n);
        for (std::int32_t i = 0; i < n; ++i) original[i] = RandomPoints(n, 1000 + n * 7 + i);
        const TFFTPlan plan(n);
        for (int direction : {1, -1}) {
            TComplex2DArray ref = original;
            LiteralFFT2D(direction, n, ref);
            for (const auto& s : settings) {
                Use(s);
                TComplex2DArray m = original;
                FFT2D(static_cast<std::int8_t>(direction), n, m);
                TComplexArray block;
                for (const auto& row : original) block.insert(block.end(), row.begin(), row.end());
                if (direction > 0)
                    plan.Forward2D(block.data());
                else
                    plan.Inverse2D(block.data());
                for (std::int32_t i = 0; i < n; ++i) {
                    ASSERT_TRUE(BitwiseEqual(m[i], ref[i]))
                        << "size " << n << " direction " << direction << " row " << i << Describe(s);
                    const TComplexArray blockRow(block.begin() + i * n, block.begin() + (i + 1) * n);
                    ASSERT_TRUE(BitwiseEqual(blockRow, ref[i]))
                        << "row-major, size " << n << " direction " << direction << " row " << i << Describe(s);
                }
            }
        }
    }

    static std::string Describe(const Setting& s) { return DescribeEngineSetting(s); }
};

TEST_F(FastEngine, EveryLengthUpTo4096)
{
    for (std::int32_t n = 1; n <= 4096; ++n) {
        if (!FFTLengthAccepted(n)) continue;
        ExpectSameBits(n, OneThread());  // lengths this short never use a second thread
    }
}

TEST_F(FastEngine, LargeLengthsOnEveryPathAndThreadCount)
{
    for (std::int32_t n : {8192, 65536, 3 * 5 * 7 * 11 * 13 * 2, 1 << 20, 1021 * 1021}) {
        ExpectSameBits(n, kSettings);
    }
}

TEST_F(FastEngine, SignedZerosAndSpecialValuesPassLikeTheReference)
{
    // Data number 0 is never multiplied by a twiddle: -0 stays -0 there.
    for (std::int32_t n : {16, 64, 256, 1000}) {
        TComplexArray x(n, TComplex{-0.0, -0.0});
        for (std::int32_t i = 0; i < n; i += 3) x[i] = {-0.0, 1e-310};
        TComplexArray ref(n), got(n);
        LiteralForwardFFT(x.data(), ref.data(), n);
        ForwardFFT(x.data(), got.data(), n);
        EXPECT_TRUE(BitwiseEqual(got, ref)) << n;
    }
}

TEST_F(FastEngine, TwoDimensionsMatchRowsThenColumns)
{
    std::vector<std::int32_t> sizes;
    for (std::int32_t n = 1; n <= 40; ++n) sizes.push_back(n);
    for (std::int32_t n : {64, 100, 128, 256, 257, 1024}) sizes.push_back(n);
    for (std::int32_t n : sizes) ExpectSame2D(n, kSettings);
}

// Past 2048 x 2048 the matrix is transformed inside its own rows instead of a
// column-block copy: the same bits, with scratch of a few rows.
TEST_F(FastEngine, LargeMatricesInsideTheirRowsMatchRowsThenColumns)
{
    struct Case {
        std::int32_t n;
        const char* why;
    };
    const Case cases[] = {
        {2079, "3^3 * 7 * 11: odd radices, the last column block three wide"},
        {2100, "2^2 * 3 * 5^2 * 7: whole column blocks only"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        ExpectSame2D(c.n, kSettings);
    }
}

// The odd butterfly computes several output pairs at once: in the lanes of
// one transform (a single pass, or the data numbers left over beside whole
// vectors) or interleaved across four transforms in the lanes.
TEST_F(FastEngine, OddPrimeButterfliesOnEveryPathAndThreadCount)
{
    struct Case {
        std::int32_t n;
        const char* why;
    };
    const Case oneD[] = {
        {7, "h = 3: fewer pairs than lanes, scalar pairs side by side"},
        {13, "h = 6: one set of four scalar pairs and two more"},
        {17, "h = 8: exactly two vectors of pairs"},
        {19, "h = 9: two vectors, then one with three idle lanes"},
        {23, "h = 11: two vectors, then one with one idle lane"},
        {29, "h = 14: two vectors twice, the second with two idle lanes"},
        {97, "h = 48: whole pairs of vectors"},
        {251, "h = 125"},
        {1021, "the largest prime: root indices up to 2.5 n in the repeated roots"},
        {2 * 1021, "the 1021 pass across data numbers, one group at a time"},
        {3 * 1021, "three groups of the 1021 pass"},
        {4 * 251, "the 251 pass in the lanes of four runs"},
        {11 * 1021, "radix 11 after 1021: data number 1020 left over beside whole vectors"},
        {97 * 1021, "radix 97 after 1021: the left-over data number in the lanes of one group"},
        {89 * 59 * 7, "radix 59 after 89: h = 29 with idle lanes, left over beside whole vectors"},
        {31, "h = 15: output pairs of one group in lanes, the last vector with one idle lane"},
        {41, "h = 20: two whole vectors of output pairs, then one with idle lanes"},
        {47, "h = 23: a last vector of output pairs idle in its last lane"},
        {113, "h = 56: whole pairs of vectors of output pairs, then one"},
        {4 * 1021, "the 1021 pass in the lanes of four runs: a half-vector chunk on eight lanes"},
        {8 * 1021, "the 1021 pass in the lanes of eight runs"},
        {8 * 17, "h = 8 in the lanes of runs"},
        {8 * 23, "h = 11 in the lanes of runs"},
        {4 * 31, "h = 15 in the lanes of four runs"},
        {8 * 127, "h = 63 in the lanes of runs"},
        {5 * 1021, "five groups of the 1021 pass: a whole vector of data numbers and one left over"},
        {12 * 1021, "twelve runs: one whole chunk of eight, then a half-vector chunk"},
    };
    for (const auto& c : oneD) {
        SCOPED_TRACE(c.why);
        ExpectSameBits(c.n, kSettings);
    }
    // Rows and columns in lanes: odd h, and each remainder of output pairs
    // and of rows past whole vectors.
    for (std::int32_t n : {97, 251, 43, 53, 61, 113, 127, 3 * 41, 1021}) ExpectSame2D(n, kSettings);
}

// What a fresh thread keeps after one call (its workspace is its own).
std::size_t ScratchKeptAfter(void (*call)())
{
    std::size_t kept = 0;
    std::thread([&] {
        call();
        kept = FFTScratchBytes();
    }).join();
    return kept;
}

TEST_F(FastEngine, LargeCallsDoNotPinTheirScratch)
{
    constexpr std::size_t kMiB = std::size_t(1) << 20;
    SetFFTThreadCount(2);
    // 2-D past 2048 x 2048: lane buffers and row pointers only, 16 bytes per
    // element of a row and lane (four lanes, eight on the AVX-512 path) for
    // each of at most two workers, not a matrix copy.
    const std::size_t rows2D = ScratchKeptAfter([] {
        TComplex2DArray m(2079, TComplexArray(2079, TComplex{1.0, -1.0}));
        FFT2D(cForward, 2079, m);
    });
    EXPECT_GT(rows2D, 0u);
    EXPECT_LE(rows2D, 2 * 128 * 2079 + 8 * 2079 + 64 * 1024);
    // 1-D of 6 million points: its 96 MB of split parts are freed on return.
    const std::size_t large1D = ScratchKeptAfter([] {
        TComplexArray x(6000000, TComplex{0.5, 0.25});
        ForwardFFT(x.data(), x.data(), 6000000);
    });
    EXPECT_LT(large1D, kMiB);
    // A 1-D call of a million points keeps its 16 MB for the next call.
    const std::size_t kept1D = ScratchKeptAfter([] {
        TComplexArray x(1 << 20, TComplex{0.5, 0.25});
        ForwardFFT(x.data(), x.data(), 1 << 20);
    });
    EXPECT_GE(kept1D, 16 * kMiB);
    EXPECT_LE(kept1D, 80 * kMiB);
}

TEST_F(FastEngine, PlansAreSharedAndReusable)
{
    const auto a = CachedFFTPlan(360);
    EXPECT_EQ(a, CachedFFTPlan(360));
    EXPECT_EQ(a->Length(), 360);
    const TComplexArray x = RandomPoints(360, 1);
    TComplexArray viaPlan(360), viaEntry(360);
    a->Forward(x.data(), viaPlan.data());
    ForwardFFT(x.data(), viaEntry.data(), 360);
    EXPECT_TRUE(BitwiseEqual(viaPlan, viaEntry));
    EXPECT_THROW(TFFTPlan(1031), EMathError);
}

TEST_F(FastEngine, ErrorsFromOtherThreadsAreReported)
{
    const std::int32_t n = 1 << 16;
    for (const auto& s : kSettings) {
        Use(s);
        TComplexArray x(n);
        x[n - 1] = {std::numeric_limits<double>::max(), 0};
        x[n / 2 - 1] = {std::numeric_limits<double>::max(), 0};
        EXPECT_THROW(ForwardFFT(x.data(), x.data(), n), EOverflow) << Describe(s);

        // Large enough for two threads; 2079 is transformed inside its rows.
        for (std::int32_t side : {512, 2079}) {
            TComplex2DArray m(side, TComplexArray(side));
            m[side - 1][side - 1] = {std::numeric_limits<double>::max(), 0};
            m[side - 1][side / 2 - 1] = {std::numeric_limits<double>::max(), 0};
            EXPECT_THROW(FFT2D(cForward, side, m), EOverflow) << side << Describe(s);
        }
    }
}

}  // namespace
