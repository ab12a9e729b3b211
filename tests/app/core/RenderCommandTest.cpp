// The program's headless mode, run as a user would run it.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include "BmpFiles.h"
#include "PictureFiles.h"
#include "core/HeadlessDemo.h"

namespace {

struct Result {
    int exitCode;
    QString errors;
};

class RenderCommand : public testing::Test {
protected:
    QTemporaryDir dir;

    Result Run(const QStringList& arguments)
    {
        QProcess program;
        program.setWorkingDirectory(dir.path());
        program.start(QStringLiteral(FFT_DEMO_EXECUTABLE), arguments);
        program.waitForFinished(-1);
        return {program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1,
                QString::fromLocal8Bit(program.readAllStandardError()).trimmed()};
    }

    QByteArray Read(const QString& name)
    {
        QFile file(dir.filePath(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

QByteArray Pgm(const TGreySurface& s)
{
    QByteArray bytes = QByteArray("P5\n256 256\n255\n");
    for (int r = 0; r < 256; ++r) bytes.append(reinterpret_cast<const char*>(s.ScanLine(r).data()), 256);
    return bytes;
}

TEST_F(RenderCommand, WritesBothSurfacesAsTheDemoLeavesThem)
{
    WriteFile(dir.filePath(QStringLiteral("vobix.bmp")), BmpBytes(GreyPatternContent()));
    struct Case {
        QStringList arguments;
        void (TDemoCore::*run)();
        TDemoOptions options;
    };
    const Case cases[] = {
        {{"--render", "pulse"}, &TDemoCore::RunPulseDemo, {}},
        {{"--render", "pulse", "--size", "20", "--reorder", "--invfft", "--show", "real"},
         &TDemoCore::RunPulseDemo,
         {"20", true, true, okReal}},
        {{"--render", "square", "--show", "phase", "--reorder"}, &TDemoCore::RunSquareDemo, {"8", true, false, okPhase}},
        {{"--render", "photo", "--show", "imag"}, &TDemoCore::RunPhotographDemo, {"8", false, false, okImag}},
    };
    for (const Case& c : cases) {
        const Result result = Run(c.arguments + QStringList{"--out", "out"});
        ASSERT_EQ(result.exitCode, 0) << c.arguments.join(' ').toStdString() << ": " << result.errors.toStdString();
        THeadlessDemo expected;
        expected.Options = c.options;
        expected.PhotographFile = dir.filePath(QStringLiteral("vobix.bmp"));
        (expected.*c.run)();
        EXPECT_EQ(Read(QStringLiteral("out/input.pgm")), Pgm(expected.Image1Bitmap)) << c.arguments.join(' ').toStdString();
        EXPECT_EQ(Read(QStringLiteral("out/output.pgm")), Pgm(expected.Image2Bitmap)) << c.arguments.join(' ').toStdString();
        EXPECT_EQ(QImage(dir.filePath(QStringLiteral("out/output.png"))).convertToFormat(QImage::Format_RGB32),
                  expected.Image2Bitmap.Picture().convertToFormat(QImage::Format_RGB32));
        EXPECT_EQ(QImage(dir.filePath(QStringLiteral("out/input.png"))).convertToFormat(QImage::Format_RGB32),
                  expected.Image1Bitmap.Picture().convertToFormat(QImage::Format_RGB32));
    }
}

// --photo FILE runs the photo demo on any picture, as the window's File > Open.
TEST_F(RenderCommand, PhotoTakesAnyPictureAndLogScalesTheModulus)
{
    const QImage picture = ColourPicture(300, 200, [](int x, int y) { return qRgb(x & 0xFF, y, (x * y) & 0xFF); });
    SavePicture(picture, dir.filePath("mine.png"));
    struct Case {
        QStringList arguments;
        void (TDemoCore::*run)();
        TDemoOptions options;
        QString picture;
    };
    const Case cases[] = {
        {{"--render", "photo", "--photo", "mine.png"}, &TDemoCore::RunPhotographDemo, {}, "mine.png"},
        {{"--render", "photo", "--photo", "mine.png", "--log", "--reorder"},
         &TDemoCore::RunPhotographDemo,
         {"8", true, false, okModule, true},
         "mine.png"},
        {{"--render", "square", "--log"}, &TDemoCore::RunSquareDemo, {"8", false, false, okModule, true}, ""},
        {{"--render", "pulse", "--log", "--reorder"}, &TDemoCore::RunPulseDemo, {"8", true, false, okModule, true}, ""},
    };
    for (const Case& c : cases) {
        const Result result = Run(c.arguments + QStringList{"--out", "out"});
        ASSERT_EQ(result.exitCode, 0) << c.arguments.join(' ').toStdString() << ": " << result.errors.toStdString();
        THeadlessDemo expected;
        expected.Options = c.options;
        if (!c.picture.isEmpty()) expected.OpenedPicture = dir.filePath(c.picture);
        (expected.*c.run)();
        EXPECT_EQ(Read(QStringLiteral("out/input.pgm")), Pgm(expected.Image1Bitmap)) << c.arguments.join(' ').toStdString();
        EXPECT_EQ(Read(QStringLiteral("out/output.pgm")), Pgm(expected.Image2Bitmap)) << c.arguments.join(' ').toStdString();
    }
}

TEST_F(RenderCommand, ABadPictureIsRefusedWithAClearMessage)
{
    WriteFile(dir.filePath("text.png"), QByteArray("not a picture"));
    WriteFile(dir.filePath("short.bmp"), BmpBytes(GreyPatternContent()).left(3000));
    TBmpContent huge = GreyPatternContent();
    huge.width = huge.height = 100000;
    WriteFile(dir.filePath("huge.bmp"), BmpBytes(huge));
    const std::pair<QString, QString> cases[] = {
        {"text.png", "cannot be read: not a picture in a format this program reads."},
        {"short.bmp", "cannot be read: the file is cut short."},
        {"huge.bmp", "is 100000 x 100000 pixels, too large"},
    };
    for (const auto& [file, message] : cases) {
        const Result result = Run({"--render", "photo", "--photo", file, "--out", "out"});
        EXPECT_EQ(result.exitCode, 1) << file.toStdString();
        EXPECT_TRUE(result.errors.startsWith(QStringLiteral("Picture \"%1\" ").arg(dir.filePath(file))))
            << result.errors.toStdString();
        EXPECT_TRUE(result.errors.contains(message)) << result.errors.toStdString();
        EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("out"))));
    }
}

TEST_F(RenderCommand, ADemoErrorPrintsTheWindowsMessageAndWritesNothing)
{
    const std::pair<QStringList, QString> cases[] = {
        {{"--render", "pulse", "--size", "abc"}, "'abc' is not a valid integer value."},
        {{"--render", "square", "--size", "300"}, "Pulse size is out of range [2,255]."},
        {{"--render", "photo"},
         QStringLiteral("Cannot open file \"%1\". No such file or directory.").arg(dir.filePath("vobix.bmp"))},
        {{"--render", "photo", "--photo", "elsewhere/x.bmp"},
         QStringLiteral("Cannot open file \"%1\". No such file or directory.").arg(dir.filePath("elsewhere/x.bmp"))},
    };
    for (const auto& [arguments, message] : cases) {
        const Result result = Run(arguments + QStringList{"--out", "out"});
        EXPECT_EQ(result.exitCode, 1) << arguments.join(' ').toStdString();
        EXPECT_EQ(result.errors, message);
        EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("out"))));
    }
}

TEST_F(RenderCommand, BadArgumentsAreUsageErrors)
{
    for (const QStringList& arguments :
         {QStringList{"--render", "pulse"}, QStringList{"--out", "x"}, QStringList{"--render", "circle", "--out", "x"},
          QStringList{"--render", "pulse", "--show", "all", "--out", "x"},
          QStringList{"--render", "pulse", "--out", "x", "extra"}}) {
        const Result result = Run(arguments);
        EXPECT_EQ(result.exitCode, 2) << arguments.join(' ').toStdString();
        EXPECT_TRUE(result.errors.startsWith("FFT_Demo_KEP: ")) << result.errors.toStdString();
    }
    const Result unknown = Run({"--colour"});
    EXPECT_NE(unknown.exitCode, 0);
    EXPECT_TRUE(unknown.errors.contains("colour")) << unknown.errors.toStdString();
}

}  // namespace
