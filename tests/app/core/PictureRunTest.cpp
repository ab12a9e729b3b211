/*
 * Runs made-up pictures through RunPicture and checks the surfaces, record, summary and readout
 * against values worked out from the pixels. A picture is saved in a temporary directory first,
 * because a run starts from the file its settings name. The run cuts the picture to its centred
 * square, transforms that, and draws the input and output surfaces 256 x 256 whatever the side.
 * Two tests also drive TDemoUnderTest to see that the demo handles the same picture data, and one
 * checks that RedisplayedRun, given an earlier run's record, equals a full run.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <functional>

#include "BmpFiles.h"
#include "PictureFiles.h"
#include "SurfaceProbe.h"
#include "DemoUnderTest.h"
#include "core/run/PictureRun.h"
#include "core/display/DisplayMapping.h"
#include "core/display/Readout.h"
#include "core/display/ValueScale.h"

namespace {

// The spare pixels are halved with integer division, so an odd one is lost at the right or bottom:
// 8 rows cut to 5 leave 3, and the square starts at row 1. For 1031 x 1200 the shorter side itself
// is shortened to 1030, which gives top = (1200 - 1030) / 2 = 85 and left = 1 / 2 = 0.
TEST(CentredSquare, IsTheMiddleOfTheLongerSideCutToAnAcceptedLength)
{
    struct Case {
        int width, height, side, left, top;
    };
    for (const Case& c : {Case{7, 5, 5, 1, 0}, Case{5, 8, 5, 0, 1}, Case{1031, 1200, 1030, 0, 85}}) {
        QImage grey(c.width, c.height, QImage::Format_Grayscale8);
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x) grey.scanLine(y)[x] = static_cast<uchar>(x * 3 + y * 5);
        // The test levels wrap modulo 256, as the expected ones do below. A square taken one
        // column off differs by 3 at each pixel, and one row off by 5, so a wrong offset cannot
        // pass.
        const TByte2DArray square = CentredSquare(grey);
        ASSERT_EQ(square.size(), static_cast<std::size_t>(c.side)) << c.width << " x " << c.height;
        int wrong = 0;
        for (int r = 0; r < c.side; ++r) {
            ASSERT_EQ(square[r].size(), static_cast<std::size_t>(c.side));
            // Mismatches are counted and reported once per case, since a wrong offset at side 1030
            // would otherwise print over a million failures.
            for (int k = 0; k < c.side; ++k) wrong += square[r][k] != static_cast<uchar>((c.left + k) * 3 + (c.top + r) * 5);
        }
        EXPECT_EQ(wrong, 0) << c.width << " x " << c.height;
    }
}

// Each test gets its own fixture object and so its own directory, which QTemporaryDir removes
// afterwards. Tests can therefore reuse file names without meeting each other's pictures.
class PictureRuns : public testing::Test {
protected:
    QTemporaryDir dir;
};

// A 256 x 256 grey picture runs exactly as the test photograph does.
TEST_F(PictureRuns, A256GreyPictureGivesThePhotographDemosSurfaces)
{
    const QImage picture = ColourPicture(256, 256, [](int x, int y) {
        // Pattern takes the row first, while the colour function is called with x first. Swapping
        // them here would transpose the picture.
        const int v = Pattern(y, x);
        return qRgb(v, v, v);
    });
    const QString file = SavePicture(picture, dir.filePath("pattern.png"));
    const TRunSettings options[] = {{}, ControlSettings("8", true, false, okPhase), ControlSettings("8", true, true, okReal)};
    for (const TRunSettings& o : options) {
        TDemoUnderTest photograph;
        photograph.Options = o;
        photograph.PhotographFile = WriteFile(dir.filePath("vobix.bmp"), BmpBytes(GreyPatternContent()));
        photograph.RunPhotographDemo();

        const TPictureRun run = RunPicture(PictureSettings(file, o));
        EXPECT_EQ(run.pictureSize, QSize(256, 256));
        EXPECT_EQ(run.side, 256);
        // QImage equality compares the format as well as the pixels, so the photograph's surface
        // is brought to Indexed8 before the comparison.
        EXPECT_EQ(run.input.Picture(), photograph.Image1Bitmap().Picture().convertToFormat(QImage::Format_Indexed8));
        EXPECT_EQ(run.output.Picture(), photograph.Image2Bitmap().Picture()) << o.kind;
    }
}

// Side 8 is enlarged and side 300 reduced, both with the source index x * side / 256 rounded down.
// At side 8 a pixel fills a 32 x 32 block. At side 300 some columns are skipped: x = 255 shows
// column 76500 / 256 = 298, so column 299 is not seen.
TEST_F(PictureRuns, SmallAndLargeSquaresAreShownNearestNeighbourIn256)
{
    for (int side : {8, 300}) {
        // The width is 4 more than the height, so the centred square starts at column 2. That is
        // the 2 added in the expected position below.
        const QImage picture = ColourPicture(side + 4, side, [](int x, int y) { return qRgb(x, y, (x * y) & 0xFF); });
        const TPictureRun run = RunPicture(PictureSettings(SavePicture(picture, dir.filePath("p.png"))));
        ASSERT_EQ(run.side, side);
        ASSERT_EQ(run.input.Width(), 256);
        int wrong = 0;
        for (int y = 0; y < 256; ++y)
            for (int x = 0; x < 256; ++x)
                wrong += Pixel(run.input, x, y) != GreyAt(picture, 2 + x * side / 256, y * side / 256);
        EXPECT_EQ(wrong, 0) << side;
        EXPECT_EQ(run.record.dimensions, 2);
        EXPECT_EQ(run.record.result.size(), static_cast<std::size_t>(side));
        // The record keeps the square at its full size, unlike the surface. Its last column, side
        // - 1, is picture column 2 + side - 1 = side + 1.
        EXPECT_EQ(run.record.input[side - 1][side - 1], GreyAt(picture, side + 1, side - 1));
    }
}

TEST_F(PictureRuns, AFlatPictureHasOnlyItsMeanAtFrequencyZero)
{
    const QImage flat = ColourPicture(300, 400, [](int, int) { return qRgb(100, 100, 100); });
    const TPictureRun run = RunPicture(PictureSettings(SavePicture(flat, dir.filePath("flat.bmp"))));
    EXPECT_EQ(run.side, 300);
    // The sum of 90000 samples of 100 is 9000000, a whole number a double holds exactly, so no
    // tolerance is needed.
    EXPECT_EQ(run.record.result[0][0].Re, 100.0 * 300 * 300);
    EXPECT_EQ(Pixel(run.output, 0, 0), 255);
    // With a side above 256, surface column 1 already shows column 300 / 256 = 1, so the value at
    // frequency zero covers a single pixel and the other 65535 are black.
    EXPECT_EQ(CountOf(run.output, 0), 256 * 256 - 1);
    EXPECT_EQ(PictureRunSummary(dir.filePath("flat.bmp"), run), "flat.bmp: 300 x 400 pixels, the centred 300 x 300 transformed");
}

TEST_F(PictureRuns, TheHeadlessDemoRunsAnOpenedPictureInsteadOfTheTestPhotograph)
{
    const QImage picture = ColourPicture(40, 30, [](int x, int y) { return qRgb(x * 5, y * 7, 3); });
    TDemoUnderTest demo;
    demo.OpenedPicture = SavePicture(picture, dir.filePath("mine.png"));
    // This file does not exist, so a demo that still tried to read the photograph could not give
    // the results expected below.
    demo.PhotographFile = dir.filePath("no-such-vobix.bmp");
    demo.RunPhotographDemo();
    EXPECT_EQ(demo.DemoMode(), TDemo::Photograph);
    EXPECT_EQ(demo.Caption(), "2D FFT Demo Picture (Vobix runs it)");
    EXPECT_EQ(demo.LastRun().result.size(), 30u);
    // The 40 x 30 picture gives a 30 x 30 square starting at column 5. Surface pixel 255 shows
    // index 255 * 30 / 256 = 29, which is picture column 34, row 29.
    EXPECT_EQ(Pixel(demo.Image1Bitmap(), 255, 255), GreyAt(picture, 5 + 29, 29));
}

// Where every value shown is the same, a picture's output is flat grey and
// says so with the value, instead of failing as the built-in demos do.
TEST_F(PictureRuns, AConstantOutputIsShownFlatGreyNamingTheValue)
{
    // A single sample is its own transform, so the modulus and the real part are both 60 and there
    // is no range to scale to grey.
    const QImage dot = ColourPicture(1, 1, [](int, int) { return qRgb(60, 60, 60); });
    const QImage uniform = ColourPicture(32, 32, [](int, int) { return qRgb(77, 77, 77); });
    struct Case {
        const char* name;
        const QImage* picture;
        TRunSettings settings;
        double value;
    };
    const Case cases[] = {
        {"dot.png", &dot, {}, 60.0},
        {"dot_real.png", &dot, ControlSettings("8", false, false, okReal), 60.0},
        {"uniform.png", &uniform, ControlSettings("8", false, true, okModule), 77.0},
    };
    for (const Case& c : cases) {
        // Each picture is saved under its own name. The check after the loop runs uniform.png
        // again with default settings, so that case must stay in the table.
        const TPictureRun run = RunPicture(PictureSettings(SavePicture(*c.picture, dir.filePath(c.name)), c.settings));
        // The assertion stops the test when there is no flat value, because the lines below
        // dereference it.
        ASSERT_TRUE(run.flatValue.has_value()) << c.name;
        EXPECT_NEAR(*run.flatValue, c.value, 1e-9) << c.name;
        EXPECT_EQ(CountOf(run.output, cFlatGrey), 256 * 256) << c.name;
        EXPECT_TRUE(PictureRunSummary(dir.filePath(c.name), run)
                        .endsWith(QStringLiteral("; every value shown is %1, so the output is flat grey")
                                      .arg(*run.flatValue, 0, 'g', 6)))
            << PictureRunSummary(dir.filePath(c.name), run).toStdString();
    }
    // An output that varies is not flat.
    EXPECT_FALSE(RunPicture(PictureSettings(dir.filePath("uniform.png"))).flatValue.has_value());
}

}  // namespace

namespace {

// Another view of a shown picture (its phase for its modulus, a log scale,
// hidden phases) keeps the spectrum: the same bytes and record as a run
// that reads and transforms the picture again.
TEST_F(PictureRuns, AnotherViewOfTheSameSpectrumIsTheSameAsARunAgain)
{
    QImage picture(45, 37, QImage::Format_Grayscale8);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) picture.scanLine(y)[x] = static_cast<uchar>((x * x + 7 * y + x * y) % 256);
    const QString file = SavePicture(picture, dir.filePath("view.png"));
    TRunSettings shown = PictureSettings(file);
    // Set before the first run, so that the views copied from these settings share the reordering.
    // A view without it would count as another transform.
    shown.reorder = true;
    const TPictureRun first = RunPicture(shown);
    struct Case {
        const char* what;
        std::function<void(TRunSettings&)> change;
    };
    const Case cases[] = {
        {"phase", [](TRunSettings& s) { s.kind = okPhase; }},
        {"log scale", [](TRunSettings& s) { s.mapping = TDisplayMapping::Log; }},
        {"hidden phase", [](TRunSettings& s) { s.kind = okPhase, s.hideSmallPhase = true, s.smallPhaseThreshold = 1e-3; }},
        {"imaginary part", [](TRunSettings& s) { s.kind = okImag; }},
        {"the same again", [](TRunSettings&) {}},
    };
    for (const Case& c : cases) {
        TRunSettings view = shown;
        c.change(view);
        // RedisplayedRun works from the stored record instead of transforming again, so the
        // comparison means something only for settings that SameTransform accepts.
        ASSERT_TRUE(SameTransform(shown, view)) << c.what;
        const TPictureRun again = RunPicture(view);
        // The size is handed over from the first run because the summary names the whole 45 x 37
        // picture, not the square that was cut from it.
        const TPictureRun redisplayed = RedisplayedRun(first.record, view, first.pictureSize);
        EXPECT_EQ(redisplayed.outputImage, again.outputImage) << c.what;
        EXPECT_EQ(redisplayed.inputImage, again.inputImage) << c.what;
        EXPECT_EQ(redisplayed.output.Picture(), again.output.Picture()) << c.what;
        EXPECT_EQ(redisplayed.pictureSize, QSize(45, 37)) << c.what;
        EXPECT_EQ(redisplayed.record.kind, again.record.kind) << c.what;
        EXPECT_EQ(redisplayed.record.mapping, again.record.mapping) << c.what;
        EXPECT_EQ(redisplayed.record.displayRange.min, again.record.displayRange.min) << c.what;
        EXPECT_EQ(redisplayed.record.displayRange.max, again.record.displayRange.max) << c.what;
        EXPECT_EQ(redisplayed.record.hiddenPhaseThreshold, again.record.hiddenPhaseThreshold) << c.what;
        EXPECT_EQ(PictureRunSummary(file, redisplayed), PictureRunSummary(file, again)) << c.what;
    }
    // Not another view: another transform.
    const std::function<void(TRunSettings&)> others[] = {
        [](TRunSettings& s) { s.reorder = false; }, [](TRunSettings& s) { s.invFFT = true; },
        [](TRunSettings& s) { s.window = {TWindowKind::Hann, 0}; }, [](TRunSettings& s) { s.file += QStringLiteral("x"); }};
    // Each change is made to a fresh copy, so one differing setting must be enough to make
    // SameTransform false. The altered file name need not exist, as nothing is run here.
    for (const auto& change : others) {
        TRunSettings other = shown;
        change(other);
        EXPECT_FALSE(SameTransform(shown, other));
    }
}

}  // namespace

namespace {

// A colour picture channel by channel: the planes of the centred square,
// the run of the channel shown, and what the scales and the readout name.
TEST_F(PictureRuns, AColourPictureKeepsItsChannelsAndSaysWhichIsShown)
{
    const QString file = SavePicture(ColourPicture(12, 10, [](int x, int y) { return qRgb(10 * x, 20 * y, 100 + x + y); }),
                                     dir.filePath(QStringLiteral("colour.png")));
    TRunSettings settings;
    settings.source = TSignalSource::Picture;
    settings.file = file;
    settings.channels = TChannels::Rgb;
    settings.channel = TChannel::Green;
    const TPictureRun run = RunPicture(settings);
    ASSERT_EQ(run.record.colourPlanes.size(), 3u);
    // The centred 10 x 10 square: columns 1 .. 10.
    EXPECT_EQ(run.record.colourPlanes[0][3][4], 50);
    // Planes are indexed by channel, row and column. Column 4 of the square is picture column 5,
    // so row 3 holds red 10 * 5 = 50, green 20 * 3 = 60 and blue 100 + 5 + 3 = 108.
    EXPECT_EQ(run.record.colourPlanes[1][3][4], 60);
    EXPECT_EQ(run.record.colourPlanes[2][3][4], 108);
    EXPECT_EQ(run.record.input, run.record.colourPlanes[1]) << "the green channel was transformed";
    // QImage takes x before y, so pixel(4, 3) is the sample at [3][4] in the planes. The input
    // image shows the colours although green alone was transformed.
    EXPECT_EQ(run.inputImage.pixel(4, 3), qRgb(50, 60, 108));
    EXPECT_EQ(InputScale(run.record).quantity, "red, green and blue levels");
    EXPECT_TRUE(OutputScale(run.record).quantity.startsWith("green: ")) << OutputScale(run.record).quantity.toStdString();
    EXPECT_TRUE(InputReadout(run.record, run.inputImage, 4, 3).endsWith(": red 50, green 60, blue 108"))
        << InputReadout(run.record, run.inputImage, 4, 3).toStdString();

    // Grey, a channel alone reads as that channel's level.
    settings.channels = TChannels::Grey;
    // In grey mode the channel picks which levels become the input, and no colour planes are kept.
    settings.channel = TChannel::Blue;
    const TPictureRun blue = RunPicture(settings);
    EXPECT_TRUE(blue.record.colourPlanes.empty());
    EXPECT_EQ(blue.record.input[3][4], 108);
    EXPECT_EQ(InputScale(blue.record).quantity, "blue level");
}

}  // namespace
