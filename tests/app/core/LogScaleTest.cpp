/*
 * Checks the conversion of complex values to display bytes by log(1 + modulus), first on numbers
 * built to have a known logarithm, then in the demos. The smallest logarithm maps to 0 and the
 * largest to 255, with one range for a whole matrix. The demo tests run the same demo with and
 * without the option and compare the output pictures.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "SurfaceProbe.h"
#include "core/HeadlessDemo.h"
#include "core/LogScale.h"

namespace {

// Inverts the scale: expm1 gives e^v - 1, and since 0.6 and 0.8 squared add up to 1, log(1 +
// modulus) returns v.
TComplex WithLogModulus(double logModulus)
{
    // Split between both parts, so the modulus is what is measured.
    const double m = std::expm1(logModulus);
    return MakeComplex(m * 0.6, -m * 0.8);
}

TEST(LogScale, ScalesLogOnePlusModulusFromItsSmallestToItsLargest)
{
    struct Case {
        const char* name;
        std::vector<double> logModuli;
        TByteDynArray expected;
    };
    // Fractions are cut off, not rounded: 0.5 of a range of 2 gives 63.75, hence 63. Equal values
    // leave a range of zero, for which every byte is 0.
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
        LogModulusToBytes1D(values, bytes);
        EXPECT_EQ(bytes, c.expected) << c.name;
        TComplex2DArray matrix{values};
        TByte2DArray bytes2D;
        LogModulusToBytes2D(matrix, bytes2D);
        EXPECT_EQ(bytes2D, TByte2DArray{c.expected}) << c.name;
        // Comparing bytes also catches a changed sign of zero, which == on numbers would miss.
        EXPECT_EQ(std::memcmp(values.data(), before.data(), values.size() * sizeof(TComplex)), 0) << "unchanged";
    }
}

TEST(LogScale, TheRangeSpansEveryRowOfAMatrix)
{
    // The minimum 0 and maximum 4 lie in different rows. Scaled by itself, the first row would end
    // in 255 instead of 1 / 4 of 255, which is 63.
    TComplex2DArray matrix{{WithLogModulus(0), WithLogModulus(1)}, {WithLogModulus(4), WithLogModulus(2)}};
    TByte2DArray bytes;
    LogModulusToBytes2D(matrix, bytes);
    EXPECT_EQ(bytes, (TByte2DArray{{0, 63}, {255, 127}}));
}

// Only the modulus is log-scaled, and only when asked.
TEST(LogScale, ChangesTheModulusDisplayOfTheDemosAndNothingElse)
{
    for (auto run : {&TDemoCore::RunPulseDemo, &TDemoCore::RunSquareDemo}) {
        for (TOutputKind kind : {okModule, okPhase, okReal, okImag}) {
            THeadlessDemo linear, logScaled;
            linear.Options.kind = logScaled.Options.kind = kind;
            logScaled.Options.logScale = true;
            (linear.*run)();
            (logScaled.*run)();
            if (kind == okModule)
                EXPECT_NE(logScaled.Image2Bitmap.Picture(), linear.Image2Bitmap.Picture());
            else
                EXPECT_EQ(logScaled.Image2Bitmap.Picture(), linear.Image2Bitmap.Picture()) << kind;
        }
    }
    // The square's spectrum: a few bright pixels linearly, its side lobes visible in log.
    THeadlessDemo linear, logScaled;
    logScaled.Options.logScale = true;
    linear.RunSquareDemo();
    logScaled.RunSquareDemo();
    EXPECT_EQ(Pixel(logScaled.Image2Bitmap, 0, 0), 255);
    int brightLinear = 0, brightLog = 0;
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            brightLinear += Pixel(linear.Image2Bitmap, x, y) >= 64;
            brightLog += Pixel(logScaled.Image2Bitmap, x, y) >= 64;
        }
    // At a threshold of 64, fewer than 5 % of the pixels may be bright linearly, while more than
    // half must be with the log scale.
    EXPECT_LT(brightLinear, 256 * 256 / 20);
    EXPECT_GT(brightLog, 256 * 256 / 2);
}

}  // namespace
