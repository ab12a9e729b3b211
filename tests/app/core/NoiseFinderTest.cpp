// Periodic noise found, fitted and removed: the test photograph with 0 to 5
// gratings at fractional frequencies and random angles, stored as 8-bit
// pictures, on even, odd and prime sides.
#include <gtest/gtest.h>

#include <QImage>
#include <cmath>
#include <complex>
#include <numbers>
#include <random>

#include "core/filters/FilteredRun.h"
#include "core/filters/NoiseFinder.h"
#include "core/run/RunRecord.h"

namespace {

struct TGrating {
    double kx, ky, amplitude, phase;
};

struct TNoisyPicture {
    int side = 0;
    std::vector<double> clean;  // the 8-bit clean picture
    TByte2DArray noisy;
    std::vector<TGrating> gratings;
};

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
    const int left = (photo.width() - side) / 2, top = (photo.height() - side) / 2;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) grey.push_back(photo.constScanLine(top + y)[left + x]);
    double mean = 0, variance = 0, deviation = 0;
    for (const double g : grey) mean += g;
    mean /= grey.size();
    for (const double g : grey) variance += (g - mean) * (g - mean), deviation = std::max(deviation, std::abs(g - mean));
    variance /= grey.size();

    std::mt19937 random(seed);
    const double each = count ? std::sqrt(2 * variance * std::pow(10, powerDb / 10) / count) : 0;
    while (static_cast<int>(picture.gratings.size()) < count) {
        const double rho = Uniform(random, side / 10.0, side / 2.6);
        const double angle = Uniform(random, 0, std::numbers::pi);
        const TGrating g{rho * std::cos(angle), rho * std::sin(angle), each, Uniform(random, -3, 3)};
        const bool apart = std::all_of(picture.gratings.begin(), picture.gratings.end(), [&](const TGrating& o) {
            return std::hypot(o.kx - g.kx, o.ky - g.ky) > 8 && std::hypot(o.kx + g.kx, o.ky + g.ky) > 8;
        });
        if (apart) picture.gratings.push_back(g);
    }
    const double scale = std::min(1.0, 120 / (deviation + count * each));
    for (TGrating& g : picture.gratings) g.amplitude *= scale;
    picture.noisy.assign(static_cast<std::size_t>(side), TByteDynArray(static_cast<std::size_t>(side)));
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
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
    std::complex<double> sum = 0;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            sum += values[static_cast<std::size_t>(y) * side + x] *
                   std::polar(1.0, -2 * std::numbers::pi * (kx * x + ky * y) / side);
    return std::abs(sum);
}

bool Matches(const TNoisePair& pair, const TGrating& g, double within)
{
    return std::hypot(pair.kx - g.kx, pair.ky - g.ky) <= within || std::hypot(pair.kx + g.kx, pair.ky + g.ky) <= within;
}

TEST(NoiseFinder, FindsFitsAndRemovesGratingsAndLeavesTheCleanPhotographAlone)
{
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
        SubtractNoise(source, pairs, result);

        std::vector<double> noisy;
        for (const TByteDynArray& row : picture.noisy) noisy.insert(noisy.end(), row.begin(), row.end());
        for (const TGrating& g : picture.gratings) {
            const auto found = std::find_if(pairs.begin(), pairs.end(), [&](const TNoisePair& p) { return Matches(p, g, 1); });
            ASSERT_NE(found, pairs.end()) << "grating at " << g.kx << ", " << g.ky;
            EXPECT_NEAR(found->amplitude, g.amplitude, 0.05 * g.amplitude) << "grating at " << g.kx << ", " << g.ky;
            const double down = 20 * std::log10(AtFrequency(result.values, c.side, g.kx, g.ky) /
                                                 AtFrequency(noisy, c.side, g.kx, g.ky));
            EXPECT_LE(down, -30) << "grating at " << g.kx << ", " << g.ky;
        }
        const auto falsePairs = std::count_if(pairs.begin(), pairs.end(), [&](const TNoisePair& p) {
            return std::none_of(picture.gratings.begin(), picture.gratings.end(),
                                [&](const TGrating& g) { return Matches(p, g, 1); });
        });
        EXPECT_LE(falsePairs, 1);
        double squares = 0;
        for (std::size_t i = 0; i < picture.clean.size(); ++i)
            squares += (result.values[i] - picture.clean[i]) * (result.values[i] - picture.clean[i]);
        const double psnr = 10 * std::log10(255.0 * 255.0 / (squares / picture.clean.size()));
        EXPECT_GE(psnr, 35);
    }
}

}  // namespace
