// The colour maps: tables as published, lightness as the maps promise, and
// complex colouring of known values.
#include <gtest/gtest.h>

#include <QColor>
#include <QSet>
#include <cmath>
#include <numbers>

#include "core/display/ColourMap.h"

namespace {

// CIE L* of an sRGB colour (D65), from its relative luminance.
double Lightness(QRgb rgb)
{
    const auto linear = [](int channel) {
        const double c = channel / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    const double y = 0.2126 * linear(qRed(rgb)) + 0.7152 * linear(qGreen(rgb)) + 0.0722 * linear(qBlue(rgb));
    return y > 216.0 / 24389.0 ? 116.0 * std::cbrt(y) - 16.0 : y * 24389.0 / 27.0;
}

QRgb Published(double r, double g, double b)
{
    return qRgb(static_cast<int>(std::lround(r * 255)), static_cast<int>(std::lround(g * 255)),
                static_cast<int>(std::lround(b * 255)));
}

TEST(ColourMap, PerceptualMapsEndAsPublishedAndGrowLighterThroughout)
{
    struct Case {
        TColourMap map;
        QRgb first, last;  // the published first and last entries
    };
    const Case cases[] = {
        {TColourMap::Viridis, Published(0.267004, 0.004874, 0.329415), Published(0.993248, 0.906157, 0.143936)},
        {TColourMap::Magma, Published(0.001462, 0.000466, 0.013866), Published(0.987053, 0.991438, 0.749504)},
    };
    for (const Case& c : cases) {
        const TColorTable table = ColourTable(c.map);
        ASSERT_EQ(table.size(), 256);
        EXPECT_EQ(table.front(), c.first);
        EXPECT_EQ(table.back(), c.last);
        // Rounded to 8 bits, neighbours may tie or dip by a hair; over a
        // few entries the lightness always grows.
        for (int i = 1; i < 256; ++i) {
            EXPECT_EQ(qAlpha(table[i]), 255) << i;
            EXPECT_GT(Lightness(table[i]), Lightness(table[i - 1]) - 0.1) << "entry " << i;
            if (i >= 4) {
                EXPECT_GT(Lightness(table[i]), Lightness(table[i - 4])) << "entry " << i;
            }
        }
    }
}

TEST(ColourMap, GreyIsTheSurfacesPalette)
{
    TColorTable grey;
    FillGrayPalette(grey);
    EXPECT_EQ(ColourTable(TColourMap::Grey), grey);
}

TEST(ColourMap, DivergingIsWhiteAtZeroBlueBelowRedAboveAndSymmetricInLightness)
{
    EXPECT_EQ(DivergingColour(0), qRgb(255, 255, 255));
    double previous = 100;
    for (int step = 1; step <= 100; ++step) {
        const double t = step / 100.0;
        const QRgb above = DivergingColour(t), below = DivergingColour(-t);
        EXPECT_GT(qRed(above), qBlue(above)) << t;
        EXPECT_GT(qBlue(below), qRed(below)) << t;
        // Neither side looks larger than the other.
        EXPECT_NEAR(Lightness(above), Lightness(below), 0.5) << t;
        EXPECT_LT(Lightness(above), previous) << t;
        previous = Lightness(above);
    }
    EXPECT_EQ(DivergingColour(5), DivergingColour(1));
    // The table runs from -1 at byte 0 to +1 at byte 255.
    const TColorTable table = ColourTable(TColourMap::Diverging);
    EXPECT_EQ(table.front(), DivergingColour(-1));
    EXPECT_EQ(table.back(), DivergingColour(1));
    for (int i = 0; i < 128; ++i) EXPECT_NEAR(Lightness(table[i]), Lightness(table[255 - i]), 0.5) << i;
}

// A phase's map: pi and -pi (a real negative value, whichever sign rounding
// gave its imaginary part) look alike; each side has its own hue.
TEST(ColourMap, CyclicIsOneColourAtPiAndMinusPiAndDarkensEvenlyOnBothSides)
{
    const double pi = std::numbers::pi;
    EXPECT_EQ(CyclicColour(pi), CyclicColour(-pi));
    EXPECT_EQ(CyclicColour(pi), CyclicColour(std::nextafter(-pi, 0.0)));
    const TColorTable table = ColourTable(TColourMap::Cyclic);
    EXPECT_EQ(table.front(), table.back());
    EXPECT_GT(Lightness(CyclicColour(0)), 90);
    EXPECT_LT(Lightness(CyclicColour(pi)), 20);
    double previous = 101;
    for (int step = 1; step <= 100; ++step) {
        const double angle = pi * step / 100;
        const QRgb positive = CyclicColour(angle), negative = CyclicColour(-angle);
        EXPECT_NEAR(Lightness(positive), Lightness(negative), 3) << angle;
        EXPECT_LT(Lightness(positive), previous + 0.1) << angle;  // 8-bit steps near the flat ends
        previous = Lightness(positive);
        if (step > 10 && step < 90) {
            EXPECT_GT(qBlue(positive), qRed(positive)) << angle;
            EXPECT_GT(qRed(negative), qBlue(negative)) << angle;
        }
    }
}

TEST(ColourMap, ComplexColouringHasThePhaseAsHueAndTheLogModulusAsBrightness)
{
    const double logLargest = std::log1p(100.0);
    struct Case {
        double phase;
        int hue;  // in degrees
    };
    const Case cases[] = {{0, 0}, {std::numbers::pi / 2, 90}, {std::numbers::pi, 180}, {-std::numbers::pi / 2, 270},
                          {-std::numbers::pi, 180}};
    for (const Case& c : cases) {
        const QColor colour(ComplexColour(MakeComplex(100 * std::cos(c.phase), 100 * std::sin(c.phase)), logLargest));
        EXPECT_NEAR(colour.hsvHue(), c.hue, 1) << c.phase;
        EXPECT_EQ(colour.hsvSaturation(), 255) << c.phase;
        EXPECT_EQ(colour.value(), 255) << c.phase;
    }
    EXPECT_EQ(ComplexColour(MakeComplex(100, 0), logLargest), qRgb(255, 0, 0));
    EXPECT_EQ(ComplexColour(MakeComplex(-100, 0), logLargest), qRgb(0, 255, 255));

    // Brightness grows with the modulus, as log(1 + |z|): 0 is black.
    int previous = -1;
    for (const double modulus : {0.0, 0.5, 3.0, 10.0, 50.0, 100.0}) {
        const QColor colour(ComplexColour(MakeComplex(0, modulus), logLargest));
        EXPECT_GT(colour.value(), previous) << modulus;
        EXPECT_NEAR(colour.valueF(), std::log1p(modulus) / logLargest, 1.0 / 255) << modulus;
        previous = colour.value();
    }
    EXPECT_EQ(ComplexColour(MakeComplex(0, 0), logLargest), qRgb(0, 0, 0));
    EXPECT_EQ(ComplexColour(MakeComplex(3, 4), 0), qRgb(0, 0, 0));
    // From a smallest value on: it is black, the largest is full brightness.
    EXPECT_EQ(ComplexColour(MakeComplex(0, -2), std::log1p(100.0), std::log1p(2.0)), qRgb(0, 0, 0));
    EXPECT_EQ(QColor(ComplexColour(MakeComplex(0, -100), std::log1p(100.0), std::log1p(2.0))).value(), 255);
    EXPECT_NEAR(QColor(ComplexColour(MakeComplex(10, 0), std::log1p(100.0), std::log1p(2.0))).valueF(),
                (std::log1p(10.0) - std::log1p(2.0)) / (std::log1p(100.0) - std::log1p(2.0)), 1.0 / 255);
}

TEST(ColourMap, EveryMapHasOneNameAndOneActionName)
{
    QSet<QString> names, objectNames;
    for (const TColourMapName& entry : cColourMapNames) {
        EXPECT_EQ(ColourMapNamed(QString::fromLatin1(entry.name)), entry.map) << entry.name;
        names.insert(QString::fromLatin1(entry.name));
        objectNames.insert(QString::fromLatin1(entry.objectName));
    }
    EXPECT_EQ(names.size(), std::size(cColourMapNames));
    EXPECT_EQ(objectNames.size(), std::size(cColourMapNames));
    for (const char* unknown : {"", "Grey", "gray", "jet", "viridis "})
        EXPECT_FALSE(ColourMapNamed(QString::fromLatin1(unknown))) << unknown;
}

}  // namespace
