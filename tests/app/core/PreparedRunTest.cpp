// Runs with a window, padding or a generated signal: what is transformed,
// what is shown and said of it, and what is exported.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "DemoUnderTest.h"
#include "PictureFiles.h"
#include "core/files/DataExport.h"
#include "core/display/DisplayMapping.h"
#include "core/files/PictureFile.h"
#include "core/display/Readout.h"
#include "core/run/RunStages.h"
#include "core/signals/SignalGenerator.h"
#include "core/run/SignalRun.h"

namespace {

// Settings for a run of a generated signal. A recipe that does not parse falls back to a default
// TSignalRecipe without failing the test, so a misspelt recipe would quietly test another signal.
TRunSettings SignalSettings(const QString& recipe, int size, TWindowChoice window = {}, TPadChoice padding = {})
{
    TRunSettings settings;
    settings.source = TSignalSource::Signal;
    settings.signal = ParseSignalRecipe(recipe).value.value_or(TSignalRecipe());
    settings.signalSize = size;
    settings.window = window;
    settings.padding = padding;
    return settings;
}

// The forward spectrum of the real values, computed here.
TComplex2DArray Forward(const TSamples& samples)
{
    TComplex2DArray values;
    for (const TSampleRow& row : samples) {
        values.emplace_back();
        for (const double v : row) values.back().push_back(MakeComplex(v, 0));
    }
    // One row is taken as a 1-D signal and several rows as a 2-D one. FFT2D is given the row count
    // as its size, so 2-D samples must be square. Both transforms work in place on values.
    if (values.size() == 1)
        FFT1D(cForward, static_cast<std::int32_t>(values[0].size()), values[0]);
    else
        FFT2D(cForward, static_cast<std::int32_t>(values.size()), values);
    return values;
}

// Compares bit for bit with no tolerance, which holds only when both spectra come from identical
// inputs through the same arithmetic. A failed ASSERT leaves this helper, not the test that called
// it.
void ExpectSameValues(const TComplex2DArray& a, const TComplex2DArray& b)
{
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t r = 0; r < a.size(); ++r) {
        ASSERT_EQ(a[r].size(), b[r].size());
        for (std::size_t c = 0; c < a[r].size(); ++c) {
            ASSERT_EQ(a[r][c].Re, b[r][c].Re) << r << ", " << c;
            ASSERT_EQ(a[r][c].Im, b[r][c].Im) << r << ", " << c;
        }
    }
}

// The order of the steps shows in the numbers: the Hann weights are made for the 100 samples, not
// for the padded 128, so the window falls off at the end of the signal and samples 100 .. 127 are
// plain zeros.
TEST(SignalRuns, WhatIsTransformedIsTheSignalWindowedThenPadded)
{
    const TWindowChoice hann{TWindowKind::Hann, 0};
    const TPadChoice pow2{TPadMode::Zeros, TPadTarget::PowerOfTwo};
    const TPictureRun run = RunSignal(SignalSettings("sine:f=3", 100, hann, pow2));
    const TSamples sine = GenerateSignal(*ParseSignalRecipe("sine:f=3").value, 100);
    const std::vector<double> w = WindowWeights(hann, 100);
    TSamples expected{TSampleRow(128, 0.0)};
    for (int n = 0; n < 100; ++n) expected[0][n] = sine[0][n] * w[n];
    EXPECT_EQ(run.record.exactInput, expected);
    ASSERT_EQ(run.record.input[0].size(), 128u);
    // The byte input is just for showing: each exact value is rounded and held to 0 .. 255, while
    // the transform below is checked against the unrounded values.
    for (int n = 0; n < 128; ++n) EXPECT_EQ(run.record.input[0][n], std::clamp(std::round(expected[0][n]), 0.0, 255.0));
    ExpectSameValues(run.record.result, Forward(expected));
    EXPECT_EQ(run.side, 128);
    EXPECT_EQ(run.inputImage.width(), 128);
    // The surface stays 256 wide, whereas inputImage has one column for each of the 128
    // transformed samples.
    EXPECT_EQ(run.input.Width(), 256);
    EXPECT_EQ(SignalRunSummary(SignalSettings("sine:f=3", 100, hann, pow2), run),
              "sine:f=3: 100 samples, weighted by a Hann window, padded with zeros to 128 samples, transformed");
}

// When the samples are whole grey levels the byte input already holds them and exactInput stays
// empty. Fractional levels need exactInput, or the readout would give the rounded byte.
TEST(SignalRuns, WholeGreyLevelsNeedNoExactCopyFinerOnesDo)
{
    const TPictureRun checker = RunSignal(SignalSettings("checker:cell=2", 8));
    EXPECT_TRUE(checker.record.exactInput.empty());
    EXPECT_EQ(checker.record.input[0], (TByteDynArray{0, 0, 255, 255, 0, 0, 255, 255}));
    const TPictureRun grating = RunSignal(SignalSettings("grating:kx=2,amp=0.5", 4));
    // 127.5 (1 + 0.5 cos(pi x)): shown rounded, read out exactly.
    EXPECT_EQ(grating.record.exactInput[2], (TSampleRow{191.25, 63.75, 191.25, 63.75}));
    // The levels are 127.5 * 1.5 = 191.25 and 127.5 * 0.5 = 63.75, which round to 191 and 64.
    EXPECT_EQ(grating.record.input[2], (TByteDynArray{191, 64, 191, 64}));
    // The readout is called with the column first and the row second, but its text names the row
    // first.
    EXPECT_EQ(InputReadout(grating.record, grating.inputImage, 1, 2), "Input row 2, column 1: 63.75");
    EXPECT_EQ(SignalRunSummary(SignalSettings("grating:kx=2,amp=0.5", 4), grating),
              "grating:kx=2,amp=0.5: 4 x 4, transformed");
}

TEST(SignalRuns, AFlatSignalsOutputIsShownFlatGrey)
{
    // A one-sample pulse is an impulse: every modulus is 255, in 1-D and 2-D.
    for (const QString recipe : {"pulse:width=1", "impulse", "impulse:x=5,y=9"}) {
        const TPictureRun run = RunSignal(SignalSettings(recipe, 64));
        ASSERT_TRUE(run.flatValue) << recipe.toStdString();
        // The moduli may carry rounding noise, so the flat value is near 255 rather than equal to
        // it. The summary still prints 255.
        EXPECT_NEAR(*run.flatValue, 255, 1e-9);
        EXPECT_TRUE(SignalRunSummary(SignalSettings(recipe, 64), run).endsWith("; every value shown is 255, so the "
                                                                              "output is flat grey"));
    }
    // Rounding noise in the moduli is not shown as a pattern.
    const TPictureRun impulse = RunSignal(SignalSettings("impulse:x=5,y=9", 64));
    // The size is checked first because the loop reads 64 rows of 64 bytes straight from the scan
    // lines. Stretching the tiny differences between moduli over the grey range would give pixels
    // other than cFlatGrey.
    ASSERT_EQ(impulse.outputImage.size(), QSize(64, 64));
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) ASSERT_EQ(impulse.outputImage.constScanLine(y)[x], cFlatGrey);
}

TEST(SignalRuns, TheDemoCoreShowsASignalRunAsAPictureRun)
{
    TDemoUnderTest demo;
    demo.Run(SignalSettings("blob:sigma=5", 64));
    EXPECT_EQ(demo.DemoMode(), TDemo::Signal);
    EXPECT_EQ(demo.Caption(), "2D FFT Demo Signal");
    EXPECT_EQ(demo.LastRun().dimensions, 2);
    EXPECT_EQ(demo.InputImage().width(), 64);
    EXPECT_EQ(demo.Image1Bitmap().Width(), 256);
    // The same demo object now runs a 1-D signal, so the caption, the input image and the record
    // must all follow the new run and keep nothing of the 64 x 64 one.
    demo.Run(SignalSettings("sine:f=2", 512));
    EXPECT_EQ(demo.Caption(), "1D FFT Demo Signal");
    EXPECT_EQ(demo.InputImage().width(), 512);
    EXPECT_EQ(demo.LastRun().result[0].size(), 512u);
    // Column 70 lies outside the columns 0 .. 63 of a signal of size 64, so the run must throw.
    EXPECT_THROW(demo.Run(SignalSettings("impulse:x=70", 64)), Exception);
}

// A window on the built-in demos: the input shows what is transformed.
TEST(SignalRuns, AWindowedSquareDemoShowsAndTransformsTheWeightedSquare)
{
    TDemoUnderTest windowed;
    // The options are set before the demo runs, because the run is what applies the window.
    windowed.Options.window = {TWindowKind::Tukey, 0.5};
    windowed.RunSquareDemo();
    TDemoUnderTest plain;
    plain.RunSquareDemo();
    const std::vector<double> w = WindowWeights({TWindowKind::Tukey, 0.5}, 256);
    TSamples expected(256, TSampleRow(256));
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            // The two weights are multiplied first, then the level. Floating-point products depend
            // on their grouping, and the spectra are compared exactly below, so (level * w[y]) *
            // w[x] could differ in the last bit.
            expected[y][x] = plain.LastRun().input[y][x] * (w[y] * w[x]);
            ASSERT_EQ(windowed.Image1Bitmap().ScanLine(y)[x], std::round(expected[y][x])) << x << ", " << y;
        }
    // The square lies where Tukey 0.5 weights 1 (from 64 to 192): only a rounding change.
    EXPECT_EQ(windowed.LastRun().input, plain.LastRun().input);
    // The expected spectrum comes from the unrounded products, so a run that transformed the shown
    // bytes instead would be caught wherever a weight leaves a fraction.
    ExpectSameValues(windowed.LastRun().result, Forward(expected));
    // Export: the spectrum recomputed from the exact values, not the rounded.
    ExpectSameValues(ForwardSpectrum(windowed.LastRun()), windowed.LastRun().result);
}

class PaddedPictures : public testing::Test {
protected:
    // Must stay declared before picture: members are initialised in the order of their
    // declaration, and the initialiser of picture already saves into this directory.
    QTemporaryDir dir;
    // 30 x 20 with grey levels that tell every pixel apart.
    QString picture = SavePicture(ColourPicture(30, 20, [](int x, int y) { return qRgb(x * 8, x * 8, 10 * y); }),
                                  dir.filePath("p.png"));
};

TEST_F(PaddedPictures, APaddedPictureKeepsItsPlaceAndIsFilledAsTheModeSays)
{
    const QImage grey = LoadPicture(picture);
    // The side comes from the longer edge, 30. That length is accepted as it stands, and the next
    // power of two is 32, so the last rows, and with 32 also the last columns, are filled by the
    // mode.
    const struct {
        TPadChoice padding;
        int side;
    } cases[] = {
        {{TPadMode::Zeros, TPadTarget::NextAccepted}, 30},
        {{TPadMode::Mirror, TPadTarget::PowerOfTwo}, 32},
        {{TPadMode::Edge, TPadTarget::NextAccepted}, 30},
    };
    for (const auto& c : cases) {
        TRunSettings settings = PictureSettings(picture);
        settings.padding = c.padding;
        const TPictureRun run = RunPicture(settings);
        ASSERT_EQ(run.side, c.side);
        ASSERT_EQ(run.record.input.size(), static_cast<std::size_t>(c.side));
        for (int y = 0; y < c.side; ++y)
            for (int x = 0; x < c.side; ++x) {
                // Each axis is looked up on its own against the picture's length there, 30 across
                // and 20 down. A negative source means there is no pixel to copy, so the expected
                // level is 0. In the zeros case that holds for rows 20 .. 29.
                const int sx = PaddedSource(c.padding.mode, x, 30), sy = PaddedSource(c.padding.mode, y, 20);
                const int expected = sx < 0 || sy < 0 ? 0 : grey.constScanLine(sy)[sx];
                ASSERT_EQ(run.record.input[y][x], expected) << PadChoiceText(c.padding).toStdString() << " " << x << ", " << y;
            }
        EXPECT_EQ(run.inputImage.width(), c.side);
        EXPECT_EQ(run.pictureSize, QSize(30, 20));
        // Padding adds zeros or copies of existing levels, so the samples stay whole and no exact
        // copy is kept.
        EXPECT_TRUE(run.record.exactInput.empty());
    }
    // The mirror repeats the edge: row 20 is row 19, row 21 is row 18.
    TRunSettings mirror = PictureSettings(picture);
    mirror.padding = {TPadMode::Mirror, TPadTarget::NextAccepted};
    const TPictureRun run = RunPicture(mirror);
    EXPECT_EQ(run.record.input[20], run.record.input[19]);
    EXPECT_EQ(run.record.input[21], run.record.input[18]);
}

TEST_F(PaddedPictures, TheSummarySaysHowThePictureWasPrepared)
{
    // Without padding the picture is cut to its centred 20 x 20. With padding the whole 30 x 20 is
    // kept and filled up to a square. The wording changes too: a window alone is put after the
    // transform, but before the padding when both are used, in the order they are applied.
    const struct {
        TWindowChoice window;
        TPadChoice padding;
        QString summary;
    } cases[] = {
        {{}, {}, "p.png: 30 x 20 pixels, the centred 20 x 20 transformed"},
        {{TWindowKind::Hann, 0}, {}, "p.png: 30 x 20 pixels, the centred 20 x 20 transformed through a Hann window"},
        {{}, {TPadMode::Zeros, TPadTarget::NextAccepted}, "p.png: 30 x 20 pixels, padded with zeros to 30 x 30 and transformed"},
        {{TWindowKind::Gauss, 0.4},
         {TPadMode::Edge, TPadTarget::PowerOfTwo},
         "p.png: 30 x 20 pixels, weighted by a Gaussian window (sigma 0.4), padded with its edge values to 32 x 32 and "
         "transformed"},
    };
    for (const auto& c : cases) {
        TRunSettings settings = PictureSettings(picture);
        settings.window = c.window;
        settings.padding = c.padding;
        EXPECT_EQ(PictureRunSummary(picture, RunPicture(settings)), c.summary);
    }
    const QString square = SavePicture(ColourPicture(16, 16, [](int x, int) { return qRgb(x, x, x); }), dir.filePath("s.png"));
    TRunSettings settings = PictureSettings(square);
    // Padding is asked for but adds nothing, since 16 x 16 is already square and 16 is an accepted
    // length. The summary therefore does not mention it.
    settings.padding = {TPadMode::Mirror, TPadTarget::NextAccepted};
    EXPECT_EQ(PictureRunSummary(square, RunPicture(settings)), "s.png: 16 x 16 pixels, the whole 16 x 16 transformed");
}

TEST_F(PaddedPictures, AWindowedPaddedPictureIsWeightedBeforeItIsPadded)
{
    TRunSettings settings = PictureSettings(picture);
    settings.window = {TWindowKind::Hann, 0};
    settings.padding = {TPadMode::Zeros, TPadTarget::NextAccepted};
    const TPictureRun run = RunPicture(settings);
    const QImage grey = LoadPicture(picture);
    // The weights are made for the picture's own 30 columns and 20 rows. Weights for the padded 30
    // rows would put the middle of the window at the wrong height.
    const std::vector<double> across = WindowWeights(settings.window, 30), down = WindowWeights(settings.window, 20);
    TSamples expected(30, TSampleRow(30, 0.0));
    // Rows 20 .. 29 are left at the zeros they were created with. The weights are grouped before
    // they meet the level, because the comparison with exactInput is exact.
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 30; ++x) expected[y][x] = grey.constScanLine(y)[x] * (down[y] * across[x]);
    EXPECT_EQ(run.record.exactInput, expected);
    ExpectSameValues(run.record.result, Forward(expected));
}

// Padding makes a square on the longer edge, so a strip only 4 rows high still needs 4100 x 4100,
// the next accepted length after 4099, and that is above the limit of 4096.
TEST_F(PaddedPictures, APictureTooLongToPadIsRefused)
{
    const QString strip = SavePicture(ColourPicture(4099, 4, [](int x, int) { return qRgb(x & 255, 0, 0); }),
                                      dir.filePath("strip.png"));
    TRunSettings settings = PictureSettings(strip);
    settings.padding = {TPadMode::Zeros, TPadTarget::NextAccepted};
    // Caught by hand rather than with EXPECT_THROW, because the whole message is compared,
    // including the sizes and the advice to crop.
    try {
        RunPicture(settings);
        ADD_FAILURE() << "padded to 4100";
    } catch (const Exception& error) {
        EXPECT_EQ(QString::fromStdString(error.what()),
                  QStringLiteral("Picture \"%1\" is 4099 x 4 pixels: padded with zeros to a square it would be 4100 x "
                                 "4100, larger than the 4096 x 4096 this program transforms; crop it instead (no "
                                 "padding)")
                      .arg(strip));
    }
    // The same strip runs once padding is off: the centred square takes the shorter edge, so the
    // side is 4.
    settings.padding = {};
    EXPECT_EQ(RunPicture(settings).side, 4);
}

}  // namespace
