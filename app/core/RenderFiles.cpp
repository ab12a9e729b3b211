#include "core/RenderFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QImageWriter>
#include <QSaveFile>
#include <memory>
#include <vector>

#include "core/DemoErrors.h"

namespace {

std::unique_ptr<QSaveFile> OpenForWriting(const QString& fileName)
{
    auto file = std::make_unique<QSaveFile>(fileName);
    if (!file->open(QIODevice::WriteOnly)) throw CannotCreateFile(fileName, file->errorString());
    return file;
}

void WritePgmTo(QSaveFile& file, const TGreySurface& surface)
{
    file.write(QStringLiteral("P5\n%1 %2\n255\n").arg(surface.Width()).arg(surface.Height()).toLatin1());
    for (int r = 0; r < surface.Height(); ++r) {
        const auto row = surface.ScanLine(r);
        file.write(reinterpret_cast<const char*>(row.data()), static_cast<qint64>(row.size()));
    }
}

void WritePngTo(QSaveFile& file, const TGreySurface& surface)
{
    QImageWriter writer(&file, "png");
    if (!writer.write(surface.Picture())) throw CannotCreateFile(file.fileName(), writer.errorString());
}

// A QSaveFile records every failed write (a full disk, a file size limit)
// and then refuses to commit: what it committed is complete and flushed.
void Commit(QSaveFile& file)
{
    if (!file.commit()) throw CannotCreateFile(file.fileName(), file.errorString());
}

}  // namespace

void WritePgm(const TGreySurface& surface, const QString& fileName)
{
    const auto file = OpenForWriting(fileName);
    WritePgmTo(*file, surface);
    Commit(*file);
}

namespace {

// What RenderDemo writes: a name in the folder, from Image1 or Image2, how.
struct TRenderedFile {
    const char* name;
    bool output;
    void (*write)(QSaveFile&, const TGreySurface&);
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
    const QDir dir(directory);
    if (!dir.mkpath(QStringLiteral(".")))
        throw CannotCreateFile(dir.filePath(QStringLiteral("input.pgm")), QStringLiteral("Cannot create the folder"));
    // Every file is written in full beside its result's name before any of
    // them takes that name: a failed write leaves the results as they were.
    std::vector<std::unique_ptr<QSaveFile>> files;
    for (const TRenderedFile& rendered : cRenderedFiles) {
        files.push_back(OpenForWriting(dir.filePath(QString::fromLatin1(rendered.name))));
        rendered.write(*files.back(), rendered.output ? demo.Image2Bitmap : demo.Image1Bitmap);
    }
    for (const auto& file : files) Commit(*file);
}

QStringList RenderedFileNames()
{
    QStringList names;
    for (const TRenderedFile& rendered : cRenderedFiles) names << QString::fromLatin1(rendered.name);
    return names;
}
