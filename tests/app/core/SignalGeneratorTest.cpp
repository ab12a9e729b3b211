// The generated signals against their formulas, sample by sample.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>

#include <QImage>
#include <QTemporaryDir>

#include "DemoUnderTest.h"
#include "core/signals/SignalGenerator.h"

namespace {

constexpr double cPi = std::numbers::pi;

// A text that does not parse is recorded as a failure and gives no rows, so a caller checks the
// size before it indexes. EXPECT is used because GoogleTest's ASSERT macros return without a value
// and cannot stand in a function that returns one.
TSamples Generate(const QString& text, int size)
{
    const TParsed<TSignalRecipe> recipe = ParseSignalRecipe(text);
    EXPECT_TRUE(recipe.value) << text.toStdString() << ": " << recipe.error.toStdString();
    return recipe.value ? GenerateSignal(*recipe.value, size) : TSamples();
}

TEST(SignalGenerator, SignalsAreTheirFormulas)
{
    using TFormula = std::function<double(int x, int y)>;
    // Each formula is called as (x, y). For a 1-D signal x is the sample's index and y stays 0.
    // Parameters left out of a recipe show up in its formula as defaults: the blob at size 24 gets
    // y = 24 / 2 = 12, and its divisor 18 is 2 sigma^2 for sigma 3. The pulse of width 5 wraps
    // about sample 0: samples 14, 15, 0, 1, 2 of 16.
    const struct {
        QString recipe;
        int size;
        TFormula value;
    } cases[] = {
        {"impulse:x=3,y=5", 16, [](int x, int y) { return x == 3 && y == 5 ? 255.0 : 0.0; }},
        {"grating:kx=3,ky=-2.5,amp=0.8,phase=0.3", 32,
         [](int x, int y) { return 127.5 * (1 + 0.8 * std::cos(2 * cPi * (3 * x - 2.5 * y) / 32 + 0.3)); }},
        {"blob:sigma=3,x=10", 24,
         [](int x, int y) { return 255 * std::exp(-((x - 10.0) * (x - 10.0) + (y - 12.0) * (y - 12.0)) / 18); }},
        {"checker:cell=3", 12, [](int x, int y) { return (x / 3 + y / 3) % 2 == 1 ? 255.0 : 0.0; }},
        {"sine:f=2.5,amp=0.5,phase=1", 40, [](int n, int) { return 127.5 * (1 + 0.5 * std::sin(2 * cPi * 2.5 * n / 40 + 1)); }},
        {"chirp:f0=2,f1=10", 64,
         [](int n, int) {
             // The phase is the integral of a frequency rising linearly from 2 to 10 cycles: f(t)
             // = 2 + 8t integrates to 2t + 8t^2 / 2, with t running from 0 to just under 1.
             const double t = n / 64.0;
             return 127.5 * (1 + std::sin(2 * cPi * (2 * t + 8 * t * t / 2)));
         }},
        {"pulse:width=5", 16, [](int n, int) { return n <= 2 || n >= 14 ? 255.0 : 0.0; }},
        {"sine:f=1+sine:f=3,amp=0.5", 30,
         [](int n, int) {
             // A sum is the mean of its terms, not their plain total, so two terms that each lie
             // in 0..255 stay in that range. The same division by 2 appears in the grating and
             // impulse case below.
             return (127.5 * (1 + std::sin(2 * cPi * n / 30)) + 127.5 * (1 + 0.5 * std::sin(2 * cPi * 3 * n / 30))) / 2;
         }},
        {"grating:kx=1+impulse", 8,
         [](int x, int y) { return (127.5 * (1 + std::cos(2 * cPi * x / 8)) + (x == 0 && y == 0 ? 255.0 : 0.0)) / 2; }},
    };
    for (const auto& c : cases) {
        const TSamples samples = Generate(c.recipe, c.size);
        const bool oneD = ParseSignalRecipe(c.recipe).value->Dimensions() == 1;
        // A 1-D signal is a single row of c.size samples, a 2-D one has c.size rows. The check
        // must be an ASSERT, since the loops below index by these sizes.
        ASSERT_EQ(samples.size(), oneD ? 1u : static_cast<std::size_t>(c.size)) << c.recipe.toStdString();
        for (int y = 0; y < static_cast<int>(samples.size()); ++y) {
            ASSERT_EQ(samples[y].size(), static_cast<std::size_t>(c.size));
            for (int x = 0; x < c.size; ++x)
                ASSERT_NEAR(samples[y][x], c.value(x, y), 1e-12) << c.recipe.toStdString() << " at " << x << ", " << y;
        }
    }
}

TEST(SignalGenerator, AnUnturnedSquareOfOddSideIsTheSquareDemosSquare)
{
    // The square demo's size 8 is 9 pixels, 124..132, about 128.
    TDemoUnderTest demo;
    TByte2DArray square;
    demo.MakePulse2D(square, "8");
    // With no x, y or angle given the square lies about 256 / 2 = 128 and reaches 4.5 to each
    // side, 123.5 to 132.5. That is exactly the cells of pixels 124..132, so no edge pixel is
    // partly covered and the samples can be compared for equality with the demo's bytes.
    const TSamples samples = Generate("square:side=9", 256);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) ASSERT_EQ(samples[y][x], square[y][x]) << x << ", " << y;
}

TEST(SignalGenerator, ATurnedSquareCoversItsAreaAndTurnsAboutItsCentre)
{
    // Edge pixels by the part of their 4 x 4 points inside.
    const TSamples square = Generate("square:side=20,angle=30", 64);
    double area = 0;
    for (const TSampleRow& row : square)
        for (const double v : row) {
            area += v / 255;
            // A sample is 255 k / 16 with k the number of points inside, so 16 times it is a whole
            // multiple of 255. Sixteenths are exact in binary, which is why the remainder can be
            // compared with 0.
            EXPECT_EQ(std::fmod(v * 16, 255), 0);
        }
    // The side is 20, so the true area is 400. Counting points only approximates the slanted
    // edges, hence the tolerance of 1 %.
    EXPECT_NEAR(area, 400, 4);
    // A quarter turn about (32, 32) maps the square and its sample points onto themselves.
    for (int y = 1; y < 64; ++y)
        for (int x = 1; x < 64; ++x) ASSERT_EQ(square[y][x], square[64 - x][y]) << x << ", " << y;
    // Clockwise as shown (rows grow downwards): turned about (20, 20), the
    // top edge's left end rises and its right end drops.
    const TSamples unturned = Generate("square:side=20,x=20,y=20", 64);
    // Unturned, the top edge is at 10, the middle of row 10's pixels, so they are half covered:
    // 127.5. Turned by 10 degrees the edge lies near 8.4 at column 12, which reaches into row 9,
    // and near 11.4 at column 29, which leaves row 10 outside.
    const TSamples turned = Generate("square:side=20,angle=10,x=20,y=20", 64);
    EXPECT_EQ(unturned[9][12], 0);
    EXPECT_GT(turned[9][12], 0);
    EXPECT_EQ(unturned[10][29], 127.5);
    EXPECT_EQ(turned[10][29], 0);
}

TEST(SignalGenerator, NoiseIsTheSameForTheSameSeedAndUniform)
{
    const TSamples a = Generate("noise:seed=7", 4096), b = Generate("noise:seed=7", 4096);
    const TSamples c = Generate("noise:seed=8", 4096), half = Generate("noise:seed=7,amp=0.5", 4096);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    double sum = 0, squares = 0;
    for (std::size_t n = 0; n < a[0].size(); ++n) {
        const double u = a[0][n] / 127.5 - 1;
        ASSERT_TRUE(u >= -1 && u < 1) << n;
        // The amplitude scales the draws and does not alter their sequence: the same seed at amp
        // 0.5 gives half of each u.
        EXPECT_NEAR(half[0][n] / 127.5 - 1, u / 2, 1e-12);
        sum += u;
        squares += u * u;
    }
    // Uniform on [-1, 1): mean 0, mean square 1/3; 4096 draws are within a few
    // standard errors (0.009 and 0.0047).
    EXPECT_NEAR(sum / 4096, 0, 0.04);
    EXPECT_NEAR(squares / 4096, 1.0 / 3, 0.02);
}

TEST(SignalGenerator, ASignalThatCannotBeMadeAtTheSizeRaisesWhy)
{
    // The text itself is valid, as x may go up to 4095. Only the size 32, known when the samples
    // are made, puts the impulse outside.
    const TSignalRecipe impulse = *ParseSignalRecipe("impulse:x=40").value;
    EXPECT_THROW(GenerateSignal(impulse, 32), Exception);
    try {
        GenerateSignal(*ParseSignalRecipe("grating").value, 1031);
        // Reached only if nothing was thrown. The try block is used in place of EXPECT_THROW
        // because the message is checked too.
        ADD_FAILURE() << "1031 samples made";
    } catch (const Exception& error) {
        EXPECT_TRUE(QString::fromStdString(error.what()).startsWith("the signal's size 1031 has a prime factor"));
    }
}

}  // namespace

namespace {

// A 48 x 32 picture: a band of 100 outside its centred 32 x 32 square, the
// square black on its left half and white on its right.
QString WritePhotograph(const QString& folder)
{
    QImage picture(48, 32, QImage::Format_Grayscale8);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 48; ++x) picture.setPixel(x, y, qRgb(0, 0, 0));
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 48; ++x) {
            // The centred square starts at column (48 - 32) / 2 = 8: columns 8..23 are black and
            // 24..39 white. The band's 100 differs from both, so a wrong crop shows up in the
            // samples.
            const int grey = x < 8 || x >= 40 ? 100 : x < 24 ? 0 : 255;
            picture.scanLine(y)[x] = static_cast<uchar>(grey);
        }
    const QString file = folder + QStringLiteral("/photo.png");
    EXPECT_TRUE(picture.save(file));
    return file;
}

}  // namespace

TEST(SignalGenerator, ThePhotoIsThePicturesCentredSquareScaledAndAveragedWithOtherTerms)
{
    // The folder is deleted when dir goes out of scope, so dir has to live until the last signal
    // that reads the file has been made.
    QTemporaryDir dir;
    const QString file = WritePhotograph(dir.path());
    // 32 pixels become 16 samples, so the halves meet between columns 7 and 8. Columns 6..9 are
    // left unchecked for the blending there.
    const TSamples photo = GenerateSignal(*ParseSignalRecipe(QStringLiteral("photo")).value, 16, file);
    ASSERT_EQ(photo.size(), 16u);
    for (int y = 0; y < 16; ++y) {
        ASSERT_EQ(photo[y].size(), 16u);
        // Away from the middle, where scaling blends the halves: the square's own greys.
        for (int x : {0, 1, 2, 3, 4, 5}) EXPECT_EQ(photo[y][x], 0) << x << ", " << y;
        for (int x : {10, 11, 12, 13, 14, 15}) EXPECT_EQ(photo[y][x], 255) << x << ", " << y;
    }
    // The expected values take the photo's samples from above, so the blended columns can be
    // checked as well. At x = 0 it is (0 + 127.5 * 1.5) / 2 = 95.625.
    const TSamples sum = GenerateSignal(*ParseSignalRecipe(QStringLiteral("photo+grating:kx=4,amp=0.5")).value, 16, file);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            EXPECT_NEAR(sum[y][x], (photo[y][x] + 127.5 * (1 + 0.5 * std::cos(2 * cPi * 4 * x / 16))) / 2, 1e-9);
    EXPECT_THROW(GenerateSignal(*ParseSignalRecipe(QStringLiteral("photo")).value, 16, dir.filePath("none.png")),
                 std::exception);
}
