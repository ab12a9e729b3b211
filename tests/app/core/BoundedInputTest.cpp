// Input that asks for unbounded work or memory, or changes while it is read:
// refused from what it says of itself, or computed to finite values.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <QTemporaryDir>
#include <cmath>
#include <numbers>
#include <sys/stat.h>

#include "BmpFiles.h"
#include "PictureFiles.h"
#include "core/run/DemoErrors.h"
#include "core/filters/FilterPresets.h"
#include "core/files/InputFile.h"
#include "core/filters/MaskPicture.h"
#include "core/files/PictureFile.h"
#include "core/signals/SignalGenerator.h"
#include "core/signals/SignalRecipe.h"

namespace {

// Turns the outcome of a load into one string, so a single comparison checks both that it was
// refused and why. Exceptions not derived from std::exception pass through and fail the test.
std::string Refusal(const std::function<void()>& load)
{
    try {
        load();
    } catch (const std::exception& error) {
        return error.what();
    }
    return "accepted";
}

// A file that cannot be opened gives empty bytes, which the caller has to check for.
QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The result of the write is not looked at here: if Qt has no writer for the format the bytes stay
// empty, and the caller asserts that they are not.
QByteArray Encoded(const QImage& picture, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, format).write(picture);
    return bytes;
}

TEST(BoundedInput, ExtremeFilterValuesGiveFiniteWeightsForEveryKindAndEdge)
{
    // In double precision 1e308 squared is infinite and 1e-200 squared is 0, so a formula that
    // squares or divides such values directly can end in infinity or NaN. The cases put these
    // extremes into radii, widths and notch centres, alone and against each other.
    const char* filters[] = {"lowpass:1e-200",     "lowpass:1e308",       "highpass:1e-200",
                             "highpass:1e308",     "bandpass:1e-200:1",   "bandpass:1:1e308",
                             "bandpass:1e-300:1e308", "bandstop:1e-200:1", "bandstop:1:1e308",
                             "notch:3:0:1e-200",   "notch:1e308:0:1e308", "notch:-1e308:1e308:1e-300",
                             "notch:1e308:-1e308:1e308"};
    const char* edges[] = {"hard", "gauss", "butterworth:1", "butterworth:8", "butterworth:2000000000"};
    for (const char* filter : filters)
        for (const char* edge : edges) {
            // One odd and one even side, so both parities of the frequency range are covered.
            const TFilterMask mask = PresetMask(ParseFilterPreset(filter, edge), 33, 32);
            for (int r = 0; r < mask.Height(); ++r)
                for (int c = 0; c < mask.Width(); ++c) {
                    const double w = mask.At(r, c);
                    ASSERT_TRUE(std::isfinite(w) && w >= 0 && w <= 1)
                        << filter << " " << edge << " at " << r << ", " << c << ": " << w;
                }
        }
    // The limits themselves: a vanishing low-pass keeps the centre alone.
    const TFilterMask tiny = PresetMask(ParseFilterPreset("lowpass:1e-200", "gauss"), 8, 8);
    // Index (0, 0) is the zero frequency, not the middle of the array. One step away the distance
    // is 1e200 times the radius, so the Gaussian falls to exactly 0.
    EXPECT_EQ(tiny.At(0, 0), 1);
    EXPECT_EQ(tiny.At(0, 1), 0);
}

TEST(BoundedInput, RecipesAreBoundedInTermsAndLength)
{
    QStringList terms;
    // Fills the recipe to exactly the limit, which must still be accepted; the one term added
    // afterwards must tip it over.
    for (int i = 0; i < cMaxSignalTerms; ++i) terms << QStringLiteral("grating:kx=%1").arg(i);
    EXPECT_TRUE(ParseSignalRecipe(terms.join('+')).value.has_value());
    terms << QStringLiteral("impulse");
    const TParsed<TSignalRecipe> tooMany = ParseSignalRecipe(terms.join('+'));
    EXPECT_FALSE(tooMany.value.has_value());
    EXPECT_EQ(tooMany.error, QStringLiteral("the recipe has %1 terms; a sum takes at most %2")
                                 .arg(cMaxSignalTerms + 1)
                                 .arg(cMaxSignalTerms));
    // The 7 letters and 130000 blanks make 130007: the length is judged before blanks are trimmed,
    // since the trimmed text would be short enough.
    const TParsed<TSignalRecipe> tooLong = ParseSignalRecipe(QStringLiteral("impulse") + QString(130000, ' '));
    EXPECT_EQ(tooLong.error, QStringLiteral("the recipe is 130007 characters long; at most %1 are read")
                                 .arg(cMaxSignalRecipeLength));
}

TEST(BoundedInput, PlusSignsSplitTermsOnlyBetweenTerms)
{
    // A plus is a sign or part of an exponent when it stands inside a number, and a separator
    // otherwise. In "sine:f=1e+2+sine:f=3" the first belongs to 1e+2 and the second splits, which
    // gives 2 terms.
    const std::pair<const char*, std::size_t> cases[] = {
        {"sine:f=1e+2+sine:f=3", 2},   {"sine:f=1.e+2 + sine:f=3", 2}, {"grating:kx=+3", 1},
        {"grating:kx= +3 +impulse", 2}, {"impulse+ +impulse", 3},      {"sine:f=2E+1", 1},
    };
    for (const auto& [text, count] : cases) {
        const TParsed<TSignalRecipe> recipe = ParseSignalRecipe(QString::fromLatin1(text));
        // Here 3 counts the empty middle term as well, so it marks a recipe that must be refused.
        if (count == 3) {
            EXPECT_FALSE(recipe.value.has_value()) << text;  // an empty term between
            continue;
        }
        ASSERT_TRUE(recipe.value.has_value()) << text << ": " << recipe.error.toStdString();
        EXPECT_EQ(recipe.value->terms.size(), count) << text;
    }
    // Counting terms does not show that the exponent was read; the value 100 does.
    EXPECT_EQ(ParameterValue(ParseSignalRecipe("sine:f=1.e+2 + sine:f=3").value->terms[0], "f", 8), 100);
}

// Gratings summed in one pass and squares covered in part give the formulas'
// values: a grating's cosine, a square's edge pixels by 16 points each.
TEST(BoundedInput, SummedGratingsAndTurnedSquaresAreTheirFormulas)
{
    constexpr int n = 24;
    const TSamples gratings =
        GenerateSignal(*ParseSignalRecipe("grating:kx=3,ky=-2.5,amp=0.8,phase=0.3+grating:kx=0.37,ky=7+"
                                          "grating:kx=-11,ky=1,amp=0.25,phase=-2")
                            .value,
                       n);
    const double cTwoPi = 2 * std::numbers::pi;
    // The expected value for one grating, with the phase in radians. An amplitude of 1 spans 0 to
    // 255, and 0.8 spans 25.5 to 229.5.
    const auto grating = [&](double kx, double ky, double amp, double phase, int x, int y) {
        return 127.5 * (1 + amp * std::cos(cTwoPi * (kx * x + ky * y) / n + phase));
    };
    // The sum is divided by the number of terms, which keeps three gratings within the range of
    // one. The tolerance leaves room for rounding only, as summing in one pass may round
    // differently from three separate cosines.
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x)
            ASSERT_NEAR(gratings[y][x],
                        (grating(3, -2.5, 0.8, 0.3, x, y) + grating(0.37, 7, 1, 0, x, y) +
                         grating(-11, 1, 0.25, -2, x, y)) / 3,
                        1e-11)
                << x << ", " << y;

    for (const double angle : {0.0, 17.0, 45.0, -80.0}) {
        const TSamples square =
            GenerateSignal(*ParseSignalRecipe(QStringLiteral("square:side=11.3,angle=%1,x=11.6,y=12.2").arg(angle)).value, n);
        const double a = angle * std::numbers::pi / 180, c = std::cos(a), s = std::sin(a);
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                // Counts the hits of a 4 x 4 grid in the pixel, at offsets -0.375, -0.125, 0.125
                // and 0.375 from its centre in both directions.
                int inside = 0;
                for (int i = 0; i < 4; ++i)
                    for (int j = 0; j < 4; ++j) {
                        const double px = x - 11.6 + (j + 0.5) / 4 - 0.5, py = y - 12.2 + (i + 0.5) / 4 - 0.5;
                        // Turns the point back by the square's angle, so that the test is a plain
                        // comparison with half the side, 11.3 / 2 = 5.65.
                        inside += std::abs(px * c + py * s) <= 5.65 && std::abs(-px * s + py * c) <= 5.65;
                    }
                // Exact equality is possible because a division by 16 loses nothing in binary: 4
                // hits give 63.75.
                ASSERT_EQ(square[y][x], 255.0 * inside / 16) << angle << " at " << x << ", " << y;
            }
    }
}

// What is decoded is what was read: bytes shorter than their header says
// are refused, whatever the file on the disk holds by then.
TEST(BoundedInput, BytesCutShortAgainstTheirHeaderAreRefused)
{
    const QImage picture = ColourPicture(64, 48, [](int x, int y) { return qRgb(x * 4, y * 5, (x * y) % 256); });
    // XBM holds one bit per pixel, so it gets a black and white copy.
    QImage mono = picture.convertToFormat(QImage::Format_Mono);
    const std::pair<const char*, QByteArray> cases[] = {
        {"bmp", BmpBytes(GreyPatternContent())},
        {"jpeg", Encoded(picture, "jpeg")},
        {"xbm", Encoded(mono, "xbm")},
        {"gif", ReadAll(QStringLiteral(FFT_CORPUS_DIR "/gif_40x30.gif"))},  // Qt writes no GIF
        {"png", Encoded(picture, "png")},
    };
    for (const auto& [format, whole] : cases) {
        ASSERT_FALSE(whole.isEmpty()) << format << ": no writer for it here";
        // The whole file has to pass first, or the refusal below could have a cause other than the
        // cut. The empty callback raises no objection to the size.
        EXPECT_EQ(Refusal([&] { DecodePicture(whole, "/p", [](QSize) {}); }), "accepted") << format;
        // Two thirds leaves the header intact and cuts the pixels: the BMP has 1078 bytes before
        // its pixels and 66614 in all, and 44409 remain.
        const std::string refusal = Refusal([&] { DecodePicture(whole.left(whole.size() * 2 / 3), "/p", [](QSize) {}); });
        EXPECT_EQ(refusal, "Picture \"/p\" cannot be read: the file is cut short") << format;
    }
}

TEST(BoundedInput, APngWhoseCriticalChunkIsDamagedIsRefused)
{
    QByteArray png = Encoded(ColourPicture(16, 16, [](int x, int y) { return qRgb(x * 9, y * 9, 7); }), "png");
    // Skips the 4 letters of the chunk type to reach its first data byte. Changing that byte while
    // the stored checksum stays as it was makes the two disagree.
    const qsizetype data = png.indexOf("IDAT") + 4;
    png[data] = static_cast<char>(png[data] ^ 0x55);
    EXPECT_EQ(Refusal([&] { DecodePicture(png, "/p.png", [](QSize) {}); }),
              "Picture \"/p.png\" cannot be read: its IDAT chunk is damaged");
}

// Photo terms share one reading of the photograph: a sum of them is the photograph.
TEST(BoundedInput, PhotoTermsAreOnePhotograph)
{
    QTemporaryDir dir;
    const QString file = SavePicture(ColourPicture(20, 20, [](int x, int y) { return qRgb(x * 12, y * 12, 0); }),
                                     dir.filePath("p.png"));
    const TSamples one = GenerateSignal(*ParseSignalRecipe("photo").value, 16, file);
    const TSamples three = GenerateSignal(*ParseSignalRecipe("photo+photo+photo").value, 16, file);
    // The mean of three equal terms is the term itself, apart from the rounding of the sum and the
    // division.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) ASSERT_NEAR(three[y][x], one[y][x], 1e-12) << x << ", " << y;
}

TEST(BoundedInput, TextPicturesAreHeldToTheirSizeLimit)
{
    // The limit holds for each side and not for the area: 4100 x 4000 is 16400000 pixels, fewer
    // than the 16777216 of 4096 x 4096. The single byte of data shows that the size is judged
    // before missing pixels are noticed.
    const QByteArray huge = "#define huge_width 4100\n#define huge_height 4000\nstatic char huge_bits[] = {\n0x00 };\n";
    EXPECT_EQ(Refusal([&] { DecodePicture(huge, "/huge.xbm", [](QSize) {}); }),
              "Picture \"/huge.xbm\" cannot be read: it is 4100 x 4000 pixels; XBM pictures, being text, are read up to "
              "4096 x 4096");
}

// A mask of the wrong size is refused from its header: its pixels, 128 MiB
// decoded, would not fit under the tiny allocation limit set here.
TEST(BoundedInput, AMaskOfTheWrongSizeIsRefusedBeforeItIsDecoded)
{
    QTemporaryDir dir;
    QImage big(16384, 4096, QImage::Format_Grayscale16);
    big.fill(Qt::white);
    ASSERT_TRUE(big.save(dir.filePath("big.png")));
    // Releases the 128 MiB, which are no longer needed once the file is saved.
    big = QImage();
    // The limit, in megabytes, applies to the whole process. Refusal catches the exception, so the
    // old value is put back before the check below and later tests are not affected.
    const int limit = QImageReader::allocationLimit();
    QImageReader::setAllocationLimit(4);
    const std::string refusal = Refusal([&] { LoadMaskPicture(dir.filePath("big.png"), 256, 256); });
    QImageReader::setAllocationLimit(limit);
    EXPECT_EQ(refusal, QStringLiteral("Mask \"%1\" is 16384 x 4096 pixels: this run's mask must be 256 x 256, the size "
                                      "of what was transformed")
                           .arg(dir.filePath("big.png"))
                           .toStdString());
}

TEST(BoundedInput, OnlyRegularFilesAreReadAndNeverBeyondTheLimit)
{
    QTemporaryDir dir;
    // Opening a pipe that has no writer normally blocks, so a reader that did not look at the kind
    // of file first could hang here.
    ASSERT_EQ(::mkfifo(QFile::encodeName(dir.filePath("pipe")).constData(), 0600), 0);
    WriteFile(dir.filePath("eleven"), "eleven byte");
    const std::pair<QString, TInputRefusal::TKind> cases[] = {
        {dir.filePath("pipe"), TInputRefusal::TKind::NotRegular},
        {dir.path(), TInputRefusal::TKind::Folder},
        {dir.filePath("eleven"), TInputRefusal::TKind::TooLong},
    };
    for (const auto& [file, kind] : cases) {
        TInputRefusal refusal;
        EXPECT_FALSE(ReadInputFile(file, 10, refusal).has_value()) << file.toStdString();
        EXPECT_EQ(refusal.kind, kind) << file.toStdString();
    }
    // The limit is inclusive: the same 11 bytes refused at 10 are read in full at 11.
    TInputRefusal refusal;
    const auto read = ReadInputFile(dir.filePath("eleven"), 11, refusal);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->bytes, QByteArray("eleven byte"));
    // The identity taken with the bytes must equal one asked for by path afterwards, as the file
    // has not changed in between.
    EXPECT_EQ(read->identity, IdentityOf(dir.filePath("eleven")));
}

}  // namespace
