// Periodic noise found, fitted and removed: the test photograph with 0 to 5
// gratings at fractional frequencies and random angles, stored as 8-bit
// pictures, on even, odd and prime sides.
#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <cmath>
#include <functional>
#include <complex>
#include <numbers>
#include <random>

#include "core/filters/FilteredRun.h"
#include "core/filters/NoiseFinder.h"
#include "core/run/RunRecord.h"

namespace {

// A cosine over the picture: kx and ky count cycles across one side and need not be whole, the
// phase is in radians.
struct TGrating {
    double kx, ky, amplitude, phase;
};

// The clean picture is one flat array, row after row, while the noisy one is kept by rows as a
// run's input. The gratings hold the amplitudes really added, after the contrast was lowered.
struct TNoisyPicture {
    int side = 0;
    std::vector<double> clean;  // the 8-bit clean picture
    TByte2DArray noisy;
    std::vector<TGrating> gratings;
};

// Divides a 32-bit draw by 2^32, so low can occur and high is excluded. Unlike the standard
// distributions, whose results differ between libraries, this gives the same draws everywhere for
// one seed.
double Uniform(std::mt19937& random, double low, double high)
{
    return low + (high - low) * (random() / 4294967296.0);
}

// The photograph's centred side x side crop with `count` gratings whose
// total power is `powerDb` above the picture's variance. The picture's
// contrast is lowered as far as needed for the sum to fit in 0..255
// unclipped, which keeps the power ratio.
TNoisyPicture NoisyPhotograph(int side, int count, double powerDb, unsigned seed)
{
    const QImage photo = QImage(QStringLiteral(FFT_TEST_PHOTOGRAPH)).convertToFormat(QImage::Format_Grayscale8);
    TNoisyPicture picture;
    picture.side = side;
    std::vector<double> grey;
    // The crop has to fit: a side longer than the photograph's would make these offsets negative.
    const int left = (photo.width() - side) / 2, top = (photo.height() - side) / 2;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) grey.push_back(photo.constScanLine(top + y)[left + x]);
    double mean = 0, variance = 0, deviation = 0;
    for (const double g : grey) mean += g;
    mean /= grey.size();
    for (const double g : grey) variance += (g - mean) * (g - mean), deviation = std::max(deviation, std::abs(g - mean));
    variance /= grey.size();

    std::mt19937 random(seed);
    // A cosine of amplitude a has the power a^2 / 2, so count of them reach the wanted total with
    // this amplitude. Two gratings at 10 dB, for example, get sqrt(10 * variance) each. Without
    // gratings the division by count must be skipped.
    const double each = count ? std::sqrt(2 * variance * std::pow(10, powerDb / 10) / count) : 0;
    while (static_cast<int>(picture.gratings.size()) < count) {
        // For side 256 this is 25.6 to about 98.5 cycles, clear of the lowest frequencies and
        // below the highest, 128. Half a turn of angles is enough, as the opposite direction
        // describes the same cosine.
        const double rho = Uniform(random, side / 10.0, side / 2.6);
        const double angle = Uniform(random, 0, std::numbers::pi);
        const TGrating g{rho * std::cos(angle), rho * std::sin(angle), each, Uniform(random, -3, 3)};
        // A grating appears at its frequency and at the negative of it, so a new one must keep
        // more than 8 cycles from both. One that is too near is dropped and drawn again.
        const bool apart = std::all_of(picture.gratings.begin(), picture.gratings.end(), [&](const TGrating& o) {
            return std::hypot(o.kx - g.kx, o.ky - g.ky) > 8 && std::hypot(o.kx + g.kx, o.ky + g.ky) > 8;
        });
        if (apart) picture.gratings.push_back(g);
    }
    // The largest excursion from 128 is then at most 120, leaving the sum between 8 and 248 before
    // rounding.
    const double scale = std::min(1.0, 120 / (deviation + count * each));
    for (TGrating& g : picture.gratings) g.amplitude *= scale;
    picture.noisy.assign(static_cast<std::size_t>(side), TByteDynArray(static_cast<std::size_t>(side)));
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            // The clean value is rounded before the gratings are added, so the reference is itself
            // an 8-bit picture and the later error does not include its rounding.
            const double clean = std::round(128 + scale * (grey[static_cast<std::size_t>(y) * side + x] - mean));
            double noisy = clean;
            for (const TGrating& g : picture.gratings)
                noisy += g.amplitude * std::cos(2 * std::numbers::pi * (g.kx * x + g.ky * y) / side + g.phase);
            picture.clean.push_back(clean);
            picture.noisy[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] =
                static_cast<std::uint8_t>(std::clamp(std::round(noisy), 0.0, 255.0));
        }
    return picture;
}

// The finder works on a run's record, so the bytes are wrapped in one with just the fields set
// that describe a 2-D input.
TFilterSource SourceOf(const TByte2DArray& bytes)
{
    TRunRecord record;
    record.dimensions = 2;
    record.input = bytes;
    return MakeFilterSource(record, {});
}

// |sum of values e^(-i theta)| at a grating's frequency.
double AtFrequency(const std::vector<double>& values, int side, double kx, double ky)
{
    // Summed directly because the gratings lie between the whole frequencies a discrete transform
    // would give. Values are read row after row, and each call visits the whole picture.
    std::complex<double> sum = 0;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            sum += values[static_cast<std::size_t>(y) * side + x] *
                   std::polar(1.0, -2 * std::numbers::pi * (kx * x + ky * y) / side);
    return std::abs(sum);
}

bool Matches(const TNoisePair& pair, const TGrating& g, double within)
{
    // The second distance accepts the mirrored frequency, since a real cosine may be named by
    // either member of its pair.
    return std::hypot(pair.kx - g.kx, pair.ky - g.ky) <= within || std::hypot(pair.kx + g.kx, pair.ky + g.ky) <= within;
}

TEST(NoiseFinder, FindsFitsAndRemovesGratingsAndLeavesTheCleanPhotographAlone)
{
    // The sides are even, odd and prime. A count of 0 checks the untouched photograph, for which
    // the power has no effect.
    const struct {
        int side, count;
        double powerDb;
        unsigned seed;
    } cases[] = {
        {256, 0, 0, 1},   {255, 0, 0, 1},   {251, 0, 0, 1},  {256, 1, -10, 2}, {251, 1, 10, 3},
        {255, 3, 0, 4},   {256, 2, 10, 5},  {251, 5, -10, 6}, {255, 5, 10, 7}, {256, 4, 0, 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.side << " side, " << c.count << " gratings, " << c.powerDb << " dB");
        const TNoisyPicture picture = NoisyPhotograph(c.side, c.count, c.powerDb, c.seed);
        const TFilterSource source = SourceOf(picture.noisy);
        const std::vector<TNoisePair> pairs = FindPeriodicNoise(source);
        TFilterResult result;
        // Subtraction takes the pairs as found, so errors in the fitted frequency, amplitude or
        // phase show up in the measurements below.
        SubtractNoise(source, pairs, result);

        std::vector<double> noisy;
        for (const TByteDynArray& row : picture.noisy) noisy.insert(noisy.end(), row.begin(), row.end());
        for (const TGrating& g : picture.gratings) {
            const auto found = std::find_if(pairs.begin(), pairs.end(), [&](const TNoisePair& p) { return Matches(p, g, 1); });
            // Must be fatal, because the iterator is dereferenced next. It ends the whole test, so
            // later cases do not run.
            ASSERT_NE(found, pairs.end()) << "grating at " << g.kx << ", " << g.ky;
            EXPECT_NEAR(found->amplitude, g.amplitude, 0.05 * g.amplitude) << "grating at " << g.kx << ", " << g.ky;
            const double down = 20 * std::log10(AtFrequency(result.values, c.side, g.kx, g.ky) /
                                                 AtFrequency(noisy, c.side, g.kx, g.ky));
            // -30 dB leaves about 1 / 32 of the grating's amplitude.
            EXPECT_LE(down, -30) << "grating at " << g.kx << ", " << g.ky;
        }
        const auto falsePairs = std::count_if(pairs.begin(), pairs.end(), [&](const TNoisePair& p) {
            return std::none_of(picture.gratings.begin(), picture.gratings.end(),
                                [&](const TGrating& g) { return Matches(p, g, 1); });
        });
        // One pair matching no grating is tolerated, also on the clean photograph; the error bound
        // below still limits what subtracting it may cost.
        EXPECT_LE(falsePairs, 1);
        double squares = 0;
        for (std::size_t i = 0; i < picture.clean.size(); ++i)
            squares += (result.values[i] - picture.clean[i]) * (result.values[i] - picture.clean[i]);
        const double psnr = 10 * std::log10(255.0 * 255.0 / (squares / picture.clean.size()));
        // 35 dB corresponds to a root mean square error of about 4.5 grey levels. A perfect result
        // divides by zero and gives infinity, which passes.
        EXPECT_GE(psnr, 35);
    }
}

// The photograph's centred crop at half its contrast, plus a pattern.
TByte2DArray PhotographWith(int side, const std::function<double(int x, int y)>& pattern)
{
    const QImage photo = QImage(QStringLiteral(FFT_TEST_PHOTOGRAPH)).convertToFormat(QImage::Format_Grayscale8);
    const int left = (photo.width() - side) / 2, top = (photo.height() - side) / 2;
    TByte2DArray bytes(static_cast<std::size_t>(side), TByteDynArray(static_cast<std::size_t>(side)));
    // The halved photograph spans 64 to 191.5, so patterns of amplitude 10 or 12 are added without
    // clipping.
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            bytes[y][x] = static_cast<std::uint8_t>(
                std::clamp(std::round(64 + photo.constScanLine(top + y)[left + x] / 2.0 + pattern(x, y)), 0.0, 255.0));
    return bytes;
}

TEST(NoiseFinder, PatternsOnAnAxisOrAtTheHighestFrequencyAreFoundAsTheMemberWithKxAboveZero)
{
    constexpr double pi = std::numbers::pi;
    // Stripes along an axis share their frequencies with the picture's own
    // edges along that axis (the horizon, the tripod's legs): there the fit
    // is held to less, and the stripes' own part of the result is measured.
    const struct {
        const char* name;
        int side;
        std::function<double(int, int)> pattern;
        double kx, ky, amplitude;
        double within, share, downDb;  // frequency (cycles), amplitude (fraction), the stripes' part
    } cases[] = {
        {"rows alternating", 256, [](int, int y) { return y % 2 ? -10.0 : 10.0; }, 0, -128, 10, 0.01, 0.05, 30},
        {"columns alternating", 256, [](int x, int) { return x % 2 ? -10.0 : 10.0; }, 128, 0, 10, 0.01, 0.05, 30},
        {"checkerboard", 256, [](int x, int y) { return (x + y) % 2 ? -10.0 : 10.0; }, 128, -128, 10, 0.01, 0.05, 30},
        {"horizontal stripes between bins", 255,
         [](int, int y) { return 12 * std::cos(2 * pi * 20.4 * y / 255 + 1); }, 0, 20.4, 12, 0.05, 0.1, 20},
        {"vertical stripes between bins", 251,
         [](int x, int) { return 12 * std::cos(2 * pi * -30.7 * x / 251 + 1); }, 30.7, 0, 12, 0.05, 0.1, 20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TFilterSource source = SourceOf(PhotographWith(c.side, c.pattern));
        const TByte2DArray clean = PhotographWith(c.side, [](int, int) { return 0.0; });
        const std::vector<TNoisePair> pairs = FindPeriodicNoise(source);
        // Exactly one pair is allowed here, and the check is fatal because the first element is
        // read next.
        ASSERT_EQ(pairs.size(), 1u);
        const TNoisePair& pair = pairs[0];
        // The Nyquist row's -N/2 is its own partner: either sign names it.
        EXPECT_NEAR(pair.kx, c.kx, c.within);
        EXPECT_NEAR(std::abs(pair.ky), std::abs(c.ky), c.within);
        // With kx = 0 the sign of kx cannot choose between the two members, so ky has to.
        if (c.kx == 0) {
            EXPECT_GT(pair.ky, 0) << "on the ky axis, the member with ky > 0";
        }
        EXPECT_NEAR(pair.amplitude, c.amplitude, c.share * c.amplitude);
        TFilterResult result;
        SubtractNoise(source, pairs, result);
        // What is left of the stripes, and what they were: against the clean picture.
        std::vector<double> left, stripes;
        for (int y = 0; y < c.side; ++y)
            for (int x = 0; x < c.side; ++x) {
                // The clean picture is taken off both, so the photograph's own edges at this
                // frequency do not count as stripes left over or removed.
                left.push_back(result.values[static_cast<std::size_t>(y) * c.side + x] - clean[y][x]);
                stripes.push_back(source.input[y][x] - clean[y][x]);
            }
        // A limit of 20 dB allows a tenth of the stripes' amplitude to remain, 30 dB about 1 / 32.
        EXPECT_LE(20 * std::log10(AtFrequency(left, c.side, c.kx, c.ky) / AtFrequency(stripes, c.side, c.kx, c.ky)),
                  -c.downDb);
    }
}

}  // namespace
