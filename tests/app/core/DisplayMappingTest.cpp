/*
 * Checks how complex values become display bytes, linearly or through log(1 + modulus), in one and
 * two dimensions. The expected bytes are either worked out by hand or taken from the plain display
 * conversion, which the linear mapping has to match exactly. The last test runs whole demos to
 * show that the log setting reaches the output picture for the modulus and leaves the other kinds
 * alone.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "SurfaceProbe.h"
#include "DemoUnderTest.h"
#include "core/display/DisplayMapping.h"

namespace {

// Works backwards from the wanted display value: expm1 undoes log(1 + m), so asking for 2 gives
// the modulus e^2 - 1.
TComplex WithLogModulus(double logModulus)
{
    // Split between both parts, so the modulus is what is measured.
    const double m = std::expm1(logModulus);
    // 0.6 and 0.8 keep the modulus at m, as 0.36 + 0.64 = 1.
    return MakeComplex(m * 0.6, -m * 0.8);
}

TEST(LogScale, ScalesLogOnePlusModulusFromItsSmallestToItsLargest)
{
    struct Case {
        const char* name;
        std::vector<double> logModuli;
        TByteDynArray expected;
    };
    // Bytes are cut, not rounded: in the first case 1 gives 255 / 2 = 127.5 and so 127, and 0.5
    // gives 63.75 and so 63. The second case shows that the smallest value is subtracted first.
    // Equal values have no range to divide by and become 0 without an error.
    const Case cases[] = {
        {"0 to 2", {0, 1, 2, 0.5}, {0, 127, 255, 63}},
        {"offset range", {3, 4, 5}, {0, 127, 255}},
        {"all equal", {2, 2, 2}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        TComplexArray values;
        for (double v : c.logModuli) values.push_back(WithLogModulus(v));
        const TComplexArray before = values;
        TByteDynArray bytes;
        const TDisplayRange range = MapToBytes1D(values, okModule, TDisplayMapping::Log, bytes);
        EXPECT_EQ(bytes, c.expected) << c.name;
        // The tolerance covers the rounding of going through expm1 and back through the logarithm.
        EXPECT_NEAR(range.min, *std::min_element(c.logModuli.begin(), c.logModuli.end()), 1e-12) << c.name;
        EXPECT_NEAR(range.max, *std::max_element(c.logModuli.begin(), c.logModuli.end()), 1e-12) << c.name;
        // A square of rows that repeat the values: the same bytes in every row.
        const TComplex2DArray matrix(values.size(), values);
        TByte2DArray bytes2D;
        MapToBytes2D(matrix, okModule, TDisplayMapping::Log, bytes2D);
        EXPECT_EQ(bytes2D, TByte2DArray(values.size(), c.expected)) << c.name;
        // Compares the bits, so even a changed sign of zero would show.
        EXPECT_EQ(std::memcmp(values.data(), before.data(), values.size() * sizeof(TComplex)), 0) << "unchanged";
    }
}

TEST(LogScale, TheRangeSpansEveryRowOfAMatrix)
{
    // The range is 0 to 4 over both rows, so 1 gives 255 / 4, cut to 63. With a range for each
    // row, that 1 would be the largest of its row and give 255.
    TComplex2DArray matrix{{WithLogModulus(0), WithLogModulus(1)}, {WithLogModulus(4), WithLogModulus(2)}};
    TByte2DArray bytes;
    MapToBytes2D(matrix, okModule, TDisplayMapping::Log, bytes);
    EXPECT_EQ(bytes, (TByte2DArray{{0, 63}, {255, 127}}));
}

// Linear is the display conversion itself, for every kind; the log mapping
// leaves the kinds other than the modulus linear.
TEST(DisplayMapping, LinearIsTheDisplayConversion)
{
    TComplex2DArray matrix(4, TComplexArray(4));
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) matrix[i][j] = {std::cos(i * 0.9 + j) * 50, std::sin(i - j * 1.3) * 20};
    for (TOutputKind kind : {okModule, okPhase, okReal, okImag}) {
        // The conversion gets a copy, so that matrix stays the input for the mapped calls below.
        TComplex2DArray destroyed = matrix;
        TByte2DArray expected;
        ComplexToBytes2D(destroyed, expected, kind);
        for (TDisplayMapping mapping : {TDisplayMapping::Linear, TDisplayMapping::Log}) {
            // Skips the one pairing that is really log-scaled, the modulus with Log; the other
            // seven must all equal the plain conversion.
            if (IsLogMapped(kind, mapping)) continue;
            TByte2DArray bytes;
            const TDisplayRange range = MapToBytes2D(matrix, kind, mapping, bytes);
            EXPECT_EQ(bytes, expected) << kind;
            const TDisplayRange measured = DisplayRange2D(matrix, kind);
            // Exact equality is intended: the range returned must be the very one that measuring
            // the matrix gives.
            EXPECT_EQ(range.min, measured.min) << kind;
            EXPECT_EQ(range.max, measured.max) << kind;
            TComplexArray row = matrix[1];
            TByteDynArray expectedRow, rowBytes;
            ComplexToBytes1D(row, expectedRow, kind);
            MapToBytes1D(matrix[1], kind, mapping, rowBytes);
            EXPECT_EQ(rowBytes, expectedRow) << kind;
        }
    }
}

// Every value one and the same: flat grey where that is allowed, the
// conversion's error where it is not.
TEST(DisplayMapping, AFlatDisplayIsGreyOnlyWhereAllowed)
{
    const TComplex2DArray constant(3, TComplexArray(3, TComplex{5, 0}));
    TByte2DArray bytes;
    bool flat = false;
    // Passing the address of flat is what allows a flat display; the same call without it throws.
    const TDisplayRange range = MapToBytes2D(constant, okModule, TDisplayMapping::Linear, bytes, &flat);
    EXPECT_TRUE(flat);
    EXPECT_EQ(range.min, 5.0);
    EXPECT_EQ(bytes, TByte2DArray(3, TByteDynArray(3, cFlatGrey)));
    EXPECT_THROW(MapToBytes2D(constant, okModule, TDisplayMapping::Linear, bytes), EInvalidOp);
}

// Only the modulus is log-scaled, and only when asked.
TEST(LogScale, ChangesTheModulusDisplayOfTheDemosAndNothingElse)
{
    // Pointers to the member functions let one loop body run both demos.
    for (auto run : {&TDemoUnderTest::RunPulseDemo, &TDemoUnderTest::RunSquareDemo}) {
        for (TOutputKind kind : {okModule, okPhase, okReal, okImag}) {
            // Fresh cores for each kind, so no earlier picture can be mistaken for this run's
            // output.
            TDemoUnderTest linear, logScaled;
            linear.Options.kind = logScaled.Options.kind = kind;
            logScaled.Options.mapping = TDisplayMapping::Log;
            (linear.*run)();
            (logScaled.*run)();
            if (kind == okModule)
                EXPECT_NE(logScaled.Image2Bitmap().Picture(), linear.Image2Bitmap().Picture());
            else
                EXPECT_EQ(logScaled.Image2Bitmap().Picture(), linear.Image2Bitmap().Picture()) << kind;
        }
    }
    // The square's spectrum: a few bright pixels linearly, its side lobes visible in log.
    TDemoUnderTest linear, logScaled;
    logScaled.Options.mapping = TDisplayMapping::Log;
    linear.RunSquareDemo();
    logScaled.RunSquareDemo();
    // The logarithm keeps the order of the values, so the peak is still the largest and still 255.
    EXPECT_EQ(Pixel(logScaled.Image2Bitmap(), 0, 0), 255);
    int brightLinear = 0, brightLog = 0;
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            brightLinear += Pixel(linear.Image2Bitmap(), x, y) >= 64;
            brightLog += Pixel(logScaled.Image2Bitmap(), x, y) >= 64;
        }
    // Fewer than 3276 of the 65536 pixels reach a quarter of the scale linearly, but more than
    // 32768 do in log.
    EXPECT_LT(brightLinear, 256 * 256 / 20);
    EXPECT_GT(brightLog, 256 * 256 / 2);
}

}  // namespace
