/*
 * Runs LoadPicture on files of many formats and checks the 8-bit greyscale image it returns or the
 * reason it refuses. The files come from three places: images saved with SavePicture, bytes put
 * together here and written with WriteFile, and ready-made files from the corpus folder. Accepted
 * pictures keep their own size and are compared by grey level. For refused ones, Refusal returns
 * the exception's text and Reason strips the opening that names the file. The filter text for the
 * file dialog is checked against the same set of formats.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QImageWriter>
#include <QTemporaryDir>
#include <sys/stat.h>

#include "BmpFiles.h"
#include "PictureFiles.h"
#include "core/run/DemoErrors.h"
#include "core/files/PictureFile.h"

namespace {

// Made by fuzz/make_corpus.py.
QString CorpusFile(const char* name)
{
    // FFT_CORPUS_DIR must be defined by the build as a string literal, since it is joined to "/%1"
    // at compile time.
    return QStringLiteral(FFT_CORPUS_DIR "/%1").arg(QLatin1String(name));
}

// Each test gets a temporary folder of its own, so the same file names can serve in several tests.
class PictureFile : public testing::Test {
protected:
    QTemporaryDir dir;

    QString Path(const QString& name) { return dir.filePath(name); }

    // The reason after "Picture "<path>" cannot be read: ", or the whole message.
    std::string Reason(const QString& path)
    {
        // A message with a different opening comes back whole, and so does "(accepted)", so a
        // failed comparison shows what really happened.
        const std::string message = Refusal(path);
        const std::string prefix = QStringLiteral("Picture \"%1\" cannot be read: ").arg(path).toStdString();
        return message.rfind(prefix, 0) == 0 ? message.substr(prefix.size()) : message;
    }

    std::string Refusal(const QString& path)
    {
        try {
            LoadPicture(path);
        } catch (const Exception& e) {
            return e.what();
        }
        return "(accepted)";
    }
};

// The channels follow different patterns, so taking one for another changes the grey. Masking
// wraps the products into a byte: at x = 7 red is 259 & 255 = 3.
QRgb Colourful(int x, int y)
{
    return qRgb((x * 37) & 0xFF, (y * 11) & 0xFF, (x * y) & 0xFF);
}

TEST_F(PictureFile, LosslessFormatsBecomeGreyByLuminanceAtTheirOwnSize)
{
    // A width of 61 is no multiple of 4, so rows carry padding, in a 24-bit BMP 183 bytes stored
    // as 184. A reader that ran rows together would slant the picture.
    const QImage colour = ColourPicture(61, 40, Colourful);
    // The largest level is 60 + 39 = 99, so nothing wraps and the grey is x + y.
    const QImage grey = ColourPicture(61, 40, [](int x, int y) { return qRgb(x + y, x + y, x + y); });
    const std::pair<QString, const QImage*> cases[] = {
        {"colour.png", &colour}, {"colour.bmp", &colour}, {"colour.ppm", &colour},
        {"grey.pgm", &grey},     {"grey.png", &grey},
    };
    for (const auto& [name, picture] : cases) {
        const QImage loaded = LoadPicture(SavePicture(*picture, Path(name)));
        ASSERT_EQ(loaded.format(), QImage::Format_Grayscale8) << name.toStdString();
        ASSERT_EQ(loaded.size(), QSize(61, 40)) << name.toStdString();
        int wrong = 0;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 61; ++x) wrong += loaded.constScanLine(y)[x] != GreyAt(*picture, x, y);
        EXPECT_EQ(wrong, 0) << name.toStdString();
    }
}

TEST_F(PictureFile, JpegIsReadToo)
{
    // JPEG loses detail, so an even picture is used and a difference of 2 levels is allowed.
    const QImage flat = ColourPicture(32, 16, [](int, int) { return qRgb(90, 90, 90); });
    const QImage loaded = LoadPicture(SavePicture(flat, Path("flat.jpg")));
    ASSERT_EQ(loaded.size(), QSize(32, 16));
    EXPECT_NEAR(loaded.constScanLine(8)[20], 90, 2);
}

TEST_F(PictureFile, BrokenFilesAreRefusedNamingTheFileAndTheReason)
{
    const QImage picture = ColourPicture(300, 200, Colourful);
    const QByteArray png = [&] {
        QFile f(SavePicture(picture, Path("whole.png")));
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    const QByteArray bmp = BmpBytes(GreyPatternContent());
    // The PGM header promises 300 x 200 = 60000 bytes and 1000 follow.
    const std::pair<const char*, QByteArray> cases[] = {
        {"png cut in half", png.left(png.size() / 2)},
        {"bmp one byte short", bmp.left(bmp.size() - 1)},
        {"pgm rows missing", QByteArray("P5\n300 200\n255\n") + QByteArray(1000, 'x')},
        {"not a picture", QByteArray("hello, world\n")},
        // Qt's reader itself refuses PGM sides above 32767, before decoding.
        {"pgm header of 100000 x 100000", QByteArray("P5\n100000 100000\n255\n") + QByteArray(64, '\0')},
        {"empty", QByteArray()},
    };
    for (const auto& [name, bytes] : cases) {
        // The name has no extension, so it gives no hint of the format.
        const QString path = WriteFile(Path("broken"), bytes);
        const std::string message = Refusal(path);
        // Reasons differ from case to case, so only the opening with the path is compared.
        EXPECT_EQ(message.rfind(QStringLiteral("Picture \"%1\" cannot be read: ").arg(path).toStdString(), 0), 0u)
            << name << ": " << message;
    }
}

TEST_F(PictureFile, HugePicturesAreRefusedByTheirHeaderNamingTheSize)
{
    TBmpContent hugeBmp = GreyPatternContent();
    // Only the sides in the header change; the pixel data stays that of the small pattern.
    hugeBmp.width = hugeBmp.height = 100000;
    // Each PGM breaks one limit alone: 5000 x 4097 is about 20 million pixels but its shorter side
    // is one too long, while 32767 x 4096 has an allowed shorter side but 134213632 pixels.
    // Neither has pixel data, so the size must be judged before decoding.
    const std::tuple<const char*, QByteArray, QString> cases[] = {
        {"bmp", BmpBytes(hugeBmp), "100000 x 100000"},
        {"pgm, both sides above 4096", QByteArray("P5\n5000 4097\n255\n"), "5000 x 4097"},
        {"pgm, too many pixels", QByteArray("P5\n32767 4096\n255\n"), "32767 x 4096"},
    };
    for (const auto& [name, bytes, size] : cases) {
        const QString path = WriteFile(Path("huge"), bytes);
        // The two-argument form of arg fills both places at once, so a percent sign in the path is
        // not taken for a place.
        EXPECT_EQ(Refusal(path), QStringLiteral("Picture \"%1\" is %2 pixels, too large: the demo takes at most 4096 "
                                                "pixels on the shorter side and 67108864 pixels in all")
                                     .arg(path, size)
                                     .toStdString())
            << name;
    }
}

TEST_F(PictureFile, AMissingFileNamesItsPathAndTheReason)
{
    EXPECT_EQ(Refusal(Path("none.png")),
              QStringLiteral("Cannot open file \"%1\". No such file or directory").arg(Path("none.png")).toStdString());
}

TEST_F(PictureFile, TheDialogFilterOffersTheCommonFormats)
{
    const QString filter = PictureFileFilter();
    for (const char* pattern : {"*.png", "*.bmp", "*.jpg", "*.jpeg", "*.pgm", "*.ppm"})
        EXPECT_TRUE(filter.contains(QLatin1String(pattern))) << pattern;
    EXPECT_TRUE(filter.endsWith("All files (*)"));
}

TEST_F(PictureFile, KindsItCannotTransformAreRefusedSayingWhy)
{
    ASSERT_EQ(mkfifo(Path("fifo").toLocal8Bit().constData(), 0600), 0);  // with no writer: opening it would block
    const QByteArray jpeg = [&] {
        QFile f(SavePicture(ColourPicture(64, 48, Colourful), Path("whole.jpg")));
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    // A file that repeats its one scan: each scan of a progressive file goes
    // over the whole picture again.
    const QByteArray tiny = [] {
        QFile f(CorpusFile("jpeg_8x8.jpg"));
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    // FF DA starts a scan and FF D9 ends the image. The bytes between them are repeated 501 times,
    // one more than the limit, between the original header and end mark; an 8 x 8 picture keeps
    // the file small.
    const qsizetype scan = tiny.indexOf("\xFF\xDA"), end = tiny.lastIndexOf("\xFF\xD9");
    const QByteArray manyScans = tiny.left(scan) + tiny.mid(scan, end - scan).repeated(501) + tiny.mid(end);
    // Most reasons are compared in full by Reason, so a change of wording in the loader must be
    // made here too. The file no_end.jpg lacks just its last two bytes, the end mark, and already
    // counts as cut short.
    const std::pair<QString, std::string> cases[] = {
        {WriteFile(Path("scans.jpg"), manyScans), "it holds more than 500 scans, which would take too long to decode"},
        {CorpusFile("bmp_8_v2_header_52.bmp"), "BMP files with a 52-byte header are not supported"},
        {CorpusFile("bmp_8_v3_header_56.bmp"), "BMP files with a 56-byte header are not supported"},
        {CorpusFile("bmp_8_2bit.bmp"), "BMP files with 2 bits per pixel are not supported"},
        {CorpusFile("bmp_8_64bit.bmp"), "BMP files with 64 bits per pixel are not supported"},
        {CorpusFile("gif_cut_short.gif"), "the file is cut short"},
        {CorpusFile("jpeg_cut_short.jpg"), "the file is cut short"},
        {WriteFile(Path("half.jpg"), jpeg.left(jpeg.size() / 2)), "the file is cut short"},
        {WriteFile(Path("no_end.jpg"), jpeg.left(jpeg.size() - 2)), "the file is cut short"},
        {CorpusFile("svg_64x48.svg"),
         "it is a vector drawing (SVG); the demo transforms pictures made of pixels, such as PNG, JPEG, GIF, BMP or PGM"},
        {CorpusFile("svgz_inflates_to_32_MiB.svgz"),
         "it is a vector drawing (SVGZ); the demo transforms pictures made of pixels, such as PNG, JPEG, GIF, BMP or PGM"},
        {Path("fifo"), "it is not a regular file"},
        {dir.path(), "it is a folder"},
    };
    for (const auto& [path, reason] : cases) EXPECT_EQ(Reason(path), reason) << path.toStdString();
    // The dialog must not offer a format that the loader refuses.
    EXPECT_FALSE(PictureFileFilter().contains(QLatin1String("*.svg")));
}

TEST_F(PictureFile, WholeGifAndJpegFilesAreRead)
{
    const QImage gif = LoadPicture(CorpusFile("gif_40x30.gif"));
    ASSERT_EQ(gif.size(), QSize(40, 30));
    // The level wraps within a byte: 39 x 6 + 29 = 263, and 263 & 255 = 7.
    EXPECT_EQ(gif.constScanLine(29)[39], (39 * 6 + 29) & 255);  // a grey palette: the index is the grey level
    EXPECT_EQ(LoadPicture(CorpusFile("jpeg_8x8.jpg")).size(), QSize(8, 8));
    // A JPEG with more after its end (as some cameras write) is whole.
    QFile f(SavePicture(ColourPicture(64, 48, Colourful), Path("whole.jpg")));
    f.open(QIODevice::ReadOnly);
    // The end mark is followed by 100 zero bytes here, so wholeness cannot be judged by the last
    // two bytes of the file.
    EXPECT_EQ(LoadPicture(WriteFile(Path("trailer.jpg"), f.readAll() + QByteArray(100, '\0'))).size(), QSize(64, 48));
}

// Pixels that a run-length BMP skips read as palette entry 0, here black,
// never as what the memory held before.
TEST_F(PictureFile, PixelsTheFileLeavesUnsetAreZero)
{
    const QImage grey = LoadPicture(CorpusFile("bmp_64_rle8_skips.bmp"));
    ASSERT_EQ(grey.size(), QSize(64, 64));
    // Pixels are sorted into zero, the two painted levels 200 and 90, and anything else, where
    // leftovers from memory would show up.
    int black = 0, painted = 0, other = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const int v = grey.constScanLine(y)[x];
            (v == 0 ? black : v == 200 || v == 90 ? painted : other) += 1;
        }
    // That is 448 painted pixels, which leaves 4096 - 448 = 3648 black ones.
    EXPECT_EQ(painted, 32 * (10 + 4));
    EXPECT_EQ(black, 64 * 64 - painted);
    EXPECT_EQ(other, 0);
}

// 16 bits per channel decode to 8 bytes a pixel: a picture inside the limits
// must not meet a decoder limit made for 4.
TEST_F(PictureFile, SixteenBitPicturesInsideTheLimitsOpen)
{
    const QString path = Path("rgba64.png");
    {
        // The picture lies exactly on both limits: its shorter side is 4096 and 16384 x 4096 =
        // 67108864 pixels. At 8 bytes each it takes 512 MiB, and the enclosing block frees that
        // and closes the writer's file before the picture is loaded.
        QImage picture(16384, 4096, QImage::Format_RGBA64);
        picture.fill(QColor(100, 150, 200));
        QImageWriter writer(path, "png");
        writer.setQuality(90);  // little compression: quick
        ASSERT_TRUE(writer.write(picture)) << writer.errorString().toStdString();
    }
    const QImage grey = LoadPicture(path);
    ASSERT_EQ(grey.size(), QSize(16384, 4096));
    // The very last pixel is read, so the decoding must have reached the end; its grey is 140.
    EXPECT_EQ(grey.constScanLine(4095)[16383], qGray(100, 150, 200));
}

}  // namespace
