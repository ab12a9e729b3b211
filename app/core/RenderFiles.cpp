#include "core/RenderFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QImageWriter>
#include <QSaveFile>
#include <memory>
#include <vector>

#include "core/DemoErrors.h"
#include "core/SavedFile.h"
#include "core/ShownImage.h"

namespace {

void WritePgmTo(QSaveFile& file, const TGreySurface& surface, const QImage&)
{
    file.write(QStringLiteral("P5\n%1 %2\n255\n").arg(surface.Width()).arg(surface.Height()).toLatin1());
    for (int r = 0; r < surface.Height(); ++r) {
        const auto row = surface.ScanLine(r);
        file.write(reinterpret_cast<const char*>(row.data()), static_cast<qint64>(row.size()));
    }
}

void WritePngTo(QSaveFile& file, const TGreySurface&, const QImage& shown)
{
    QImageWriter writer(&file, "png");
    if (!writer.write(shown)) throw CannotCreateFile(file.fileName(), writer.errorString());
}

}  // namespace

void WritePgm(const TGreySurface& surface, const QString& fileName)
{
    const auto file = OpenSavedFile(fileName);
    WritePgmTo(*file, surface, surface.Picture());
    CommitSavedFile(*file);
}

namespace {

// What RenderDemo writes: a name in the folder, from Image1 or Image2, how:
// the surface's bytes, or the picture shown of it.
struct TRenderedFile {
    const char* name;
    bool output;
    void (*write)(QSaveFile&, const TGreySurface&, const QImage& shown);
};
constexpr TRenderedFile cRenderedFiles[] = {
    {"input.pgm", false, WritePgmTo},
    {"output.pgm", true, WritePgmTo},
    {"input.png", false, WritePngTo},
    {"output.png", true, WritePngTo},
};

}  // namespace

void RenderDemo(const TRunSettings& settings, TDemoCore& demo, const QString& directory)
{
    demo.Run(settings);
    CreateFolderFor(directory, QString::fromLatin1(cRenderedFiles[0].name));
    const QDir dir(directory);
    // Every file is written in full beside its result's name before any of
    // them takes that name: a failed write leaves the results as they were.
    std::vector<std::unique_ptr<QSaveFile>> files;
    // The input is shown grey whatever the colour map.
    const QImage shownOutput = ShownImage(demo.Image2Bitmap, demo.LastRun, settings.colourMap);
    for (const TRenderedFile& rendered : cRenderedFiles) {
        files.push_back(OpenSavedFile(dir.filePath(QString::fromLatin1(rendered.name))));
        if (rendered.output)
            rendered.write(*files.back(), demo.Image2Bitmap, shownOutput);
        else
            rendered.write(*files.back(), demo.Image1Bitmap, demo.Image1Bitmap.Picture());
    }
    for (const auto& file : files) CommitSavedFile(*file);
}

QStringList RenderedFileNames()
{
    QStringList names;
    for (const TRenderedFile& rendered : cRenderedFiles) names << QString::fromLatin1(rendered.name);
    return names;
}
