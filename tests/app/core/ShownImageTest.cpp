// What the output shows in each colour map, and the phase of small values
// hidden: in the display bytes, the shown picture and the readout.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "DemoUnderTest.h"
#include "core/display/DisplayMapping.h"
#include "core/display/Readout.h"
#include "core/run/RunStages.h"
#include "core/display/ShownImage.h"

namespace {

// Checks how ShownImage turns a surface's grey bytes and a run's record into the picture on
// screen, and how phases of small values are hidden on the way. Some tests run whole demos; others
// build a record of four known values, so that each expected colour can be worked out by hand.
// Grey, Viridis and Magma are checked against the surface's bytes, Diverging and Complex against
// the record's values. The hiding is followed from MapToDisplay's bytes through the coloured
// picture to the readout text.
TGreySurface GreySurface()
{
    TColorTable palette;
    FillGrayPalette(palette);
    return TGreySurface(256, 256, palette);
}

// A record of 2 x 2 values shown on a 256 x 256 surface: pixel (x, y) shows
// value (x / 128, y / 128); the surface's bytes are set per quadrant.
struct Quadrants {
    TRunRecord record;
    TGreySurface surface = GreySurface();

    // The surface's bytes are byte, byte + 1, byte + 2 and byte + 3 for a, b, c and d, so by
    // default 10 to 13. They do not depend on the values, so a map that coloured by bytes where it
    // should use values would be noticed.
    Quadrants(TOutputKind kind, TComplex a, TComplex b, TComplex c, TComplex d, std::uint8_t byte = 10)
    {
        record.dimensions = 2;
        record.kind = kind;
        record.result = {{a, b}, {c, d}};
        // Taken from the result, so it has to follow the line that fills it.
        record.largestModulus = LargestModulus(record.result);
        for (int y = 0; y < 256; ++y)
            for (int x = 0; x < 256; ++x) surface.ScanLine(y)[x] = static_cast<std::uint8_t>(byte + x / 128 + 2 * (y / 128));
    }
    // Takes row before column, while a point has x first: Of(1, 0) is the point (5, 133), inside
    // the quadrant of value c.
    static QPoint Of(int row, int column) { return {column * 128 + 5, row * 128 + 5}; }
};

TEST(ShownImage, GreyIsTheSurfaceAsItWas)
{
    // The demos' runs, also with phases hidden: grey shows the bytes.
    for (const bool hide : {false, true}) {
        TDemoUnderTest demo;
        demo.Options = ControlSettings("8", true, false, okPhase);
        demo.Options.hideSmallPhase = hide;
        demo.RunSquareDemo();
        const QImage shown = ShownImage(demo.Image2Bitmap(), demo.LastRun(), TColourMap::Grey);
        EXPECT_EQ(shown.format(), QImage::Format_Indexed8);
        EXPECT_EQ(shown, demo.Image2Bitmap().Picture());
    }
}

TEST(ShownImage, PerceptualMapsColourEachByte)
{
    TDemoUnderTest demo;
    demo.Options = ControlSettings("8", true, false, okModule, true);
    demo.RunSquareDemo();
    for (const TColourMap map : {TColourMap::Viridis, TColourMap::Magma}) {
        const QImage shown = ShownImage(demo.Image2Bitmap(), demo.LastRun(), map);
        const TColorTable table = ColourTable(map);
        ASSERT_EQ(shown.size(), QSize(256, 256));
        // Counted and checked once, so a wrong map gives one failure instead of up to 65536.
        int differing = 0;
        for (int y = 0; y < 256; ++y)
            for (int x = 0; x < 256; ++x) differing += shown.pixel(x, y) != table[demo.Image2Bitmap().ScanLine(y)[x]];
        EXPECT_EQ(differing, 0);
    }
}

TEST(ShownImage, DivergingPutsZeroAtWhiteWhateverTheRange)
{
    // Real parts from -1 to 4: the grey bytes put 0 at a fifth of the way;
    // the diverging map at its white centre, with 4 the red end.
    const Quadrants asymmetric(okReal, MakeComplex(0, 9), MakeComplex(4, 0), MakeComplex(-1, 0), MakeComplex(2, 0));
    const QImage shown = ShownImage(asymmetric.surface, asymmetric.record, TColourMap::Diverging);
    EXPECT_EQ(shown.pixel(Quadrants::Of(0, 0)), qRgb(255, 255, 255));
    EXPECT_EQ(shown.pixel(Quadrants::Of(0, 1)), DivergingColour(1));
    EXPECT_EQ(shown.pixel(Quadrants::Of(1, 0)), DivergingColour(-0.25));
    EXPECT_EQ(shown.pixel(Quadrants::Of(1, 1)), DivergingColour(0.5));

    struct Case {
        TOutputKind kind;
        bool log;
        double expected;  // t of value (0, 1), whose modulus is 1 and phase pi/2
    };
    // The second value, 3 - 4i, sets the scales: its imaginary part has size 4 and its modulus is
    // 5. With log the modulus 1 lands at ln 2 / ln 6, about 0.39, instead of 0.2.
    const Case cases[] = {
        {okImag, false, 1.0 / 4},  // the largest |imaginary part| is 4
        {okModule, false, 1.0 / 5},
        {okModule, true, std::log1p(1.0) / std::log1p(5.0)},
        {okPhase, false, 0.5},  // the phase's range is -pi .. pi
    };
    for (const Case& c : cases) {
        Quadrants q(c.kind, MakeComplex(0, 1), MakeComplex(3, -4), MakeComplex(0, 0), MakeComplex(-1, 0));
        q.record.mapping = c.log ? TDisplayMapping::Log : TDisplayMapping::Linear;
        EXPECT_EQ(ShownImage(q.surface, q.record, TColourMap::Diverging).pixel(Quadrants::Of(0, 0)),
                  DivergingColour(c.expected))
            << c.kind << (c.log ? " log" : "");
    }
}

TEST(ShownImage, ComplexColouringShowsTheValuesWhateverTheKind)
{
    // Moduli 100, 10, 1 and 0.5 with phases 0, pi/2, pi and -pi/2, so each value differs from the
    // others in both hue and brightness.
    const TComplex values[] = {MakeComplex(100, 0), MakeComplex(0, 10), MakeComplex(-1, 0), MakeComplex(0, -0.5)};
    for (const TOutputKind kind : {okModule, okPhase, okReal, okImag}) {
        const Quadrants q(kind, values[0], values[1], values[2], values[3]);
        const QImage shown = ShownImage(q.surface, q.record, TColourMap::Complex);
        // The smallest modulus is black, the largest full brightness.
        EXPECT_EQ(shown.pixel(Quadrants::Of(1, 1)), qRgb(0, 0, 0));
        // 100 has phase 0, which is red.
        EXPECT_EQ(shown.pixel(Quadrants::Of(0, 0)), qRgb(255, 0, 0));
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(shown.pixel(Quadrants::Of(i / 2, i % 2)), ComplexColour(values[i], std::log1p(100.0), std::log1p(0.5)))
                << kind << " value " << i;
    }
}

TEST(ShownImage, APlotAndABlankSurfaceStayGrey)
{
    TDemoUnderTest demo;
    demo.RunPulseDemo();
    // A record of no run: even beside a surface that has been drawn on, it gives the maps no
    // values to colour.
    const TRunRecord none;
    for (const TColourMap map : {TColourMap::Viridis, TColourMap::Diverging, TColourMap::Complex}) {
        EXPECT_EQ(ShownImage(demo.Image2Bitmap(), demo.LastRun(), map), demo.Image2Bitmap().Picture());
        EXPECT_EQ(ShownImage(demo.Image2Bitmap(), none, map), demo.Image2Bitmap().Picture());
        EXPECT_TRUE(ColourMapReading(demo.LastRun(), map).isEmpty());
    }
}

// Moduli against a largest of 1000 and a threshold of 1e-6: below 1e-3 the
// phase is noise.
struct HiddenCase {
    TComplex value;
    bool hidden;
};
// The two moduli near 1e-3 sit 1 % on either side of the limit. The hidden values have phases of
// pi/2 and -pi/2 on purpose: a phase of 0 lies in the middle of the range, where mid grey could
// not be told from an ordinary byte.
const HiddenCase cHiddenCases[] = {
    {MakeComplex(1000, 0), false},          // the largest, phase 0
    {MakeComplex(0, 0.99e-3), true},        // phase pi/2
    {MakeComplex(-1.01e-3, 0), false},      // phase pi
    {MakeComplex(0, -1e-9), true},          // phase -pi/2
};

// Maps the four values to display bytes without any transform: as one row of four in 1-D, as a 2 x
// 2 square in 2-D.
TRunData HiddenRun(int dimensions, bool hide, TOutputKind kind)
{
    TRunSettings settings;
    settings.kind = kind;
    settings.hideSmallPhase = hide;
    settings.smallPhaseThreshold = 1e-6;
    TRunData data(settings, dimensions);
    if (dimensions == 1) {
        data.values = {TComplexArray{}};
        for (const HiddenCase& c : cHiddenCases) data.values[0].push_back(c.value);
    } else {
        data.values = {{cHiddenCases[0].value, cHiddenCases[1].value}, {cHiddenCases[2].value, cHiddenCases[3].value}};
        data.bytes.assign(2, TByteDynArray(2));
    }
    MapToDisplay(data);
    return data;
}

// Finds bin i in either layout, so the checks can count from 0 to 3 for both; bin 2 is at [0][2]
// in 1-D and at [1][0] in 2-D.
std::uint8_t ByteOf(const TRunData& data, int i)
{
    return data.dimensions == 1 ? data.bytes[0][i] : data.bytes[i / 2][i % 2];
}

TEST(HidePhase, BinsBelowTheThresholdAreMidGreyInThePhaseDisplayOnly)
{
    for (const int dimensions : {1, 2}) {
        const TRunData shown = HiddenRun(dimensions, false, okPhase);
        const TRunData hidden = HiddenRun(dimensions, true, okPhase);
        // The record carries the threshold only when hiding is on; 0 means that no phase is
        // hidden.
        EXPECT_EQ(shown.record.hiddenPhaseThreshold, 0);
        EXPECT_EQ(hidden.record.hiddenPhaseThreshold, 1e-6);
        for (int i = 0; i < 4; ++i) {
            const TComplex z = cHiddenCases[i].value;
            EXPECT_EQ(PhaseHidden(hidden.record, z), cHiddenCases[i].hidden) << dimensions << "-D bin " << i;
            EXPECT_FALSE(PhaseHidden(shown.record, z));
            if (cHiddenCases[i].hidden) {
                // Shows that the bin's own byte is not mid grey, so the next check can only pass
                // because of the hiding.
                EXPECT_NE(ByteOf(shown, i), cFlatGrey) << dimensions << "-D bin " << i;
                EXPECT_EQ(ByteOf(hidden, i), cFlatGrey) << dimensions << "-D bin " << i;
            } else {
                EXPECT_EQ(ByteOf(hidden, i), ByteOf(shown, i)) << dimensions << "-D bin " << i;
            }
        }
        // Other kinds show their bytes as they are; the record still knows.
        for (const TOutputKind kind : {okModule, okReal, okImag}) {
            const TRunData plain = HiddenRun(dimensions, false, kind), marked = HiddenRun(dimensions, true, kind);
            EXPECT_EQ(marked.bytes, plain.bytes) << kind;
            EXPECT_EQ(marked.record.hiddenPhaseThreshold, 1e-6);
        }
    }
}

TEST(HidePhase, HiddenBinsHaveTheNoDataColourWhereThePhaseIsShown)
{
    for (const TOutputKind kind : {okPhase, okModule}) {
        Quadrants q(kind, cHiddenCases[0].value, cHiddenCases[1].value, cHiddenCases[2].value, cHiddenCases[3].value);
        q.record.hiddenPhaseThreshold = 1e-6;
        for (const TColourMap map : {TColourMap::Viridis, TColourMap::Magma, TColourMap::Diverging, TColourMap::Complex}) {
            const QImage shown = ShownImage(q.surface, q.record, map);
            // The complex map draws the phase as hue whatever the output kind, so it has to mark
            // hidden bins for the modulus too. The other maps colour the modulus alone and leave
            // it as it is.
            const bool showsPhase = kind == okPhase || map == TColourMap::Complex;
            for (int i = 0; i < 4; ++i) {
                const bool noData = shown.pixel(Quadrants::Of(i / 2, i % 2)) == cNoDataColour;
                EXPECT_EQ(noData, showsPhase && cHiddenCases[i].hidden) << kind << " map " << int(map) << " bin " << i;
            }
        }
    }
}

TEST(HidePhase, TheReadoutSaysThePhaseIsHidden)
{
    Quadrants q(okPhase, cHiddenCases[0].value, cHiddenCases[1].value, cHiddenCases[2].value, cHiddenCases[3].value);
    q.record.hiddenPhaseThreshold = 1e-6;
    for (int i = 0; i < 4; ++i) {
        const QPoint at = Quadrants::Of(i / 2, i % 2);
        const QString text = OutputReadout(q.record, q.surface.Picture(), at.x(), at.y());
        EXPECT_EQ(text.contains(QStringLiteral("phase hidden (modulus below 1e-06 x largest)")), cHiddenCases[i].hidden)
            << text.toStdString();
        // The angle and the notice exclude each other: a hidden bin gives no figure in radians.
        EXPECT_EQ(text.contains(QStringLiteral(" rad")), !cHiddenCases[i].hidden) << text.toStdString();
    }
    // With the threshold at 0 the same small value, 0.99e-3 i, gives its angle again: pi/2, or
    // 1.5708.
    q.record.hiddenPhaseThreshold = 0;
    const QPoint at = Quadrants::Of(0, 1);
    EXPECT_TRUE(OutputReadout(q.record, q.surface.Picture(), at.x(), at.y()).contains(QStringLiteral("phase 1.5708 rad")));
}

TEST(HidePhase, IsOffByDefaultAndLeavesTheDemosAsTheyWere)
{
    const TRunSettings defaults;
    EXPECT_FALSE(defaults.hideSmallPhase);
    EXPECT_EQ(defaults.smallPhaseThreshold, 1e-6);
    EXPECT_EQ(defaults.colourMap, TColourMap::Grey);
    // Where the square's spectrum falls below 1e-3 of its peak (between its
    // side lobes), hiding changes its phase display, and nothing else.
    TDemoUnderTest plain, hiding;
    plain.Options = hiding.Options = ControlSettings("8", false, false, okPhase);
    hiding.Options.hideSmallPhase = true;
    // Raised from the default 1e-6 so that this spectrum has bins to hide.
    hiding.Options.smallPhaseThreshold = 1e-3;
    plain.RunSquareDemo();
    hiding.RunSquareDemo();
    EXPECT_EQ(hiding.Image1Bitmap().Picture(), plain.Image1Bitmap().Picture());
    // The result itself is untouched: hiding acts on the display.
    EXPECT_EQ(hiding.LastRun().largestModulus, plain.LastRun().largestModulus);
    int hidden = 0;
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            // Decided from the run's own record, so the test needs no list of which bins are
            // small.
            const bool isHidden = PhaseHidden(hiding.LastRun(), hiding.LastRun().result[y][x]);
            hidden += isHidden;
            EXPECT_EQ(hiding.Image2Bitmap().ScanLine(y)[x], isHidden ? cFlatGrey : plain.Image2Bitmap().ScanLine(y)[x]);
        }
    // Without a hidden bin the loop above would only have compared two equal pictures.
    EXPECT_GT(hidden, 0);
}

}  // namespace
