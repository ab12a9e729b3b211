/*
 * Runs the pulse, square and photograph demos and checks what each one leaves behind: mode,
 * caption, the input picture in Image1 and the output picture in Image2. A test changes fields of
 * demo.Options, which persist from run to run, calls a run and reads the surfaces back as byte
 * values. Failing runs matter as much as good ones, because a run that throws keeps whatever it
 * had finished by then. The photograph tests work in a temporary current folder, where they write
 * the bitmap before the run that reads it.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <algorithm>

#include "BmpFiles.h"
#include "SurfaceProbe.h"
#include "core/run/DemoErrors.h"
#include "DemoUnderTest.h"

namespace {

// The message of the exception `run` raises, or "(no error)".
template <class Run>
std::string ErrorOf(Run run)
{
    // Only exceptions derived from std::exception become text; anything else leaves this helper
    // and fails the test.
    try {
        run();
    } catch (const std::exception& e) {
        return e.what();
    }
    // Differs from every message the tests expect, so a run that wrongly succeeds fails the
    // comparison.
    return "(no error)";
}

bool AllPixels(const TGreySurface& s, std::uint8_t value)
{
    return CountOf(s, value) == s.Width() * s.Height();
}

std::vector<int> Range(int first, int last)
{
    // Both ends are included: 124 to 132 gives nine numbers. A last below first gives an empty
    // list.
    std::vector<int> v;
    for (int i = first; i <= last; ++i) v.push_back(i);
    return v;
}

TEST(DemoRuns, StartUpHasNoDemoAndTwoWhiteSurfaces)
{
    TDemoUnderTest demo;
    EXPECT_EQ(demo.DemoMode(), TDemo::None);
    EXPECT_EQ(demo.Caption(), "Demo mode");
    // The list holds pointers because an initializer list cannot hold references, and listing the
    // surfaces themselves would copy them.
    for (const TGreySurface* s : {&demo.Image1Bitmap(), &demo.Image2Bitmap()}) {
        EXPECT_EQ(s->Width(), 256);
        EXPECT_EQ(s->Height(), 256);
        EXPECT_TRUE(AllPixels(*s, 255));
    }
}

struct SizeCase {
    const char* text;
    int first, last;  // samples, rows and columns set to 255
};
// The limits are 128 minus and plus half the size, with the half rounded down. So 8 and 9 both
// give 128 - 4 = 124 to 128 + 4 = 132, and 254 and 255 both give 1 to 255. A leading plus sign is
// accepted: +10 gives 123 to 133.
const SizeCase cSizes[] = {{"8", 124, 132}, {"2", 127, 129}, {"3", 127, 129}, {"9", 124, 132},
                           {"254", 1, 255}, {"255", 1, 255}, {"+10", 123, 133}};

TEST(DemoRuns, PulseCoversTwiceTheHalfSizePlusOneSamples)
{
    for (const SizeCase& c : cSizes) {
        TDemoUnderTest demo;
        demo.Options.sizeText = QString::fromLatin1(c.text);
        // Starts with the wrong length and no zeros, so the 256 samples and the zeros checked
        // below must come from the call.
        TByteDynArray signal{1, 2, 3};
        demo.MakePulse1D(signal, demo.Options.sizeText);
        // Has to stop the test on failure, since the loop below indexes 256 samples.
        ASSERT_EQ(signal.size(), 256u) << c.text;
        std::vector<int> high;
        for (int i = 0; i < 256; ++i) {
            if (signal[i] == 255) high.push_back(i);
            else EXPECT_EQ(signal[i], 0) << c.text << " sample " << i;
        }
        // Comparing the whole list also proves that the pulse has no gaps.
        EXPECT_EQ(high, Range(c.first, c.last)) << c.text;
        // The plot's last line ends at the last sample and leaves it unpainted.
        EXPECT_EQ(ColumnsAtTop(demo.Image1Bitmap()), Range(c.first, std::min(c.last, 254))) << c.text;
    }
}

TEST(DemoRuns, DefaultPulsePlotRunsAlongTheBottomRisesAndFalls)
{
    TDemoUnderTest demo;
    TByteDynArray signal;
    demo.MakePulse1D(signal, demo.Options.sizeText);
    const TGreySurface& s = demo.Image1Bitmap();
    for (int x = 0; x < 256; ++x) {
        // A sample v is plotted at row 255 - v, so a zero lies on row 255 and a 255 on row 0.
        // Columns 123, 124, 132 and 133 are in no branch, because the steep lines of the two edges
        // run through them.
        const std::vector<int> rows = RowsWith(s, x, 255);
        if (x <= 122 || (x >= 134 && x <= 254)) {
            EXPECT_EQ(rows, std::vector<int>{255}) << x;
        } else if (x >= 125 && x <= 131) {
            EXPECT_EQ(rows, std::vector<int>{0}) << x;
        } else if (x == 255) {
            EXPECT_TRUE(rows.empty()) << "the last line ends at (255, 255), which stays unpainted";
        }
    }
    // The rise between columns 123 and 124 and the fall between 132 and 133
    // paint every row once.
    for (int y = 1; y < 255; ++y) {
        // Dividing by 255 turns a white pixel into 1 and a black one into 0, so a sum of 1 means
        // that exactly one of the two columns is painted in this row.
        EXPECT_EQ(Pixel(s, 123, y) / 255 + Pixel(s, 124, y) / 255, 1) << y;
        EXPECT_EQ(Pixel(s, 132, y) / 255 + Pixel(s, 133, y) / 255, 1) << y;
    }
    // Rules out any grey level, which the divisions above would round down to 0.
    EXPECT_EQ(CountOf(s, 255) + CountOf(s, 0), 256 * 256);
}

TEST(DemoRuns, SquareCoversTheSameRowsAndColumns)
{
    for (const SizeCase& c : cSizes) {
        TDemoUnderTest demo;
        TByte2DArray image{{7}};
        demo.Options.sizeText = QString::fromLatin1(c.text);
        demo.MakePulse2D(image, demo.Options.sizeText);
        ASSERT_EQ(image.size(), 256u);
        // Mismatches are counted, so a broken square gives one failure instead of up to 2 * 65536
        // of them.
        int wrong = 0;
        for (int r = 0; r < 256; ++r)
            for (int col = 0; col < 256; ++col) {
                // The array is indexed by row and then column, while Pixel takes the column first.
                const bool inside = r >= c.first && r <= c.last && col >= c.first && col <= c.last;
                wrong += image[r][col] != (inside ? 255 : 0);
                wrong += Pixel(demo.Image1Bitmap(), col, r) != (inside ? 255 : 0);
            }
        EXPECT_EQ(wrong, 0) << c.text;
        EXPECT_EQ(demo.DemoMode(), TDemo::Square);
        EXPECT_EQ(demo.Caption(), "2D FFT Demo");
    }
}

// A refused size stops the run before any sample is set; what the run had
// done before stays.
TEST(DemoRuns, RefusedSizesLeaveModeCaptionAndAClearedInputOnly)
{
    // 256 and 1 lie just outside the two limits. The empty text and the letters fail earlier, as
    // numbers, and so get the message that quotes them.
    const std::pair<const char*, const char*> cases[] = {
        {"256", "Pulse size is out of range [2,255]"}, {"257", "Pulse size is out of range [2,255]"},
        {"300", "Pulse size is out of range [2,255]"}, {"1", "Pulse size is out of range [2,255]"},
        {"0", "Pulse size is out of range [2,255]"},   {"-1", "Pulse size is out of range [2,255]"},
        {"-4", "Pulse size is out of range [2,255]"},  {"", "'' is not a valid integer value"},
        {"abc", "'abc' is not a valid integer value"},
    };
    for (const auto& [text, message] : cases) {
        TDemoUnderTest pulse;
        pulse.Options.sizeText = QString::fromLatin1(text);
        EXPECT_EQ(ErrorOf([&] { pulse.RunPulseDemo(); }), message) << text;
        // Mode and caption already belong to the refused demo, as they are set before the size is
        // checked.
        EXPECT_EQ(pulse.DemoMode(), TDemo::Pulse);
        EXPECT_EQ(pulse.Caption(), "1D FFT Demo");
        EXPECT_TRUE(AllPixels(pulse.Image1Bitmap(), 0)) << "pulse input cleared, nothing plotted: " << text;
        EXPECT_TRUE(AllPixels(pulse.Image2Bitmap(), 255)) << text;

        TDemoUnderTest square;
        // A good run first, so that there are pictures which the refused run could spoil.
        square.RunPulseDemo();
        // copy() takes the pixels themselves, so later drawing into the surface cannot alter what
        // is compared.
        const QImage before = square.Image1Bitmap().Picture().copy();
        const QImage outputBefore = square.Image2Bitmap().Picture().copy();
        square.Options.sizeText = QString::fromLatin1(text);
        EXPECT_EQ(ErrorOf([&] { square.RunSquareDemo(); }), message) << text;
        EXPECT_EQ(square.DemoMode(), TDemo::Square);
        EXPECT_EQ(square.Caption(), "2D FFT Demo");
        EXPECT_EQ(square.Image1Bitmap().Picture(), before) << "square keeps the previous input: " << text;
        EXPECT_EQ(square.Image2Bitmap().Picture(), outputBefore) << text;
    }
}

TEST(DemoRuns, PulseSpectrumPeaksAtColumnZeroOrAtTheCentreWhenReordered)
{
    TDemoUnderTest demo;
    demo.RunPulseDemo();
    // No sample is negative, so they add up fully only at frequency 0, which has the largest
    // modulus and lies in column 0. Reordering moves it by half the width, to column 128.
    EXPECT_EQ(ColumnsAtTop(demo.Image2Bitmap()), std::vector<int>{0});
    demo.Options.reorder = true;
    demo.RunPulseDemo();
    EXPECT_EQ(ColumnsAtTop(demo.Image2Bitmap()), std::vector<int>{128});
}

TEST(DemoRuns, PulseTransformedBackShowsThePulseAgain)
{
    TDemoUnderTest demo;
    demo.Options.invFFT = true;
    demo.RunPulseDemo();
    const TGreySurface& s = demo.Image2Bitmap();
    // Row 1 is let through as well as row 0, which allows a rounding loss of one level after two
    // transforms. The columns beside the edges are left out because steep lines cross them, and
    // column 255 because nothing is painted there and front() needs a non-empty list.
    for (int x = 125; x <= 131; ++x) EXPECT_LE(RowsWith(s, x, 255).front(), 1) << x;
    for (int x : {0, 50, 122, 134, 200, 254}) EXPECT_GE(RowsWith(s, x, 255).front(), 254) << x;
}

// Reordering the spectrum before the inverse transform multiplies the
// signal by (-1)^n. The real part then plots 127 outside the pulse, and
// inside it the top of the scale at even samples and 0 at odd ones.
TEST(DemoRuns, PulseReorderedAndTransformedBackAlternatesInTheRealPart)
{
    TDemoUnderTest demo;
    demo.Options.reorder = true;
    demo.Options.invFFT = true;
    demo.Options.kind = okReal;
    demo.RunPulseDemo();
    const TGreySurface& s = demo.Image2Bitmap();
    // The signal now runs from -255 to 255, so a zero sample scales to 255 * 255 / 510 = 127.5,
    // cut to 127, and lies on row 128.
    for (int x : {1, 60, 121, 135, 200, 254}) EXPECT_EQ(RowsWith(s, x, 255), std::vector<int>{255 - 127}) << x;
    // Rows count downwards, so the smallest row found is the highest point of the plot.
    int highest = 255;
    for (int x = 124; x <= 132; x += 2) {  // local peaks: the top painted row is the sample's own
        const int top = RowsWith(s, x, 255).front();
        EXPECT_LE(top, 1) << x;  // 254 or 255
        highest = std::min(highest, top);
    }
    EXPECT_EQ(highest, 0) << "the largest sample reaches 255";
    // Odd samples are the low points between two peaks, so the lowest painted row in the column is
    // the sample's own.
    for (int x = 125; x <= 131; x += 2) EXPECT_EQ(RowsWith(s, x, 255).back(), 255) << x;

    // The modulus drops the alternating sign, so the pulse has its flat top again.
    demo.Options.kind = okModule;
    demo.RunPulseDemo();
    for (int x = 125; x <= 131; ++x) EXPECT_LE(RowsWith(demo.Image2Bitmap(), x, 255).front(), 1) << x;
}

// Where the one brightest pixel of Image2 lies.
QPoint Brightest(const TGreySurface& s)
{
    // Stays the answer in effect when the maximum occurs more than once: a tie returns (-1, -1),
    // which no expected position equals.
    QPoint at(-1, -1);
    int best = -1, count = 0;
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            const int v = Pixel(s, x, y);
            if (v > best) {
                best = v;
                at = QPoint(x, y);
                count = 1;
            } else if (v == best) {
                ++count;
            }
        }
    return count == 1 ? at : QPoint(-1, -1);
}

TEST(DemoRuns, SquareSpectrumPeaksAtTheCornerOrAtTheCentreWhenReordered)
{
    TDemoUnderTest demo;
    demo.RunSquareDemo();
    // Frequency 0 in both directions is the pixel (0, 0); reordering shifts it by 128 along each
    // axis.
    EXPECT_EQ(Brightest(demo.Image2Bitmap()), QPoint(0, 0));
    EXPECT_EQ(Pixel(demo.Image2Bitmap(), 0, 0), 255);
    demo.Options.reorder = true;
    demo.RunSquareDemo();
    EXPECT_EQ(Brightest(demo.Image2Bitmap()), QPoint(128, 128));
}

TEST(DemoRuns, SquareReorderedAndTransformedBack)
{
    TDemoUnderTest demo;
    demo.Options.reorder = true;
    demo.Options.invFFT = true;
    demo.RunSquareDemo();
    int wrong = 0;
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            const bool inside = x >= 124 && x <= 132 && y >= 124 && y <= 132;
            const int v = Pixel(demo.Image2Bitmap(), x, y);
            // One level of rounding is allowed at either end of the scale.
            wrong += inside ? v < 254 : v > 1;
        }
    EXPECT_EQ(wrong, 0) << "module: the square again";

    demo.Options.kind = okReal;
    demo.RunSquareDemo();
    wrong = 0;
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            const bool inside = x >= 124 && x <= 132 && y >= 124 && y <= 132;
            const int v = Pixel(demo.Image2Bitmap(), x, y);
            if (!inside) wrong += v != 127;
            else if ((x + y) % 2 == 0) wrong += v < 254;
            else wrong += v != 0;
        }
    EXPECT_EQ(wrong, 0) << "real: a checkerboard on mid-grey";
}

class PhotographRuns : public testing::Test {
protected:
    QTemporaryDir dir;
    // Read while the fixture is constructed, before SetUp changes the folder.
    QString oldDir = QDir::currentPath();
    void SetUp() override { ASSERT_TRUE(QDir::setCurrent(dir.path())); }
    // Runs before the members are destroyed, so the process has left the temporary folder by the
    // time QTemporaryDir removes it.
    void TearDown() override { QDir::setCurrent(oldDir); }
};

TEST_F(PhotographRuns, ReadsVobixFromTheCurrentFolderAsItsBytes)
{
    WriteFile(QStringLiteral("vobix.bmp"), BmpBytes(GreyPatternContent()));
    TDemoUnderTest demo;
    TByte2DArray image;
    demo.LoadTestImage(image, demo.PhotographFile);
    EXPECT_EQ(demo.DemoMode(), TDemo::Photograph);
    EXPECT_EQ(demo.Caption(), "2D FFT Demo Vobix");
    ASSERT_EQ(image.size(), 256u);
    int wrong = 0;
    for (int r = 0; r < 256; ++r)
        for (int c = 0; c < 256; ++c)
            wrong += image[r][c] != Pattern(r, c) || Pixel(demo.Image1Bitmap(), c, r) != Pattern(r, c);
    EXPECT_EQ(wrong, 0);

    demo.RunPhotographDemo();
    EXPECT_EQ(Brightest(demo.Image2Bitmap()), QPoint(0, 0));
}

TEST_F(PhotographRuns, EveryRunReadsTheFileAnew)
{
    WriteFile(QStringLiteral("vobix.bmp"), BmpBytes(GreyPatternContent()));
    TDemoUnderTest demo;
    demo.RunPhotographDemo();
    TBmpContent flat;
    flat.palette = GreyPalette();
    // The halves differ, so reading one pixel in the first row and one in the last also shows that
    // the rows are not upside down.
    for (int r = 0; r < 256; ++r) flat.rows.push_back(QByteArray(256, r < 128 ? '\x10' : '\x20'));
    WriteFile(QStringLiteral("vobix.bmp"), BmpBytes(flat));
    demo.RunPhotographDemo();
    EXPECT_EQ(Pixel(demo.Image1Bitmap(), 3, 0), 0x10);
    EXPECT_EQ(Pixel(demo.Image1Bitmap(), 3, 255), 0x20);
}

TEST_F(PhotographRuns, AMissingFileLeavesModeAndCaptionAndBothImages)
{
    TDemoUnderTest demo;
    // Fills both surfaces, so that keeping them can be told from never having drawn.
    demo.RunSquareDemo();
    const QImage input = demo.Image1Bitmap().Picture().copy(), output = demo.Image2Bitmap().Picture().copy();
    const std::string message = ErrorOf([&] { demo.RunPhotographDemo(); });
    // The run is given a bare file name, but the message holds its absolute path.
    EXPECT_EQ(message, QStringLiteral("Cannot open file \"%1\". No such file or directory")
                           .arg(QDir::current().absoluteFilePath(QStringLiteral("vobix.bmp")))
                           .toStdString());
    EXPECT_EQ(demo.DemoMode(), TDemo::Photograph);
    EXPECT_EQ(demo.Caption(), "2D FFT Demo Vobix");
    EXPECT_EQ(demo.Image1Bitmap().Picture(), input);
    EXPECT_EQ(demo.Image2Bitmap().Picture(), output);
}

// A photograph with its own palette stays shown through it; the square drawn
// afterwards goes into the same bitmap, and the pulse clears with the entry
// nearest to black.
TEST_F(PhotographRuns, LaterDemosDrawIntoThePhotographsPalette)
{
    TBmpContent bmp;
    // Index 0 is blue here, so black must be searched for: entry 40 is the nearest to it, and
    // entry 255 is red.
    bmp.palette = QList<QRgb>(256, qRgb(0, 0, 255));
    bmp.palette[40] = qRgb(5, 5, 5);
    bmp.palette[255] = qRgb(255, 0, 0);
    for (int r = 0; r < 256; ++r) bmp.rows.push_back(QByteArray(256, '\x03'));
    WriteFile(QStringLiteral("vobix.bmp"), BmpBytes(bmp));
    TDemoUnderTest demo;
    demo.RunPhotographDemo();
    // QImage::pixel gives the colour seen through the palette, whereas Pixel below gives the
    // stored index.
    EXPECT_EQ(demo.Image1Bitmap().Picture().pixel(0, 0), qRgb(0, 0, 255));
    demo.RunSquareDemo();
    EXPECT_EQ(demo.Image1Bitmap().Picture().pixel(128, 128), qRgb(255, 0, 0));
    demo.RunPulseDemo();
    // (50, 50) lies off the plotted line, so it shows the clearing value.
    EXPECT_EQ(Pixel(demo.Image1Bitmap(), 50, 50), 40);
}

// A run that fails in the display conversion has shown its new input, and
// the previous output stays.
TEST_F(PhotographRuns, AConversionFailureKeepsThePreviousOutput)
{
    TBmpContent one;
    one.palette = GreyPalette();
    for (int r = 0; r < 256; ++r) one.rows.push_back(QByteArray(256, '\0'));
    one.rows[0][0] = 1;  // a single impulse: its spectrum has modulus 1 everywhere
    WriteFile(QStringLiteral("vobix.bmp"), BmpBytes(one));
    TDemoUnderTest demo;
    demo.RunSquareDemo();
    const QImage output = demo.Image2Bitmap().Picture().copy();
    // With every modulus equal to 1 the range is empty, and scaling to it would mean 0 / 0.
    EXPECT_EQ(ErrorOf([&] { demo.RunPhotographDemo(); }), "Invalid floating point operation");
    EXPECT_EQ(Pixel(demo.Image1Bitmap(), 0, 0), 1);
    EXPECT_EQ(demo.Image2Bitmap().Picture(), output);
}

}  // namespace
