// The real transforms: the values of the complex transform of the same real
// data, round trips, the half spectrum's ignored imaginary parts, and the
// same bits on every vector path and thread count.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/FFTPlan.h"
#include "engine/EngineSettings.h"
#include "engine/FFTs.h"
#include "engine/ReferenceDft.h"
#include "toolkit/FFT_KEP.h"

using namespace fftkep;

namespace {

// Spreads the real and imaginary parts of random complex points over consecutive reals. For count
// = 5 it draws (5 + 1) / 2 = 3 points and uses Re0, Im0, Re1, Im1, Re2; the last imaginary part is
// dropped. The count is 64-bit because RealMatrix passes n * n.
std::vector<double> RealPoints(std::int64_t count, std::uint64_t seed)
{
    const TComplexArray c = RandomPoints(static_cast<std::int32_t>((count + 1) / 2), seed);
    std::vector<double> x(static_cast<std::size_t>(count));
    for (std::int64_t j = 0; j < count; ++j) x[j] = j % 2 ? c[j / 2].Im : c[j / 2].Re;
    return x;
}

// Largest absolute difference, not scaled by the data. The loop runs over a, so b must be at least
// as long.
double MaxAbsDifference(const std::vector<double>& a, const std::vector<double>& b)
{
    double d = 0;
    for (std::size_t j = 0; j < a.size(); ++j) d = std::max(d, std::fabs(a[j] - b[j]));
    return d;
}

// Stricter than ==: 0.0 and -0.0 count as different. The sizes are compared first, so memcmp never
// reads past the shorter vector.
bool SameBits(const std::vector<double>& a, const std::vector<double>& b)
{
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0;
}

// Odd and even, primes up to the largest factor, mixed radices, powers of two
// and a million points.
const std::int32_t kLengths[] = {1,    2,    3,    4,    5,    6,    7,        8,     9,      12,  15,
                                 16,   17,   30,   64,   97,   100,  128,      210,   256,    480, 1000,
                                 1021, 1024, 2042, 2310, 3000, 4096, 3 * 1021, 65536, 1 << 20};

// The complex transform of the same data, with zero imaginary parts, serves as the expected
// spectrum. The inverse is then fed the computed half spectrum and must return the input itself,
// so it has to include the 1/n scaling.
TEST(RealTransforms, MatchTheComplexTransformAndComeBack)
{
    for (std::int32_t n : kLengths) {
        const std::vector<double> x = RealPoints(n, 17u * n + 3);
        TComplexArray full(static_cast<std::size_t>(n));
        for (std::int32_t j = 0; j < n; ++j) full[j] = {x[j], 0.0};
        ForwardFFT(full.data(), full.data(), n, TTwiddles::CorrectlyRounded);
        // Real input gives Y[n - k] = conj(Y[k]), so bins 0 to n/2 hold everything: 5 bins for n =
        // 8, 3 for n = 5. Cutting the full spectrum to that length lets it be compared bin by bin.
        full.resize(static_cast<std::size_t>(n / 2 + 1));

        TComplexArray half(static_cast<std::size_t>(n / 2 + 1));
        RealForwardFFT(x.data(), half.data(), n);
        EXPECT_LT(RelativeError(half, full), 1e-12) << "N = " << n;
        EXPECT_EQ(half[0].Im, 0.0) << "N = " << n;
        // Bin n/2 exists as a bin of its own only for even n. There, as in bin 0, the sum has only
        // real terms (the inputs with alternating signs), so the imaginary part must be exactly
        // zero, not merely small.
        if (n % 2 == 0) {
            EXPECT_EQ(half[n / 2].Im, 0.0) << "N = " << n;
        }

        std::vector<double> back(static_cast<std::size_t>(n));
        RealInverseFFT(half.data(), back.data(), n);
        EXPECT_LT(MaxAbsDifference(back, x), 1e-12) << "N = " << n;
    }
}

// The expected values come from the long double sum instead of the engine, so an error shared by
// its real and complex transforms would still show. The direct sum costs n * n steps, which is why
// the lengths stay small.
TEST(RealTransforms, AgreeWithADirectDftForSmallLengths)
{
    for (std::int32_t n : {1, 2, 3, 5, 8, 11, 12, 30, 64, 97, 256}) {
        const std::vector<double> x = RealPoints(n, 5u * n);
        TComplexArray c(static_cast<std::size_t>(n));
        for (std::int32_t j = 0; j < n; ++j) c[j] = {x[j], 0.0};
        TComplexArray expected = ReferenceDft(c);
        expected.resize(static_cast<std::size_t>(n / 2 + 1));
        TComplexArray got(expected.size());
        RealForwardFFT(x.data(), got.data(), n);
        EXPECT_LT(RelativeError(got, expected), 1e-13) << "N = " << n;
    }
}

// Inverts one random half spectrum twice, changing only the imaginary parts of bin 0 and, for even
// n, bin n/2. The results must agree in every bit, since even a tiny contribution from those parts
// would be an error. For n = 7 the last bin, 3, is an ordinary one and keeps its imaginary part.
TEST(RealTransforms, TheInverseIgnoresTheImaginaryPartsThatAreZeroForRealData)
{
    for (std::int32_t n : {1, 2, 7, 8, 1000, 1021}) {
        TComplexArray y = RandomPoints(n / 2 + 1, 99u + n);
        std::vector<double> plain(static_cast<std::size_t>(n)), noisy(plain.size());
        y[0].Im = 0;
        if (n % 2 == 0) y[n / 2].Im = 0;
        RealInverseFFT(y.data(), plain.data(), n);
        y[0].Im = 123.0;
        if (n % 2 == 0) y[n / 2].Im = -45.0;
        RealInverseFFT(y.data(), noisy.data(), n);
        EXPECT_TRUE(SameBits(plain, noisy)) << "N = " << n;
    }
}

// n x n real matrix, row-major.
std::vector<double> RealMatrix(std::int32_t n, std::uint64_t seed)
{
    return RealPoints(static_cast<std::int64_t>(n) * n, seed);
}

// Only the second dimension is halved: the 2-D half spectrum has n rows of m = n/2 + 1 bins each.
TEST(RealTransforms, TwoDimensionsMatchTheComplexTransformAndComeBack)
{
    for (std::int32_t n : {1, 2, 3, 5, 8, 9, 12, 17, 64, 100, 255, 256, 1021}) {
        const std::vector<double> x = RealMatrix(n, 7u * n + 1);
        const std::size_t m = static_cast<std::size_t>(n) / 2 + 1;
        TComplexArray full(static_cast<std::size_t>(n) * n);
        for (std::size_t i = 0; i < full.size(); ++i) full[i] = {x[i], 0.0};
        const TFFTPlan plan(n);
        plan.Forward2D(full.data());
        TComplexArray expected;
        // Keeps the first m bins of each full row. For n = 5, m is 3, the rows start at 0, 5 and
        // so on, and expected ends up with 15 points.
        for (std::int32_t i = 0; i < n; ++i)
            expected.insert(expected.end(), full.begin() + i * n, full.begin() + i * n + m);

        TComplexArray half(static_cast<std::size_t>(n) * m);
        plan.RealForward2D(x.data(), half.data());
        EXPECT_LT(RelativeError(half, expected), 1e-12) << "n = " << n;

        std::vector<double> back(x.size()), overwriting(x.size());
        plan.RealInverse2D(half.data(), back.data());
        EXPECT_LT(MaxAbsDifference(back, x), 1e-12) << "n = " << n;
        // Runs last because half may not be relied on after it. Matching bits also depend on
        // RealInverse2D having left half unchanged.
        plan.RealInverse2DOverwriting(half.data(), overwriting.data());
        EXPECT_TRUE(SameBits(overwriting, back)) << "n = " << n;
    }
}

// The tests change engine settings that outlast a single call. TearDown also runs after a failed
// expectation, so the last setting tried does not carry over into later tests.
class RealTransformBits : public ::testing::Test {
protected:
    void TearDown() override
    {
        SetFFTVectorPath(TVectorPath::Best);
        SetFFTThreadCount(1 << 20);
    }
};

std::vector<double> AsDoubles(const TComplexArray& c)
{
    std::vector<double> d;
    for (const TComplex& v : c) {
        d.push_back(v.Re);
        d.push_back(v.Im);
    }
    return d;
}

// The first setting's results become the reference for all the others. The 1-D lengths lie on both
// sides of the threading threshold: 4096 is below 2^15, 107520 and 131072 are above.
TEST_F(RealTransformBits, AreTheSameOnEveryPathAndThreadCount)
{
    const std::vector<TEngineSetting> settings = AllEngineSettings();
    // 1-D: threaded from 2^15 points; 2-D: from 512 x 512.
    for (std::int32_t n : {6, 64, 256, 1000, 1021, 4096, 3 * 5 * 7 * 1024, 1 << 17}) {
        const std::vector<double> x = RealPoints(n, 3u * n);
        std::vector<double> firstForward, firstInverse;
        for (const TEngineSetting& s : settings) {
            UseEngineSetting(s);
            TComplexArray y(static_cast<std::size_t>(n / 2 + 1));
            RealForwardFFT(x.data(), y.data(), n);
            std::vector<double> back(x.size());
            // The inverse takes this setting's own forward result, so when both checks fail, the
            // inverse mismatch may only follow from the forward one.
            RealInverseFFT(y.data(), back.data(), n);
            // Empty means that no setting has run yet for this length; a half spectrum has at
            // least one bin, so it is filled after the first round.
            if (firstForward.empty()) {
                firstForward = AsDoubles(y);
                firstInverse = back;
                continue;
            }
            EXPECT_TRUE(SameBits(AsDoubles(y), firstForward)) << "forward N = " << n << DescribeEngineSetting(s);
            EXPECT_TRUE(SameBits(back, firstInverse)) << "inverse N = " << n << DescribeEngineSetting(s);
        }
    }
    for (std::int32_t n : {7, 64, 100, 513, 768}) {
        const std::vector<double> x = RealMatrix(n, 11u * n);
        // One plan serves every setting, so its results must not depend on the setting in force
        // when it was built.
        const TFFTPlan plan(n);
        std::vector<double> firstForward, firstInverse;
        for (const TEngineSetting& s : settings) {
            UseEngineSetting(s);
            TComplexArray y(static_cast<std::size_t>(n) * (n / 2 + 1));
            plan.RealForward2D(x.data(), y.data());
            std::vector<double> back(x.size());
            plan.RealInverse2D(y.data(), back.data());
            if (firstForward.empty()) {
                firstForward = AsDoubles(y);
                firstInverse = back;
                continue;
            }
            EXPECT_TRUE(SameBits(AsDoubles(y), firstForward)) << "2-D forward n = " << n << DescribeEngineSetting(s);
            EXPECT_TRUE(SameBits(back, firstInverse)) << "2-D inverse n = " << n << DescribeEngineSetting(s);
        }
    }
}

TEST(RealTransforms, RefuseWhatTheComplexTransformRefuses)
{
    // 1031 is a prime above 1021, the largest factor used in the length tables, so 2 * 1031 is
    // refused as well. The 2-D call must throw before touching any data: these buffers are far
    // smaller than a 1031 x 1031 matrix.
    std::vector<double> x(2 * 1031);
    TComplexArray y(x.size());
    EXPECT_THROW(RealForwardFFT(x.data(), y.data(), -1), std::invalid_argument);
    EXPECT_THROW(RealInverseFFT(y.data(), x.data(), -1), std::invalid_argument);
    EXPECT_THROW(RealForwardFFT(x.data(), y.data(), 2 * 1031), EMathError);
    EXPECT_THROW(RealInverseFFT2D(y.data(), x.data(), 1031), EMathError);
    // Nothing to do, nothing touched.
    y[0] = {5, 6};
    RealForwardFFT(x.data(), y.data(), 0);
    EXPECT_EQ(y[0].Re, 5);
}

}  // namespace
