#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "BmpFiles.h"
#include "PictureFiles.h"
#include "core/DemoErrors.h"
#include "core/PictureFile.h"

namespace {

class PictureFile : public testing::Test {
protected:
    QTemporaryDir dir;

    QString Path(const QString& name) { return dir.filePath(name); }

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

QRgb Colourful(int x, int y)
{
    return qRgb((x * 37) & 0xFF, (y * 11) & 0xFF, (x * y) & 0xFF);
}

TEST_F(PictureFile, LosslessFormatsBecomeGreyByLuminanceAtTheirOwnSize)
{
    const QImage colour = ColourPicture(61, 40, Colourful);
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
        const QString path = WriteFile(Path("broken"), bytes);
        const std::string message = Refusal(path);
        EXPECT_EQ(message.rfind(QStringLiteral("Picture \"%1\" cannot be read: ").arg(path).toStdString(), 0), 0u)
            << name << ": " << message;
    }
}

TEST_F(PictureFile, HugePicturesAreRefusedByTheirHeaderNamingTheSize)
{
    TBmpContent hugeBmp = GreyPatternContent();
    hugeBmp.width = hugeBmp.height = 100000;
    const std::tuple<const char*, QByteArray, QString> cases[] = {
        {"bmp", BmpBytes(hugeBmp), "100000 x 100000"},
        {"pgm, both sides above 4096", QByteArray("P5\n5000 4097\n255\n"), "5000 x 4097"},
        {"pgm, too many pixels", QByteArray("P5\n32767 4096\n255\n"), "32767 x 4096"},
    };
    for (const auto& [name, bytes, size] : cases) {
        const QString path = WriteFile(Path("huge"), bytes);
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

}  // namespace
