/*
 * Runs LoadPhotograph on BMP files built in memory and checks the 256 x 256 indexed image or the
 * message it gives back. A test describes a file in a TBmpContent, BmpBytes turns that into bytes,
 * and Write puts them into the fixture's temporary folder. Accepted files are compared by pixel
 * and palette: eight-bit ones keep their stored values, other depths become grey levels. Refused
 * files go through Refusal, which turns the exception into text to compare.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "BmpFiles.h"
#include "core/run/DemoErrors.h"
#include "core/files/PhotographFile.h"

namespace {

// A new fixture is made for each test, so each has its own folder, deleted with the fixture.
// Within a test, later writes under the default name replace the earlier file.
class PhotographFile : public testing::Test {
protected:
    QTemporaryDir dir;

    QString Write(const QByteArray& bytes, const QString& name = QStringLiteral("photo.bmp"))
    {
        return WriteFile(dir.filePath(name), bytes);
    }

    // The message LoadPhotograph raises for the file.
    std::string Refusal(const QString& path)
    {
        // A file that loads yields "(accepted)", which matches no expected message, so a missing
        // refusal shows up in the comparison itself. Exceptions of other types pass through and
        // fail the test.
        try {
            LoadPhotograph(path);
        } catch (const Exception& e) {
            return e.what();
        }
        return "(accepted)";
    }
};

TEST_F(PhotographFile, EightBitPixelsAreTakenAsStoredTopRowFirst)
{
    for (bool topDown : {false, true}) {
        TBmpContent bmp = GreyPatternContent();
        bmp.topDown = topDown;
        const QImage image = LoadPhotograph(Write(BmpBytes(bmp)));
        // Format and size are asserted first because the loop below reads raw bytes, one per
        // pixel, from 256 lines.
        ASSERT_EQ(image.format(), QImage::Format_Indexed8);
        ASSERT_EQ(image.size(), QSize(256, 256));
        // Counting the wrong pixels gives one failure line instead of up to 65536.
        int wrong = 0;
        for (int r = 0; r < 256; ++r)
            for (int c = 0; c < 256; ++c) wrong += image.constScanLine(r)[c] != Pattern(r, c);
        EXPECT_EQ(wrong, 0) << "topDown " << topDown;
        EXPECT_EQ(image.colorTable(), GreyPalette());
    }
}

TEST_F(PhotographFile, EightBitValuesStayIndexesIntoTheFilesOwnPalettePaddedWithBlack)
{
    TBmpContent bmp;
    // Only 16 entries are given, entry i being (200, 10 i, 0). Index 5 therefore shows (200, 50,
    // 0), while index 200 lies past the end and must show black.
    for (int i = 0; i < 16; ++i) bmp.palette.append(qRgb(200, 10 * i, 0));
    for (int r = 0; r < 256; ++r) bmp.rows.push_back(QByteArray(256, static_cast<char>(r % 2 ? 200 : 5)));
    const QImage image = LoadPhotograph(Write(BmpBytes(bmp)));
    // The stored index 5 is expected, not the grey of its colour, which would be 93.
    EXPECT_EQ(image.constScanLine(0)[0], 5);
    EXPECT_EQ(image.constScanLine(1)[0], 200);
    ASSERT_EQ(image.colorCount(), 256);
    EXPECT_EQ(image.color(5), qRgb(200, 50, 0));
    EXPECT_EQ(image.color(200), qRgb(0, 0, 0));
}

TEST_F(PhotographFile, RunLengthEncodedEightBitFilesAreDecoded)
{
    TBmpContent bmp;
    // Compression 1 is BMP's run-length coding for 8 bits per pixel.
    bmp.compression = 1;
    bmp.palette = GreyPalette();
    for (int r = 0; r < 256; ++r) {  // bottom row first: value = row from the bottom
        // A run is a count and a value: 0x80 is 128 pixels, so two runs fill a row of 256.
        bmp.compressedData += QByteArray::fromRawData("\x80", 1) + QByteArray(1, static_cast<char>(r));
        bmp.compressedData += QByteArray::fromRawData("\x80", 1) + QByteArray(1, static_cast<char>(r));
        // The pair 0, 0 ends a row, and 0, 1 after the loop ends the bitmap. The lengths are
        // passed explicitly because a zero byte would otherwise end the literal.
        bmp.compressedData += QByteArray("\0\0", 2);
    }
    bmp.compressedData += QByteArray("\0\1", 2);
    const QImage image = LoadPhotograph(Write(BmpBytes(bmp)));
    EXPECT_EQ(image.constScanLine(0)[100], 255);
    EXPECT_EQ(image.constScanLine(255)[200], 0);
    // Image row 55 is row 255 - 55 = 200 from the bottom, and column 255 lies in the second run.
    EXPECT_EQ(image.constScanLine(55)[255], 200);
}

// Files of other depths become grey by each pixel's colour.
TEST_F(PhotographFile, OtherBitDepthsBecomeGreyByColour)
{
    struct Case {
        const char* name;
        int bitCount;
        QList<QRgb> palette;
        QByteArray row;          // repeated on every row
        QRgb left, right;        // colours of pixels 0 and 1
    };
    const QRgb dark = qRgb(10, 20, 30), light = qRgb(200, 100, 50);
    // The leftmost pixel sits in the highest bits. 0x55 is 01010101, so pixel 0 takes entry 0 and
    // pixel 1 entry 1; 0x10 gives entry 1, then entry 0. The deeper formats store blue, green,
    // red, so 1e 14 0a is (10, 20, 30), and 32-bit pixels carry a fourth byte.
    const Case cases[] = {
        // Qt exchanges these palette entries (the first is darker) and the bits with them.
        {"1-bit, darker entry first", 1, {dark, light}, QByteArray(32, '\x55'), dark, light},
        {"1-bit, lighter entry first", 1, {light, dark}, QByteArray(32, '\x55'), light, dark},
        {"1-bit black and white", 1, {qRgb(0, 0, 0), qRgb(255, 255, 255)}, QByteArray(32, '\x80'), qRgb(255, 255, 255),
         qRgb(0, 0, 0)},
        {"4-bit", 4, {dark, light, qRgb(1, 2, 3)}, QByteArray(128, '\x10'), light, dark},
        {"24-bit", 24, {}, QByteArray("\x1e\x14\x0a\x32\x64\xc8", 6), dark, light},
        {"32-bit", 32, {}, QByteArray("\x32\x64\xc8\x00\x1e\x14\x0a\x00", 8), light, dark},
    };
    for (const Case& c : cases) {
        TBmpContent bmp;
        bmp.bitCount = c.bitCount;
        bmp.palette = c.palette;
        for (int r = 0; r < 256; ++r) bmp.rows.push_back(c.row);
        const QImage image = LoadPhotograph(Write(BmpBytes(bmp)));
        ASSERT_EQ(image.format(), QImage::Format_Indexed8) << c.name;
        // With the grey palette in place, the index of a pixel is its grey level: 18 for dark and
        // 126 for light.
        EXPECT_EQ(image.colorTable(), GreyPalette()) << c.name;
        EXPECT_EQ(image.constScanLine(17)[0], qGray(c.left)) << c.name;
        EXPECT_EQ(image.constScanLine(17)[1], qGray(c.right)) << c.name;
    }
}

TEST_F(PhotographFile, FilesOfAnotherSizeAreRefusedNamingBothSizes)
{
    struct Case {
        std::int32_t width, height;
        bool topDown;
    };
    // The last would need gigabytes if it were decoded: the header alone refuses it.
    for (const Case& c : {Case{300, 200, false}, Case{256, 255, false}, Case{255, 256, true}, Case{100000, 100000, false}}) {
        TBmpContent bmp;
        bmp.width = c.width;
        bmp.height = c.height;
        bmp.topDown = c.topDown;
        bmp.palette = GreyPalette();
        const QString path = Write(BmpBytes(bmp));
        EXPECT_EQ(Refusal(path), QStringLiteral("Photograph \"%1\" is %2 x %3 pixels; the demo needs 256 x 256")
                                     .arg(path)
                                     .arg(c.width)
                                     .arg(c.height)
                                     .toStdString());
    }
}

TEST_F(PhotographFile, BrokenFilesAreNotValidBitmaps)
{
    const QByteArray whole = BmpBytes(GreyPatternContent());
    TBmpContent rle;
    rle.compression = 1;
    rle.palette = GreyPalette();
    // This is one complete row of 256 sevens and its end mark; the other rows and the end of the
    // bitmap are absent.
    rle.compressedData = QByteArray("\x80\x07\x80\x07\0\0", 6);
    rle.compressedSizeField = 5000;  // promises more than the file holds
    // The rest of the file stays good, so the bit count alone must cause the refusal.
    TBmpContent seven = GreyPatternContent();
    seven.bitCount = 7;
    TBmpContent jpeg = GreyPatternContent();
    jpeg.compression = 4;
    jpeg.compressedData = QByteArray(100, 'x');
    QByteArray junkInside = whole;
    // The file header takes 14 bytes, so the info header's own size field, low byte first, starts
    // at offset 14. The file keeps its length.
    junkInside.replace(14, 4, QByteArray("\x07\0\0\0", 4));  // an info header 7 bytes long

    // The cuts go from a single missing byte, through 128 of the 256 rows, to the 14 + 40 header
    // bytes without a palette.
    const std::pair<const char*, QByteArray> cases[] = {
        {"pixel data one byte short", whole.left(whole.size() - 1)},
        {"half the rows", whole.left(whole.size() - 128 * 256)},
        {"header only", whole.left(54)},
        {"empty", QByteArray()},
        {"not a bitmap", QByteArray("hello, world")},
        {"run-length data cut short", BmpBytes(rle)},
        {"7 bits per pixel", BmpBytes(seven)},
        {"JPEG compression", BmpBytes(jpeg)},
        {"unknown header size", junkInside},
    };
    for (const auto& [name, bytes] : cases)
        EXPECT_EQ(Refusal(Write(bytes)), "Bitmap image is not valid") << name;
}

TEST_F(PhotographFile, AFileThatCannotBeOpenedNamesItsFullPathAndTheReason)
{
    const QString oldDir = QDir::currentPath();
    // Working inside the temporary folder lets a bare file name be used while the full path
    // expected in the message is still known.
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    const std::string missing = Refusal(QStringLiteral("vobix.bmp"));
    // The old folder is restored before the comparison; Refusal has already caught the exception,
    // so this line is reached.
    QDir::setCurrent(oldDir);
    EXPECT_EQ(missing, QStringLiteral("Cannot open file \"%1\". No such file or directory")
                           .arg(QDir(dir.path()).absoluteFilePath(QStringLiteral("vobix.bmp")))
                           .toStdString());

    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder.bmp")));
    const std::string folder = Refusal(dir.filePath(QStringLiteral("folder.bmp")));
    // Only the start of the message is compared, and the system's reason after it is left open;
    // rfind from position 0 returns 0 just when the text begins so.
    EXPECT_EQ(folder.rfind("Cannot open file \"" + dir.filePath(QStringLiteral("folder.bmp")).toStdString() + "\". ", 0), 0u)
        << folder;
}

}  // namespace
