#include <gtest/gtest.h>

#include <QRegularExpression>
#include <cmath>
#include <numbers>

#include "core/display/Axes.h"
#include "core/filters/FilterMask.h"
#include "core/display/GreySurface.h"
#include "core/display/Profile.h"
#include "core/display/Readout.h"
#include "core/run/EngineNames.h"

namespace {

TGreySurface Shown()
{
    TColorTable palette;
    FillGrayPalette(palette);
    TGreySurface surface(256, 256, palette);
    surface.ScanLine(200)[100] = 42;
    return surface;
}

TEST(Readout, FrequenciesAreIndexesOrSignedOnceReCentred)
{
    struct Case {
        int n;
        bool reordered;
        std::vector<int> expected;  // by index 0..n-1
    };
    const Case cases[] = {
        // As computed: NumPy's fftfreq(n) * n.
        {4, false, {0, 1, -2, -1}},
        {5, false, {0, 1, 2, -2, -1}},
        {4, true, {-2, -1, 0, 1}},
        {8, true, {-4, -3, -2, -1, 0, 1, 2, 3}},
        // Odd lengths: the halves of two values are exchanged, the last stays.
        {5, true, {2, -2, 0, 1, -1}},
    };
    for (const Case& c : cases) {
        std::vector<int> got;
        for (int i = 0; i < c.n; ++i) got.push_back(FrequencyAt(i, c.n, c.reordered));
        EXPECT_EQ(got, c.expected) << c.n << (c.reordered ? " re-centred" : "");
    }
}

// Every value of a spectrum, odd and even sides, as computed and re-centred,
// is named by the frequencies at which a direct DFT of the input (NumPy's
// fft2 at (ky, kx)) has that value: in the readout, along the axes and the
// profiles, and where a filter's mask reads it. For an odd side Reorder
// keeps the last row and column in place, so they keep their own.
TEST(Readout, EveryQuantityNamesTheFrequenciesOfTheValueShownForOddAndEvenSides)
{
    for (const bool reordered : {false, true})
        for (const int n : {4, 5, 6, 7, 9}) {
            const std::string where = std::to_string(n) + (reordered ? " re-centred" : " as computed");
            TRunRecord record{2, reordered, false, TByte2DArray(n, TByteDynArray(n)), TComplex2DArray(n, TComplexArray(n))};
            for (int y = 0; y < n; ++y)
                for (int x = 0; x < n; ++x)
                    record.input[y][x] = static_cast<std::uint8_t>((x * 37 + y * y * 11 + x * y) % 256);
            // The direct DFT, in the layout a run leaves it.
            const auto dft = [&](int ky, int kx) {
                TComplex sum = MakeComplex(0, 0);
                for (int y = 0; y < n; ++y)
                    for (int x = 0; x < n; ++x) {
                        const double a = -2 * std::numbers::pi * (double(kx) * x + double(ky) * y) / n;
                        sum = ComplexAdd(sum,
                                         MakeComplex(record.input[y][x] * std::cos(a), record.input[y][x] * std::sin(a)));
                    }
                return sum;
            };
            for (int r = 0; r < n; ++r)
                for (int c = 0; c < n; ++c) record.result[r][c] = dft(r, c);
            if (reordered) Reorder2D(record.result);
            record.largestModulus = 1;
            QImage shown(n, n, QImage::Format_Grayscale8);
            shown.fill(0);
            for (int r = 0; r < n; ++r) {
                const TProfile row = RowProfile(record, TProfileImage::Output, r);
                for (int c = 0; c < n; ++c) {
                    const std::string at = where + ": row " + std::to_string(r) + ", column " + std::to_string(c);
                    const QPoint k = FrequenciesAt(r, c, n, reordered);
                    const TComplex expected = dft((k.y() + n) % n, (k.x() + n) % n);
                    EXPECT_NEAR(record.result[r][c].Re, expected.Re, 1e-9) << at;
                    EXPECT_NEAR(record.result[r][c].Im, expected.Im, 1e-9) << at;
                    // NumPy's fftfreq: signed, |k| at most n / 2.
                    EXPECT_LE(std::abs(k.x()), n / 2) << at;
                    EXPECT_LE(std::abs(k.y()), n / 2) << at;
                    EXPECT_TRUE(OutputReadout(record, shown, c, r)
                                    .startsWith(QStringLiteral("Output row %1, column %2, kx %3, ky %4:")
                                                    .arg(r).arg(c).arg(k.x()).arg(k.y())))
                        << at;
                    EXPECT_EQ(row.along.ValueAt(c), k.x()) << at;
                    EXPECT_EQ(ColumnProfile(record, TProfileImage::Output, c).along.ValueAt(r), k.y()) << at;
                    // The image's axes hold for all but the row and column kept in place.
                    const bool inPlace = reordered && n % 2 == 1;
                    if (r < n - 1 || !inPlace) {
                        EXPECT_EQ(OutputAxisX(record).ValueAt(c), k.x()) << at;
                    }
                    if (c < n - 1 || !inPlace) {
                        EXPECT_EQ(OutputAxisY(record).ValueAt(r), k.y()) << at;
                    }
                    if (reordered) {
                        const TFrequency mask = FrequencyAtCentredPoint(QPointF(c + 0.5, r + 0.5), n, n);
                        EXPECT_EQ(mask.kx, k.x()) << at;
                        EXPECT_EQ(mask.ky, k.y()) << at;
                    }
                }
            }
            const bool noted = reordered && n % 2 == 1;
            EXPECT_EQ(OutputAxisX(record).title.contains(QStringLiteral("last row not re-centred")), noted) << where;
            EXPECT_EQ(OutputAxisY(record).title.contains(QStringLiteral("last column not re-centred")), noted) << where;
        }
    // 5 x 5: the last column's first row is (kx -1, ky 0), not ky 2; the last row's first column is (0, -1).
    EXPECT_EQ(FrequenciesAt(0, 4, 5, true), QPoint(-1, 0));
    EXPECT_EQ(FrequenciesAt(4, 0, 5, true), QPoint(0, -1));
}

TRunRecord Record2D(bool reordered, bool inverse)
{
    // 4 x 4 values: pixel (x, y) of the 256 x 256 surface shows (x / 64, y / 64).
    TRunRecord record{2, reordered, inverse, TByte2DArray(4, TByteDynArray(4, 7)), TComplex2DArray(4, TComplexArray(4))};
    record.input[3][1] = 99;
    record.result[3][1] = MakeComplex(-3, 4);
    return record;
}

TEST(Readout, NamesRowColumnFrequencyAndTheComplexValue)
{
    const QImage shown = Shown().Picture();
    const std::tuple<TRunRecord, QString, QString> cases[] = {
        {Record2D(false, false), "Input row 3, column 1: 99",
         "Output row 3, column 1, kx 1, ky -1: modulus 5.0000, phase 2.2143 rad, real -3.0000, imaginary 4.0000"},
        {Record2D(true, false), "Input row 3, column 1: 99",
         "Output row 3, column 1, kx -1, ky 1: modulus 5.0000, phase 2.2143 rad, real -3.0000, imaginary 4.0000"},
        {Record2D(true, true), "Input row 3, column 1: 99",
         "Output row 3, column 1: modulus 5.0000, phase 2.2143 rad, real -3.0000, imaginary 4.0000"},
        // Without a finished run: the shown grey level of the pixel.
        {TRunRecord{}, "Input row 200, column 100: 42", "Output row 200, column 100: 42"},
    };
    for (const auto& [record, input, output] : cases) {
        EXPECT_EQ(InputReadout(record, shown, 100, 200), input);
        EXPECT_EQ(OutputReadout(record, shown, 100, 200), output);
    }
}

// The plot's height is a value, not a place: the readout names the sample
// (the spectrum's bin) of the column under the mouse, at any height.
TEST(Readout, ASignalIsReadSampleByColumn)
{
    const QImage shown = Shown().Picture();
    TRunRecord record{1, true, false, {TByteDynArray(256, 0)}, {TComplexArray(256)}};
    record.input[0][100] = 255;
    record.result[0][100] = MakeComplex(2, 0);
    for (const int y : {0, 200}) {
        EXPECT_EQ(InputReadout(record, shown, 100, y), "Input sample 100: 255");
        EXPECT_EQ(OutputReadout(record, shown, 100, y),
                  "Output bin 100, k -28: modulus 2.0000, phase 0 rad, real 2.0000, imaginary 0"
                  // A lone bin is a sinusoid on that bin: 2 |X| / N.
                  "; peak near: k -28.000, amplitude 0.015625");
    }
    record.inverse = true;
    EXPECT_EQ(OutputReadout(record, shown, 100, 200), "Output sample 100: modulus 2.0000, phase 0 rad, real 2.0000, imaginary 0");
}

TEST(Readout, NumbersHaveFiveSignificantDigitsAndNegligibleOnesAreZero)
{
    struct Case {
        double value, largest;
        const char* shown;
    };
    const Case cases[] = {
        {5, 5, "5.0000"},
        {-3, 5, "-3.0000"},
        {2.214297435588181, 0, "2.2143"},
        {20655, 20655, "20655"},
        {0.5, 1, "0.50000"},
        {0.000123456, 1, "0.00012346"},
        {99999.7, 1e5, "1.0000e+05"},  // rounding adds a digit before the point
        {9.99996, 10, "10.000"},
        // More digits than shown: not "123460", which would look exact.
        {123456.7, 2e5, "1.2346e+05"},
        {1598123.0, 2e6, "1.5981e+06"},
        {-4278190000.0, 5e9, "-4.2782e+09"},
        {1.5e-5, 1, "1.5000e-05"},
        {0.0, 1, "0"},
        {-0.0, 1, "0"},
        // Below 1e-12 of the largest: what rounding leaves of a zero.
        {3e-9, 20655, "0"},
        {-3e-9, 20655, "0"},
        {3e-8, 20655, "3.0000e-08"},
        {1e-300, 0, "1.0000e-300"},  // nothing to compare with: only 0 is 0
    };
    for (const Case& c : cases) EXPECT_EQ(ReadoutNumber(c.value, c.largest), c.shown) << c.value << " of " << c.largest;
}

TEST(Readout, TheLargestModulusOfAResult)
{
    const std::pair<TComplex2DArray, double> cases[] = {
        {{}, 0},
        {{{MakeComplex(0, 0)}}, 0},
        {{{MakeComplex(1, 0), MakeComplex(0, -2)}, {MakeComplex(-3, 4), MakeComplex(4.9, 0)}}, 5},
        {{{MakeComplex(-7, 0)}, {MakeComplex(1, 1)}}, 7},
    };
    for (const auto& [result, largest] : cases) EXPECT_DOUBLE_EQ(LargestModulus(result), largest) << result.size();
}

// Rounding noise in a part does not decide the phase or show as a value;
// the exact value, every digit, is there as well.
TEST(Readout, TheOutputShowsNoiseAsZeroAndKeepsTheExactValue)
{
    const QImage shown = Shown().Picture();
    struct Case {
        TComplex z;
        const char* rounded;
        const char* exact;
    };
    const Case cases[] = {
        {MakeComplex(5, 1e-14), "modulus 5.0000, phase 0 rad, real 5.0000, imaginary 0",
         "modulus 5, phase 2e-15 rad, real 5, imaginary 1e-14"},
        // Noise below zero would give -pi.
        {MakeComplex(-3, -1e-15), "modulus 3.0000, phase 3.1416 rad, real -3.0000, imaginary 0",
         "modulus 3, phase -3.141592653589793 rad, real -3, imaginary -1e-15"},
        // All noise: no phase either.
        {MakeComplex(-2e-13, 0), "modulus 0, phase 0 rad, real 0, imaginary 0",
         "modulus 2e-13, phase 3.141592653589793 rad, real -2e-13, imaginary 0"},
        {MakeComplex(0.1, -0.3), "modulus 0.31623, phase -1.2490 rad, real 0.10000, imaginary -0.30000",
         "modulus 0.31622776601683794, phase -1.2490457723982544 rad, real 0.1, imaginary -0.3"},
    };
    for (const Case& c : cases) {
        TRunRecord record = Record2D(false, true);
        record.result[3][1] = c.z;
        record.result[0][0] = MakeComplex(10, 0);
        record.largestModulus = LargestModulus(record.result);
        EXPECT_EQ(OutputReadout(record, shown, 100, 200).toStdString(),
                  std::string("Output row 3, column 1: ") + c.rounded);
        const QString exact = OutputExactValue(record, shown, 100, 200);
        EXPECT_EQ(exact.toStdString(), c.exact);
        // Each number reads back as the very double.
        static const QRegularExpression number(QStringLiteral("-?[0-9][0-9.e+-]*"));
        std::vector<double> read;
        for (const auto& m : number.globalMatch(exact)) read.push_back(m.captured().toDouble());
        const std::vector<double> values{std::hypot(c.z.Re, c.z.Im), std::atan2(c.z.Im, c.z.Re), c.z.Re, c.z.Im};
        EXPECT_EQ(read, values) << c.exact;
    }
    EXPECT_TRUE(OutputExactValue(TRunRecord{}, shown, 100, 200).isEmpty()) << "no finished run, no complex value";
    EXPECT_TRUE(OutputExactValue(Record2D(false, false), shown, 256, 0).isEmpty());
}

TEST(Readout, IsEmptyOutsideTheSurface)
{
    const QImage shown = Shown().Picture();
    for (const QPoint p : {QPoint(256, 3), QPoint(3, 256), QPoint(-1, 0)}) {
        EXPECT_TRUE(InputReadout(Record2D(false, false), shown, p.x(), p.y()).isEmpty());
        EXPECT_TRUE(OutputReadout(TRunRecord{}, shown, p.x(), p.y()).isEmpty());
    }
}

// Shown at full resolution, one pixel per value, every value has its pixel.
TEST(Readout, AFullResolutionImageReachesEveryValue)
{
    constexpr int cSide = 300;
    TRunRecord record{2, false, false, TByte2DArray(cSide, TByteDynArray(cSide, 0)),
                      TComplex2DArray(cSide, TComplexArray(cSide))};
    for (const QPoint p : {QPoint(299, 299), QPoint(0, 299), QPoint(255, 256), QPoint(256, 255)}) {
        record.input[p.y()][p.x()] = static_cast<std::uint8_t>(p.x() + p.y());
        record.result[p.y()][p.x()] = MakeComplex(p.x(), p.y());
    }
    record.largestModulus = LargestModulus(record.result);
    QImage shown(cSide, cSide, QImage::Format_Grayscale8);
    shown.fill(0);
    for (const QPoint p : {QPoint(299, 299), QPoint(0, 299), QPoint(255, 256), QPoint(256, 255)}) {
        const QString at = QStringLiteral("row %1, column %2").arg(p.y()).arg(p.x());
        EXPECT_EQ(InputReadout(record, shown, p.x(), p.y()),
                  QStringLiteral("Input %1: %2").arg(at).arg((p.x() + p.y()) & 0xFF));
        EXPECT_TRUE(OutputReadout(record, shown, p.x(), p.y())
                        .startsWith(QStringLiteral("Output %1, kx %2, ky %3: modulus ")
                                        .arg(at)
                                        .arg(p.x() < cSide / 2 ? p.x() : p.x() - cSide)
                                        .arg(p.y() < cSide / 2 ? p.y() : p.y() - cSide)));
        EXPECT_TRUE(OutputExactValue(record, shown, p.x(), p.y())
                        .endsWith(QStringLiteral("real %1, imaginary %2").arg(p.x()).arg(p.y())));
    }
    EXPECT_TRUE(InputReadout(record, shown, cSide, 0).isEmpty());

    // Without a finished run: the grey level shown.
    shown.scanLine(9)[7] = 42;
    EXPECT_EQ(InputReadout(TRunRecord{}, shown, 7, 9), "Input row 9, column 7: 42");
}

}  // namespace
