// Axes, colour bar scales and line profiles of a run's images.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <cmath>
#include <numbers>

#include "BmpFiles.h"
#include "DemoUnderTest.h"
#include "core/display/Axes.h"
#include "core/display/AxesPainting.h"
#include "core/display/ColourMap.h"
#include "core/display/PlotLine.h"
#include "core/display/Profile.h"
#include "core/display/Readout.h"
#include "core/display/ValueScale.h"

namespace {

// Reduces ticks to their texts, so that a whole axis can be compared with a list; positions are
// checked separately.
std::vector<QString> Labels(const std::vector<TTick>& ticks)
{
    std::vector<QString> labels;
    for (const TTick& tick : ticks) labels.push_back(tick.label);
    return labels;
}

TEST(Axes, NiceStepIsTheSmallestOneTwoOrFiveAtLeastTheRoughStep)
{
    // 1 stays 1 but 1.01 goes up to 2, since a step may equal the rough one but not fall below it.
    // 26 is 2.6 x 10, past 2 x 10, hence 50; 7 goes on to 1 x 10. The last two cases check that
    // very small and very large powers of ten work alike.
    const std::pair<double, double> cases[] = {{0.3, 0.5}, {1, 1}, {1.01, 2}, {2.5, 5}, {7, 10}, {26, 50},
                                               {120, 200}, {3.3e-14, 5e-14}, {1.6e7, 2e7}};
    for (const auto& [rough, step] : cases) EXPECT_DOUBLE_EQ(NiceStep(rough), step) << rough;
}

TEST(Axes, NumbersAreShortWithShortExponents)
{
    // Three significant digits, and an exponent without plus sign or leading zero: 16320000
    // becomes 1.63e7. 255 needs no exponent and stays plain.
    const std::pair<double, const char*> cases[] = {
        {255, "255"}, {0.5, "0.5"}, {16320000, "1.63e7"}, {-2.1e-14, "-2.1e-14"}, {20700, "2.07e4"}, {0, "0"}};
    for (const auto& [value, text] : cases) EXPECT_EQ(AxisNumber(value), QString::fromLatin1(text)) << value;
}

// Where the ticks go and what they say, on whole and re-centred axes of
// even and odd length, whole and zoomed in.
TEST(Axes, TicksSitAtTheCentresOfTheBinsTheyName)
{
    struct Case {
        const char* what;
        TBinAxis axis;
        // The bins from..to are spread over length pixels, and ticks must be at least spacing
        // pixels apart.
        double from, to, length, spacing;
        std::vector<QString> labels;
        double firstAt;                   // pixels
        // Empty where no tick may be marked as the origin. That includes the stored frequencies,
        // although one of their labels is 0.
        std::optional<double> originAt;  // pixels
    };
    // A tick sits at (bin + 0.5 - from) * length / (to - from). Zoomed in, 10 bins share 256
    // pixels, 25.6 each, so bin 100 is at 12.8; 30 pixels are 1.17 bins, which makes the step 2.
    // Re-centred with 256 bins, frequency 0 is bin 128, at 128.5, and -100 is bin 28, at 28.5.
    // Zoomed on the origin, bins are 25 pixels wide and bin 32 is at (32.5 - 30.5) * 25 = 50.
    const Case cases[] = {
        {"pixels", {"x", 256}, 0, 256, 256, 30, {"0", "50", "100", "150", "200", "250"}, 0.5, {}},
        // As computed: signed as NumPy's fftfreq, so the negative half follows 127.
        {"stored frequencies", {"k", 256, true, false}, 0, 256, 512, 30, {"0", "20", "40", "60", "80", "100", "120", "-120", "-100", "-80", "-60", "-40", "-20"}, 1, {}},
        {"re-centred, even", {"k", 256, true, true}, 0, 256, 256, 30, {"-100", "-50", "0", "50", "100"}, 28.5, 128.5},
        // Odd: the halves of 127 exchange and the last value (-1) stays, so
        // the first bin is 127 and frequency 0 is bin 127.
        {"re-centred, odd", {"k", 255, true, true}, 0, 255, 255, 30, {"-100", "-50", "0", "50", "100"}, 28.5, 127.5},
        {"re-centred, odd, small", {"k", 5, true, true}, 0, 5, 100, 15, {"2", "-2", "0", "1", "-1"}, 10, 50},
        {"zoomed in", {"x", 256}, 100, 110, 256, 30, {"100", "102", "104", "106", "108"}, 12.8, {}},
        {"zoomed on the origin", {"k", 64, true, true}, 30.5, 34.5, 100, 20, {"-2", "-1", "0", "1", "2"}, 0, 50},
    };
    for (const Case& c : cases) {
        const std::vector<TTick> ticks = BinTicks(c.axis, c.from, c.to, c.length, c.spacing);
        EXPECT_EQ(Labels(ticks), c.labels) << c.what;
        // The checks below need a first tick; a wrongly empty list has already failed on its
        // labels.
        if (ticks.empty()) continue;
        EXPECT_DOUBLE_EQ(ticks.front().at, c.firstAt) << c.what;
        const auto origin = std::find_if(ticks.begin(), ticks.end(), [](const TTick& t) { return t.origin; });
        // Checks both ways: an origin that is missing and one that shouldn't be there.
        EXPECT_EQ(origin != ticks.end(), c.originAt.has_value()) << c.what;
        if (origin != ticks.end() && c.originAt) {
            EXPECT_DOUBLE_EQ(origin->at, *c.originAt) << c.what;
        }
    }
}

TEST(Axes, TheOriginIsWhereTheReadoutSaysFrequencyZero)
{
    // Even and odd lengths, down to a single bin, since the two halves exchange differently when
    // the length is odd.
    for (const int n : {1, 2, 3, 7, 8, 255, 256, 1023}) {
        const TBinAxis axis{"k", n, true, true};
        // Has to stop the test, because the optional is dereferenced on the next line.
        ASSERT_TRUE(axis.OriginBin()) << n;
        EXPECT_EQ(FrequencyAt(*axis.OriginBin(), n, true), 0) << n;
        for (int bin = 0; bin < n; ++bin) EXPECT_EQ(axis.ValueAt(bin), FrequencyAt(bin, n, true));
    }
    // Without re-centring, or on a pixel axis, there is no origin to mark, even if a bin has the
    // value 0.
    EXPECT_FALSE((TBinAxis{"k", 256, true, false}.OriginBin()));
    EXPECT_FALSE((TBinAxis{"x", 256}.OriginBin()));
}

TEST(Axes, LabelsNeverCrowdEachOther)
{
    // The second range starts and ends within a bin. With 5 bins it runs from 1.67 to 9.17, past
    // the end of the axis, and the ticks must still lie within the drawn length.
    for (const int n : {5, 17, 255, 256, 1000, 4095})
        for (const bool reordered : {false, true})
            for (const double length : {40.0, 128.0, 256.0, 900.0})
                for (const auto& [from, to] : {std::pair{0.0, double(n)}, std::pair{n / 3.0, n / 3.0 + 7.5}}) {
                    const std::vector<TTick> ticks = BinTicks({"k", n, true, reordered}, from, to, length, 24);
                    // Starts at the second tick, so an axis with no tick or a single one passes:
                    // dropping labels is allowed, crowding them is not.
                    for (std::size_t i = 1; i < ticks.size(); ++i)
                        EXPECT_GE(ticks[i].at - ticks[i - 1].at, 24) << n << " " << reordered << " " << length;
                    for (const TTick& tick : ticks) {
                        EXPECT_GE(tick.at, 0);
                        EXPECT_LE(tick.at, length);
                    }
                }
}

TEST(Axes, ImagesHavePixelAxesAndSpectraFrequencyAxes)
{
    TDemoUnderTest demo;
    // The two flags are re-centring and the transform back, in that order; the kind is the
    // quantity shown.
    demo.Options = ControlSettings("8", true, false, okModule);
    demo.RunSquareDemo();
    EXPECT_EQ(InputAxisX(demo.LastRun()).title, "x, pixel");
    EXPECT_EQ(InputAxisY(demo.LastRun()).title, "y, pixel");
    EXPECT_FALSE(InputAxisX(demo.LastRun()).frequency);
    EXPECT_EQ(OutputAxisX(demo.LastRun()).title, "kx, cycles per image");
    EXPECT_EQ(OutputAxisY(demo.LastRun()).title, "ky, cycles per image");
    EXPECT_TRUE(OutputAxisY(demo.LastRun()).reordered);
    EXPECT_EQ(OutputAxisX(demo.LastRun()).bins, 256);

    // Re-centring stays switched on, yet after the transform back the output is a picture again
    // and must get pixel axes.
    demo.Options.invFFT = true;
    demo.RunSquareDemo();
    EXPECT_EQ(OutputAxisX(demo.LastRun()).title, "x, pixel");
    EXPECT_FALSE(OutputAxisX(demo.LastRun()).frequency);

    demo.Options = ControlSettings("8", false, false, okModule);
    demo.RunPulseDemo();
    EXPECT_EQ(OutputAxisX(demo.LastRun()).title, "k, cycles per sample length");
    EXPECT_EQ(InputAxisX(demo.LastRun()).title, "n, sample");
}

// Grey levels are whole numbers, so the sum in a double is exact for images of this size and can
// serve as the expected peak of the spectrum.
double SumOfInput(const TRunRecord& record)
{
    double sum = 0;
    for (const auto& row : record.input)
        for (const std::uint8_t v : row) sum += v;
    return sum;
}

// The spectrum of a picture of non-negative grey levels is largest at
// frequency 0, where it is the sum of the grey levels.
// The rows of a surface's column that its plot lit (white), or none.
std::pair<int, int> LitRows(const TGreySurface& surface, int column)
{
    // -1 means that no lit row was found. The result is just the first and the last lit row; a gap
    // between them doesn't show.
    int first = -1, last = -1;
    for (int row = 0; row < surface.Height(); ++row)
        if (qGray(surface.Picture().pixel(column, row)) > 128) {
            if (first < 0) first = row;
            last = row;
        }
    return {first, last};
}

TEST(PlotLine, TheLinePassesWhereTheSpecifiedPlotDrawsEachSample)
{
    // The window draws a 1-D run as a line through PlotValues; the surfaces
    // are the bytes' plot, value v at row 255 - v. Each sample's point must
    // lie in its column's lit rows, give or take the byte's rounding.
    const struct {
        TOutputKind kind;
        bool reorder, invFFT;
    } cases[] = {{okModule, false, false}, {okModule, true, false}, {okPhase, true, false}, {okReal, false, true},
                 {okImag, false, false}};
    for (const auto& c : cases) {
        TDemoUnderTest demo;
        demo.Options = ControlSettings("8", c.reorder, c.invFFT, c.kind);
        demo.RunPulseDemo();
        const TRunRecord& record = demo.LastRun();
        // The input and the output plot are both checked, each with the values and the scale that
        // belong to it.
        for (const bool output : {false, true}) {
            const TGreySurface& surface = output ? demo.Image2Bitmap() : demo.Image1Bitmap();
            const std::vector<double> values = PlotValues(record, output);
            const TValueScale scale = output ? OutputScale(record) : InputScale(record);
            // Stops here if the length is wrong, since the loop below indexes the values without
            // checking.
            ASSERT_EQ(values.size(), 256u);
            // The last column is LineTo's end, which it leaves unlit.
            for (int i = 1; i < 255; ++i) {
                // PlotRowOf measures from the plot's top edge, where the middle of row 10 is 10.5.
                // Taking off one half gives a number that can be compared with row indices.
                const double row = PlotRowOf(values[static_cast<std::size_t>(i)], scale) - 0.5;
                // LineTo lights the column's rows between the last sample's and this one's.
                const auto [first, last] = LitRows(surface, i);
                // A dark column gives -1 for both ends, and the bounds below would then accept a
                // line near the top edge.
                ASSERT_GE(first, 0) << "column " << i;
                // One row of slack at either end, because the surface was drawn from values
                // rounded to bytes and the line is not.
                EXPECT_GE(row, first - 1.0) << "kind " << c.kind << (output ? " output" : " input") << ", sample " << i;
                EXPECT_LE(row, last + 1.0) << "kind " << c.kind << (output ? " output" : " input") << ", sample " << i;
            }
        }
    }
}

// Thousands of samples a pixel: each column spans its samples' least to
// their largest, so that a lone spike shows in its column and a dense
// oscillation fills the plot.
TEST(PlotLine, ManySamplesAPixelShowEachColumnsSpan)
{
    // 400 samples share each pixel column, so sample 30000 falls into column 30000 / 400 = 75.
    constexpr int cWidth = 100, cSamples = 40000;
    std::vector<double> values(cSamples, 0.0);
    // Fills columns 0 to 49 with a swing between both ends of the scale; the rest stays 0 except
    // for the spike.
    for (int i = 0; i < cSamples / 2; ++i) values[static_cast<std::size_t>(i)] = i % 2 == 0 ? -1 : 1;
    values[30000] = 1;  // a spike in column 75
    const TValueScale scale{QStringLiteral("sample value"), -1, 1};
    QImage plot(cWidth, cPlotRows, QImage::Format_RGB32);
    plot.fill(Qt::black);
    QPainter painter(&plot);
    painter.setPen(QPen(Qt::white, 1));
    PaintPlotLine(painter, QRectF(0, 0, cWidth, cPlotRows), values, scale);
    // The painter has to be finished before the pixels of the image are read.
    painter.end();
    // A low limit, so that a partly covered, greyish pixel of the line also counts as lit.
    const auto lit = [&](int x, int y) { return qGray(plot.pixel(x, y)) > 64; };
    // Near the top, in the middle and near the bottom: the column must be filled over its whole
    // height, not just at its two ends.
    for (const int x : {2, 25, 48}) EXPECT_TRUE(lit(x, 2) && lit(x, cPlotRows / 2) && lit(x, cPlotRows - 3)) << x;
    // The spike rises from 0 to 1, so its column is lit from the middle upwards; a quarter of the
    // way down is on that path.
    EXPECT_TRUE(lit(75, 2) && lit(75, cPlotRows / 4)) << "the spike's column reaches the top";
    EXPECT_FALSE(lit(70, 2) || lit(80, 2)) << "the flat columns beside it stay at the middle";
}

TEST(ValueScale, TheColourBarSpansWhatTheDisplayConversionUsed)
{
    TDemoUnderTest demo;
    demo.Options = ControlSettings("8", true, false, okModule);
    demo.RunSquareDemo();
    const double sum = SumOfInput(demo.LastRun());
    TValueScale scale = OutputScale(demo.LastRun());
    EXPECT_EQ(scale.quantity, "modulus");
    // The tolerance is relative, because the peak is a large number and the rounding of the
    // transform grows with it.
    EXPECT_NEAR(scale.max, sum, 1e-9 * sum);
    EXPECT_GE(scale.min, 0);
    EXPECT_LT(scale.min, 1e-3 * sum);
    EXPECT_FALSE(scale.roundingNoise);
    // The lower end is left out of the check, as its digits may come from rounding; the start and
    // the end of the caption are fixed.
    EXPECT_TRUE(scale.Caption().startsWith("modulus, ")) << scale.Caption().toStdString();
    EXPECT_TRUE(scale.Caption().endsWith(" … " + AxisNumber(sum))) << scale.Caption().toStdString();

    // The options take effect with the next run, hence the second call. The scale then ends at
    // log(1 + sum), about 16.6 for a sum of 1.6e7.
    demo.Options.mapping = TDisplayMapping::Log;
    demo.RunSquareDemo();
    scale = OutputScale(demo.LastRun());
    EXPECT_EQ(scale.quantity, "log(1 + modulus)");
    EXPECT_NEAR(scale.max, std::log1p(sum), 1e-12);

    // The input keeps its plain grey levels although the output is now logarithmic.
    const TValueScale input = InputScale(demo.LastRun());
    EXPECT_EQ(input.Caption(), "grey level, 0 … 255");
}

TEST(ValueScale, QuantitiesAreNamedWithTheirUnitsAndNoiseIsSaid)
{
    struct Case {
        bool pulse;
        bool invFFT;
        TOutputKind kind;
        const char* quantity;
        bool noise;
    };
    // Covers pictures and signals, before and after the transform back. A phase is not called
    // noise here, and neither is the real part.
    const Case cases[] = {
        {true, false, okPhase, "phase, rad", false},
        {false, false, okReal, "real part", false},
        // The square is symmetric about the image's centre, so its spectrum
        // is real: its imaginary part is rounding even before the transform back.
        {false, false, okImag, "imaginary part", true},
        // Transformed back, the grey levels are real: what is left of the
        // imaginary part is rounding.
        {false, true, okImag, "imaginary part", true},
        {false, true, okReal, "real part", false},
        {true, true, okImag, "imaginary part", true},
    };
    for (const Case& c : cases) {
        TDemoUnderTest demo;
        demo.Options = ControlSettings("8", false, c.invFFT, c.kind);
        if (c.pulse)
            demo.RunPulseDemo();
        else
            demo.RunSquareDemo();
        const TValueScale scale = OutputScale(demo.LastRun());
        const std::string what = scale.Caption().toStdString();
        EXPECT_EQ(scale.quantity, c.quantity) << what;
        EXPECT_EQ(scale.roundingNoise, c.noise) << what;
        EXPECT_EQ(scale.Caption().endsWith(" (rounding noise)"), c.noise) << what;
        // The largest modulus of the forward transform must be recorded in every case, also when
        // the run went on to transform back.
        EXPECT_GT(demo.LastRun().forwardLargestModulus, 0);
        if (c.kind == okPhase) {
            EXPECT_EQ(scale.Caption(), "phase, rad, -π … π");
        }
    }
}

// A picture with no symmetry has a spectrum with imaginary parts as large as
// its real parts; transformed back, they are rounding.
TEST(ValueScale, ARealPicturesImaginaryPartIsNoiseOnlyAfterTheTransformBack)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("vobix.bmp"));
    WriteFile(file, BmpBytes(GreyPatternContent()));
    // The same picture and the same quantity in both passes, so the transform back alone decides
    // whether it is noise.
    for (const bool invFFT : {false, true}) {
        TDemoUnderTest demo;
        demo.PhotographFile = file;
        demo.Options = ControlSettings("8", false, invFFT, okImag);
        demo.RunPhotographDemo();
        const TValueScale scale = OutputScale(demo.LastRun());
        EXPECT_EQ(scale.roundingNoise, invFFT) << scale.Caption().toStdString();
        if (!invFFT) {
            // Shows that the forward result is a real signal: its imaginary part reaches more than
            // a thousandth of the largest modulus.
            EXPECT_GT(scale.max, 1e-3 * demo.LastRun().forwardLargestModulus);
        }
    }
}

TEST(ValueScale, NegligibleEndsAreWrittenZeroUnlessAllIsNoise)
{
    // 3e-11 is nothing beside 1.6e7 and is written as 0. In the second scale both ends are equally
    // tiny, and zeros would hide how large the noise is.
    TValueScale scale{"modulus", 3e-11, 1.6e7};
    EXPECT_EQ(scale.Caption(), "modulus, 0 … 1.6e7");
    scale = {"imaginary part", -2.1e-14, 2.3e-14};
    // Set after the assignment, which replaces the whole scale and the flag with it.
    scale.roundingNoise = true;
    EXPECT_EQ(scale.Caption(), "imaginary part, -2.1e-14 … 2.3e-14 (rounding noise)");
}

// A small result whose every value says where it lies: real part 10 * row
// + column, imaginary part 1; input grey level 100 + 10 * row + column.
TRunRecord SmallRecord(TOutputKind kind, TDisplayMapping mapping = TDisplayMapping::Linear)
{
    TRunRecord record;
    record.dimensions = 2;
    record.kind = kind;
    record.mapping = mapping;
    record.displayRange = {-1, 99};
    for (int r = 0; r < 4; ++r) {
        record.result.push_back(TComplexArray(4));
        record.input.push_back(TByteDynArray(4));
        for (int c = 0; c < 4; ++c) {
            // Row 2, column 3 holds 23 + i in the result and 123 in the input. Results run from 0
            // to 33 and inputs from 100 to 133, so a profile taken from the wrong image or with
            // row and column swapped shows at once.
            record.result[r][c] = MakeComplex(10.0 * r + c, 1.0);
            record.input[r][c] = static_cast<std::uint8_t>(100 + 10 * r + c);
        }
    }
    return record;
}

std::vector<double> Reals(std::initializer_list<double> values)
{
    return values;
}

TEST(Profile, FollowsTheRowTheColumnOrTheLineThroughTheRecord)
{
    const TRunRecord record = SmallRecord(okReal);
    struct Case {
        const char* what;
        TProfile profile;
        std::vector<double> values;
    };
    // Points are column, then row. The steep line takes one sample per row: at rows 1 and 2 its
    // column is 0.33 and 0.67, rounded to 0 and 1, which gives 0, 10, 21, 31. The clipped one
    // keeps columns 0 to 3 of row 2. Row 4 doesn't exist in a record of four rows, and its profile
    // is empty, not an error.
    const Case cases[] = {
        {"row 1", RowProfile(record, TProfileImage::Output, 1), Reals({10, 11, 12, 13})},
        {"column 2", ColumnProfile(record, TProfileImage::Output, 2), Reals({2, 12, 22, 32})},
        {"diagonal", SegmentProfile(record, TProfileImage::Output, {0, 0}, {3, 3}), Reals({0, 11, 22, 33})},
        {"backwards", SegmentProfile(record, TProfileImage::Output, {3, 0}, {0, 0}), Reals({3, 2, 1, 0})},
        {"steep", SegmentProfile(record, TProfileImage::Output, {0, 0}, {1, 3}), Reals({0, 10, 21, 31})},
        {"clipped to the data", SegmentProfile(record, TProfileImage::Output, {-5, 2}, {9, 2}), Reals({20, 21, 22, 23})},
        {"one point", SegmentProfile(record, TProfileImage::Output, {2, 1}, {2, 1}), Reals({12})},
        {"input row 3", RowProfile(record, TProfileImage::Input, 3), Reals({130, 131, 132, 133})},
        {"input column 0", ColumnProfile(record, TProfileImage::Input, 0), Reals({100, 110, 120, 130})},
        {"outside", RowProfile(record, TProfileImage::Output, 4), {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.profile.values, c.values) << c.what;
        // Bins and values are read with one index below, so their lengths have to agree first.
        ASSERT_EQ(c.profile.bins.size(), c.profile.values.size()) << c.what;
        // The first letter of a case's name decides which image is asked: names with i are the
        // input's, so an output case must not begin with it.
        for (std::size_t i = 0; i < c.profile.bins.size(); ++i)
            EXPECT_EQ(ValueAtBin(record, c.what[0] == 'i' ? TProfileImage::Input : TProfileImage::Output,
                                 c.profile.bins[i]),
                      c.profile.values[i])
                << c.what;
    }
}

TEST(Profile, ShowsTheViewsQuantityOnTheViewsScale)
{
    // The tests look at row 1, column 2, where the value is 12 + i. Its modulus is hypot(12, 1),
    // its phase atan2(1, 12), and on the log scale the modulus goes through log1p as in the view.
    const std::pair<TRunRecord, double> cases[] = {
        {SmallRecord(okModule), std::hypot(12.0, 1.0)},
        {SmallRecord(okPhase), std::atan2(1.0, 12.0)},
        {SmallRecord(okImag), 1.0},
        {SmallRecord(okModule, TDisplayMapping::Log), std::log1p(std::hypot(12.0, 1.0))},
    };
    for (const auto& [record, expected] : cases) {
        const TProfile profile = RowProfile(record, TProfileImage::Output, 1);
        EXPECT_DOUBLE_EQ(profile.values[2], expected) << profile.scale.quantity.toStdString();
        // A profile must use the same scale as the colour bar, or equal heights and equal colours
        // would mean different values.
        EXPECT_EQ(profile.scale.Caption(), OutputScale(record).Caption());
        EXPECT_EQ(profile.along.title, OutputAxisX(record).title);
    }
    EXPECT_EQ(ColumnProfile(SmallRecord(okReal), TProfileImage::Input, 1).scale.Caption(), "grey level, 0 … 255");
}

TEST(Profile, OfASignalIsTheSignal)
{
    TDemoUnderTest demo;
    demo.Options = ControlSettings("8", true, false, okReal);
    demo.RunPulseDemo();
    const TRunRecord& record = demo.LastRun();
    // A signal has a single row, so the row 77 and the column 3 asked for don't matter: both give
    // the whole signal along its own axis.
    for (const TProfile& profile : {RowProfile(record, TProfileImage::Output, 77),
                                    ColumnProfile(record, TProfileImage::Output, 3)}) {
        ASSERT_EQ(profile.values.size(), record.result[0].size());
        for (std::size_t i = 0; i < profile.values.size(); ++i) EXPECT_EQ(profile.values[i], record.result[0][i].Re);
        EXPECT_TRUE(profile.along.reordered);
    }
    const TProfile input = RowProfile(record, TProfileImage::Input, 0);
    for (std::size_t i = 0; i < input.values.size(); ++i) EXPECT_EQ(input.values[i], record.input[0][i]);
}

// --annotate adds annotated.png and changes nothing else.
TEST(Annotate, WritesTheAnnotatedPictureBesideTheSameFiles)
{
    QTemporaryDir dir;
    const auto run = [&](const QStringList& arguments) {
        QProcess program;
        // The relative --out directories end up in the temporary directory because of this.
        program.setWorkingDirectory(dir.path());
        program.start(QStringLiteral(FFT_DEMO_EXECUTABLE), arguments);
        program.waitForFinished(-1);
        // A crash gives -1, so it can't be taken for a normal exit with code 0.
        return program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1;
    };
    // A file that can't be opened reads as empty. That is why the comparison below first asks for
    // content: two missing files would otherwise be equal.
    const auto read = [&](const QString& name) {
        QFile file(dir.filePath(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    const QStringList arguments{"--render", "square", "--reorder", "--show", "phase"};
    ASSERT_EQ(run(arguments + QStringList{"--out", "plain"}), 0);
    ASSERT_EQ(run(arguments + QStringList{"--annotate", "--out", "annotated"}), 0);
    for (const char* name : {"input.pgm", "output.pgm", "input.png", "output.png"}) {
        EXPECT_FALSE(read(QStringLiteral("plain/") + name).isEmpty()) << name;
        EXPECT_EQ(read(QStringLiteral("plain/") + name), read(QStringLiteral("annotated/") + name)) << name;
    }
    // Without the option the extra picture must not appear.
    EXPECT_FALSE(QFile::exists(dir.filePath("plain/annotated.png")));

    const QImage annotated = QImage(dir.filePath("annotated/annotated.png")).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(annotated.isNull());
    // Both images are in it, pixel for pixel, the input left of the output.
    const auto find = [&](const QImage& image) {
        const QImage wanted = image.convertToFormat(QImage::Format_RGB32);
        // Tries each position where the picture fits, row by row. The top line is compared first,
        // as copying and comparing the full picture at each position would be far slower.
        for (int y = 0; y + wanted.height() <= annotated.height(); ++y)
            for (int x = 0; x + wanted.width() <= annotated.width(); ++x)
                if (annotated.copy(x, y, wanted.width(), 1) == wanted.copy(0, 0, wanted.width(), 1) &&
                    annotated.copy(x, y, wanted.width(), wanted.height()) == wanted)
                    return QPoint(x, y);
        // No position matched; the negative coordinates make the checks below fail.
        return QPoint(-1, -1);
    };
    const QPoint input = find(QImage(dir.filePath("annotated/input.png")));
    const QPoint output = find(QImage(dir.filePath("annotated/output.png")));
    EXPECT_GE(input.x(), 0);
    // The input is 256 pixels wide, so the output must begin beyond its right edge, and the two
    // don't overlap.
    EXPECT_GT(output.x(), input.x() + 256);
    EXPECT_EQ(output.y(), input.y());
}

TEST(Annotate, DrawsAOneDRunAsTheWindowDoesAfterItsValuesAreGone)
{
    // The command line lets the run's values go before annotated.png is
    // drawn; the plots must still be the line over its grid.
    QTemporaryDir dir;
    QProcess program;
    program.setWorkingDirectory(dir.path());
    // --save-data is the point here, together with a length of 120 that differs from the demo's
    // 256 samples.
    program.start(QStringLiteral(FFT_DEMO_EXECUTABLE),
                  {"--render", "signal", "--signal", "sine:f=3", "--size", "120", "--save-data", "--annotate", "--out", "."});
    program.waitForFinished(-1);
    ASSERT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();
    const QImage annotated = QImage(dir.filePath("annotated.png")).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(annotated.isNull());
    int grid = 0, edges = 0;
    for (int y = 0; y < annotated.height(); ++y)
        for (int x = 0; x < annotated.width(); ++x) {
            const QRgb pixel = annotated.pixel(x, y);
            // The comparison counts as 0 or 1, so this adds one for each pixel in the grid's grey.
            grid += pixel == qRgb(70, 70, 70);
            // Anti-aliased: a grey between the line's white and the black under it.
            edges += qRed(pixel) == qGreen(pixel) && qGreen(pixel) == qBlue(pixel) && qRed(pixel) > 100 &&
                     qRed(pixel) < 220;
        }
    // Lower limits, not exact counts, since the number of such pixels depends on the layout. The
    // line's greys are taken between 100 and 220, which leaves out the grid's 70 and pure white.
    EXPECT_GT(grid, 100);
    EXPECT_GT(edges, 20);
}

}  // namespace

namespace {

// The hue key runs as the complex colouring does: the colour at each angle
// of the disc is the phase's, counter-clockwise from 0 at the right.
TEST(ColourBar, TheHueKeyShowsEachPhasesColourWhereItsAngleIs)
{
    // Leaves 20 pixels on either side of the disc and 2 above and below, which the offset of (20,
    // 2) in the call matches.
    QImage key(cHueKeySide + 40, cHueKeySide + 4, QImage::Format_RGB32);
    key.fill(Qt::white);
    {
        // Lives in its own block, so that painting has ended before the pixels are read.
        QPainter painter(&key);
        PaintHueDisc(painter, QPointF(20, 2));  // the labels need fonts, hence a GUI application
    }
    const QPointF centre(20 + cHueKeySide / 2.0, 2 + cHueKeySide / 2.0);
    // The four quarter turns include pi, where the phase jumps to -pi; 2.5 checks a direction
    // between the axes. Samples are taken at 0.3 of the side from the centre, well inside the
    // disc's edge.
    for (const double angle : {0.0, std::numbers::pi / 2, std::numbers::pi, -std::numbers::pi / 2, 2.5}) {
        // Screen rows grow downwards: a positive angle is above the centre.
        const QPoint at = (centre + QPointF(std::cos(angle), -std::sin(angle)) * (cHueKeySide * 0.3)).toPoint();
        const QColor shown = key.pixelColor(at);
        // A number of modulus 1 at this angle. Since just the hue is compared, the brightness of
        // the disc at the sampled point has no say.
        const QColor expected(ComplexColour(MakeComplex(std::cos(angle), std::sin(angle)), std::log1p(1.0)));
        // Hues run from 0 to 1 and meet again: 0.98 and 0.01 differ by 0.97 as numbers but by 0.03
        // on the circle, which passes.
        const double apart = std::abs(shown.hueF() - expected.hueF());
        EXPECT_LT(std::min(apart, 1 - apart), 0.04) << angle;  // hue is a circle too
    }
}

}  // namespace
