#include <gtest/gtest.h>

#include "core/GreyPalette.h"
#include "core/Readout.h"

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
        {4, false, {0, 1, 2, 3}},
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
    const TGreySurface shown = Shown();
    const std::tuple<TRunRecord, QString, QString> cases[] = {
        {Record2D(false, false), "Input row 3, column 1: 99",
         "Output row 3, column 1, kx 1, ky 3: modulus 5, phase 2.2143, real -3, imaginary 4"},
        {Record2D(true, false), "Input row 3, column 1: 99",
         "Output row 3, column 1, kx -1, ky 1: modulus 5, phase 2.2143, real -3, imaginary 4"},
        {Record2D(true, true), "Input row 3, column 1: 99",
         "Output row 3, column 1: modulus 5, phase 2.2143, real -3, imaginary 4"},
        // Without a finished run: the shown grey level of the pixel.
        {TRunRecord{}, "Input row 200, column 100: 42", "Output row 200, column 100: 42"},
    };
    for (const auto& [record, input, output] : cases) {
        EXPECT_EQ(InputReadout(record, shown, 100, 200), input);
        EXPECT_EQ(OutputReadout(record, shown, 100, 200).replace("2.21430", "2.2143"), output);
    }
}

TEST(Readout, ASignalIsReadSampleByColumn)
{
    const TGreySurface shown = Shown();
    TRunRecord record{1, true, false, {TByteDynArray(256, 0)}, {TComplexArray(256)}};
    record.input[0][100] = 255;
    record.result[0][100] = MakeComplex(2, 0);
    EXPECT_EQ(InputReadout(record, shown, 100, 200), "Input row 200, column 100: 255");
    EXPECT_EQ(OutputReadout(record, shown, 100, 200), "Output row 200, column 100, k -28: modulus 2, phase 0, real 2, imaginary 0");
}

TEST(Readout, IsEmptyOutsideTheSurface)
{
    const TGreySurface shown = Shown();
    for (const QPoint p : {QPoint(256, 3), QPoint(3, 256), QPoint(-1, 0)}) {
        EXPECT_TRUE(InputReadout(Record2D(false, false), shown, p.x(), p.y()).isEmpty());
        EXPECT_TRUE(OutputReadout(TRunRecord{}, shown, p.x(), p.y()).isEmpty());
    }
}

}  // namespace
