/*
 * Saves demo surfaces with SaveSurface and reads the files back to check format and pixels, then
 * checks the error for paths that cannot be written.
 */
#include <gtest/gtest.h>

#include <QImageReader>
#include <QTemporaryDir>

#include "SurfaceProbe.h"
#include "core/run/DemoErrors.h"
#include "DemoUnderTest.h"
#include "core/files/PictureSave.h"

namespace {

TEST(PictureSave, WritesTheSurfaceAsShownInTheFormatItsNameNames)
{
    QTemporaryDir dir;
    TDemoUnderTest demo;
    demo.RunSquareDemo();
    // Both sides are converted to RGB32, since a file may come back in another pixel format and
    // QImage equality would then fail on equal colours.
    const QImage shown = demo.Image2Bitmap().Picture().convertToFormat(QImage::Format_RGB32);
    const std::pair<const char*, const char*> cases[] = {
        {"out.png", "png"}, {"out.bmp", "bmp"}, {"out.pgm", "pgm"}, {"no-suffix", "png"}};
    for (const auto& [name, format] : cases) {
        const QString path = dir.filePath(name);
        SaveSurface(demo.Image2Bitmap(), path);
        QImageReader reader(path);
        EXPECT_EQ(reader.format(), format) << name;
        EXPECT_EQ(reader.read().convertToFormat(QImage::Format_RGB32), shown) << name;
    }
}

TEST(PictureSave, AFileThatCannotBeWrittenIsAFileError)
{
    QTemporaryDir dir;
    const TDemoUnderTest demo;
    // One name lies in a directory that does not exist, the other has a suffix that names no
    // picture format.
    for (const QString& name : {QStringLiteral("missing/out.png"), QStringLiteral("out.unknownformat")}) {
        const QString path = dir.filePath(name);
        try {
            SaveSurface(demo.Image1Bitmap(), path);
            // Reached when nothing was thrown; without it a successful save would pass unnoticed.
            ADD_FAILURE() << "saved " << name.toStdString();
        } catch (const EFileError& e) {
            EXPECT_TRUE(QString::fromStdString(e.what()).startsWith(QStringLiteral("Cannot create file \"%1\". ").arg(path)))
                << e.what();
        }
    }
}

}  // namespace
