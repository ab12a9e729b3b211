#include "core/files/RenderFiles.h"

#include <QDir>
#include <QFileInfo>

#include "core/run/DemoErrors.h"
#include "core/files/PictureSave.h"
#include "core/files/SavedFile.h"
#include "core/display/ShownImage.h"

void WritePgmTo(QIODevice& file, const QImage& bytes)
{
    file.write(QStringLiteral("P5\n%1 %2\n255\n").arg(bytes.width()).arg(bytes.height()).toLatin1());
    for (int r = 0; r < bytes.height(); ++r)
        file.write(reinterpret_cast<const char*>(bytes.constScanLine(r)), static_cast<qint64>(bytes.width()));
}

void WritePngTo(QIODevice& file, const QImage& shown)
{
    WritePictureTo(file, shown, "png");
}

void WritePgm(const TGreySurface& surface, const QString& fileName)
{
    SaveFile(fileName, [&](QIODevice& file) { WritePgmTo(file, surface.Picture()); });
}

namespace {

// What RenderDemo writes: a name in the folder, from Image1 or Image2, as
// the surface's bytes or as the picture shown of it.
struct TRenderedFile {
    const char* name;
    bool output;
    bool shown;
};
constexpr TRenderedFile cRenderedFiles[] = {
    {"input.pgm", false, false},
    {"output.pgm", true, false},
    {"input.png", false, true},
    {"output.png", true, true},
};

}  // namespace

void RenderDemo(const TRunSettings& settings, TDemoCore& demo, const QString& directory)
{
    demo.Run(settings);
    TSavedFiles files(directory);
    WriteRenderedFiles(settings, demo, files);
    files.CommitAll();
}

void WriteRenderedFiles(const TRunSettings& settings, const TDemoCore& demo, TSavedFiles& files, bool withInput)
{
    // As the window shows them, one pixel a value: a picture's or signal's
    // N x N squares, the built-in demos' 256 x 256 surfaces. The input is
    // shown grey whatever the colour map.
    const QImage shownOutput = ShownImage(demo.OutputImage(), demo.LastRun(), settings.colourMap);
    for (const TRenderedFile& rendered : cRenderedFiles) {
        if (!rendered.output && !withInput) continue;
        QIODevice& file = files.Open(QString::fromLatin1(rendered.name));
        const QImage& bytes = rendered.output ? demo.OutputImage() : demo.InputImage();
        if (!rendered.shown)
            WritePgmTo(file, bytes);
        else
            WritePngTo(file, rendered.output ? shownOutput : bytes);
    }
}

QStringList RenderedFileNames(bool withInput)
{
    QStringList names;
    for (const TRenderedFile& rendered : cRenderedFiles)
        if (rendered.output || withInput) names << QString::fromLatin1(rendered.name);
    return names;
}
