/*
 * Checks a surface of palette indices through its rows, its painted picture and its brush and pen.
 * WhiteGrey supplies the usual white start, so a test can tell painted pixels from untouched ones
 * by value alone. Most tests then draw with FillRect or with MoveTo followed by LineTo, and
 * compare every pixel with an expected block, path or count. Rectangles larger than the surface
 * serve to fill all of it, since FillRect clips.
 */
#include <gtest/gtest.h>

#include <string>

#include "SurfaceProbe.h"
#include "core/run/DemoErrors.h"
#include "core/display/GreySurface.h"

namespace {

// Relies on FillGrayPalette making index v the grey v, so that tests can use stored bytes and grey
// levels interchangeably. Nothing is filled here: the white start comes from the constructor.
TGreySurface WhiteGrey(int width = 256, int height = 256)
{
    TColorTable palette;
    FillGrayPalette(palette);
    return TGreySurface(width, height, palette);
}

TEST(GreySurface, StartsWhiteAndShowsEachByteAsItsGreyLevel)
{
    TGreySurface s = WhiteGrey();
    ASSERT_EQ(s.Width(), 256);
    ASSERT_EQ(s.Height(), 256);
    EXPECT_EQ(CountOf(s, 255), 256 * 256);
    for (int v : {0, 1, 127, 128, 254}) s.ScanLine(3)[v] = static_cast<std::uint8_t>(v);
    for (int v : {0, 1, 127, 128, 254}) EXPECT_EQ(s.Picture().pixel(v, 3), qRgb(v, v, v)) << v;
    // Column 255 was not written above, so it must still show the initial white.
    EXPECT_EQ(s.Picture().pixel(255, 3), qRgb(255, 255, 255));
}

TEST(GreySurface, RowZeroIsTheTopRowOfThePicture)
{
    TGreySurface s = WhiteGrey();
    s.ScanLine(0)[5] = 10;
    s.ScanLine(255)[6] = 20;
    EXPECT_EQ(qGray(s.Picture().pixel(5, 0)), 10);
    EXPECT_EQ(qGray(s.Picture().pixel(6, 255)), 20);
}

TEST(GreySurface, CopiesAreSeparateInBothDirections)
{
    const TGreySurface origin = WhiteGrey();
    TGreySurface a = origin;
    TGreySurface b = origin;
    // The first write goes to one copy and the fill to the other, so storage shared in either
    // direction would show in a count below.
    a.ScanLine(10)[10] = 0;
    EXPECT_EQ(Pixel(b, 10, 10), 255);
    b.FillRect(QRect(0, 0, 257, 257));
    EXPECT_EQ(CountOf(a, 0), 1);
    EXPECT_EQ(CountOf(origin, 255), 256 * 256);
}

TEST(GreySurface, ScanLineRefusesRowsOutsideTheSurface)
{
    TGreySurface s = WhiteGrey(4, 3);
    const TGreySurface& constant = s;
    // With height 3 the rows are 0 to 2, so 3 is the first one past the end and -1 the last one
    // before the start.
    for (int row : {-1, 3, 256, -1000}) {
        try {
            s.ScanLine(row);
            ADD_FAILURE() << "row " << row << " accepted";
        } catch (const EInvalidGraphicOperation& e) {
            EXPECT_STREQ(e.what(), "Scan line index out of range");
        }
        EXPECT_THROW(constant.ScanLine(row), EInvalidGraphicOperation) << row;
    }
    EXPECT_EQ(s.ScanLine(2).size(), 4u);
}

TEST(GreySurface, FillRectPaintsTheRectangleClippedToTheSurface)
{
    struct Case {
        QRect rect;
        // For example, x = -5 with width 7 covers columns -5 to 1, of which 0 to 1 remain after
        // clipping.
        int left, top, right, bottom;  // expected painted block, inclusive; left > right: none
    };
    const Case cases[] = {
        {QRect(0, 0, 257, 257), 0, 0, 255, 255},
        {QRect(10, 20, 5, 3), 10, 20, 14, 22},
        {QRect(-5, -5, 7, 8), 0, 0, 1, 2},
        {QRect(250, 254, 100, 100), 250, 254, 255, 255},
        {QRect(300, 0, 10, 10), 1, 0, 0, 0},
    };
    for (const Case& c : cases) {
        TGreySurface s = WhiteGrey();
        s.FillRect(c.rect);
        int painted = 0;
        for (int y = 0; y < 256; ++y)
            for (int x = 0; x < 256; ++x) {
                const bool inside = x >= c.left && x <= c.right && y >= c.top && y <= c.bottom;
                painted += Pixel(s, x, y) == 0;
                if (inside != (Pixel(s, x, y) == 0)) {
                    ADD_FAILURE() << "rect " << c.rect.x() << "," << c.rect.y() << " pixel " << x << "," << y;
                    // The break leaves the inner loop only; setting y ends the outer one too, so a
                    // wrong rectangle reports one pixel rather than thousands. The painted count
                    // is then partial, and its check may fail as well.
                    y = 256;
                    break;
                }
            }
        // An empty block is written as left 1, right 0; without the special case a reversed range
        // wider than that would give a negative area.
        const int expected = c.left > c.right ? 0 : (c.right - c.left + 1) * (c.bottom - c.top + 1);
        EXPECT_EQ(painted, expected);
    }
}

TEST(GreySurface, LineToPaintsUpToButNotIncludingItsEndPoint)
{
    struct Case {
        QPoint from, to;
        std::vector<QPoint> painted;
    };
    const Case cases[] = {
        {{2, 5}, {6, 5}, {{2, 5}, {3, 5}, {4, 5}, {5, 5}}},
        {{6, 5}, {2, 5}, {{6, 5}, {5, 5}, {4, 5}, {3, 5}}},
        {{1, 1}, {1, 4}, {{1, 1}, {1, 2}, {1, 3}}},
        {{0, 0}, {3, 3}, {{0, 0}, {1, 1}, {2, 2}}},
        {{4, 4}, {4, 4}, {}},
        {{-2, 1}, {2, 1}, {{0, 1}, {1, 1}}},  // clipped on the left
    };
    for (const Case& c : cases) {
        // Index 0 is black and 1 is white, so the fill with the default brush clears to 0 and the
        // default pen leaves 1, shown as '#'.
        TGreySurface s(8, 8, TColorTable{qRgb(0, 0, 0), qRgb(255, 255, 255)});
        s.FillRect(QRect(0, 0, 8, 8));
        s.MoveTo(c.from.x(), c.from.y());
        s.LineTo(c.to.x(), c.to.y());
        // The pen moves to the end point even though that pixel stays unpainted, which lets a
        // following LineTo start there without a gap.
        EXPECT_EQ(s.PenPos(), c.to);
        std::string got, want;
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) got += Pixel(s, x, y) ? '#' : '.';
        want.assign(64, '.');
        for (QPoint p : c.painted) want[p.y() * 8 + p.x()] = '#';
        EXPECT_EQ(got, want) << "from " << c.from.x() << "," << c.from.y() << " to " << c.to.x() << "," << c.to.y();
    }
}

TEST(GreySurface, ASteepStepPaintsOnePixelPerRowAcrossBothColumns)
{
    TGreySurface s = WhiteGrey();
    s.FillRect(QRect(0, 0, 257, 257));
    s.MoveTo(123, 255);
    s.LineTo(124, 0);
    EXPECT_EQ(CountOf(s, 255), 255);
    // A painted pixel is 255 and an empty one 0, so a sum of 255 means exactly one of the two
    // columns is painted in this row. With 255 such rows and a total of 255, nothing lies
    // elsewhere.
    for (int y = 1; y <= 255; ++y) EXPECT_EQ(Pixel(s, 123, y) + Pixel(s, 124, y), 255) << y;
    EXPECT_EQ(Pixel(s, 124, 0), 0);
    EXPECT_EQ(Pixel(s, 123, 255), 255);
}

TEST(GreySurface, BrushAndPenUseThePaletteEntryNearestToTheirColour)
{
    // A palette without pure black or white, and not in grey order.
    TColorTable palette(256, qRgb(128, 0, 0));
    // Index 7 is the entry nearest to the black brush and index 3 the one nearest to the white
    // pen, so neither can be found by assuming 0 and 255.
    palette[7] = qRgb(10, 10, 10);
    palette[3] = qRgb(240, 250, 245);
    TGreySurface s(16, 16, palette);
    s.FillRect(QRect(0, 0, 257, 257));
    EXPECT_EQ(CountOf(s, 7), 16 * 16);
    s.MoveTo(0, 0);
    s.LineTo(5, 0);
    EXPECT_EQ(RowsWith(s, 4, 3), std::vector<int>{0});
}

TEST(GreySurface, AssignTakesSizePixelsAndPaletteButKeepsBrushAndPen)
{
    TGreySurface s = WhiteGrey();
    s.BrushColor = qRgb(255, 255, 255);
    QImage picture(3, 2, QImage::Format_Indexed8);
    TColorTable palette(256, qRgb(0, 0, 0));
    palette[9] = qRgb(255, 255, 255);
    picture.setColorTable(palette);
    picture.fill(1);
    s.Assign(picture);
    EXPECT_EQ(s.Width(), 3);
    EXPECT_EQ(s.Height(), 2);
    EXPECT_EQ(Pixel(s, 2, 1), 1);
    s.FillRect(QRect(0, 0, 257, 257));
    // White is index 9 in the new palette, so all 3 x 2 pixels become 9: the brush keeps its
    // colour, and its index is looked up in the palette now in place.
    EXPECT_EQ(CountOf(s, 9), 6);
    EXPECT_EQ(picture.pixelIndex(0, 0), 1u) << "the assigned picture itself must not change";
}

}  // namespace
