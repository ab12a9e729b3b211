#include "core/RenderFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include "core/DemoErrors.h"

namespace {

EFileError CannotCreate(const QString& fileName, const QString& reason)
{
    return EFileError(
        QStringLiteral("Cannot create file \"%1\". %2").arg(QFileInfo(fileName).absoluteFilePath(), reason));
}

void WritePng(const TGreySurface& surface, const QString& fileName)
{
    if (!surface.Picture().save(fileName, "PNG")) throw CannotCreate(fileName, QStringLiteral("PNG writing failed"));
}

}  // namespace

void WritePgm(const TGreySurface& surface, const QString& fileName)
{
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly)) throw CannotCreate(fileName, file.errorString());
    file.write(QStringLiteral("P5\n%1 %2\n255\n").arg(surface.Width()).arg(surface.Height()).toLatin1());
    for (int r = 0; r < surface.Height(); ++r) {
        const auto row = surface.ScanLine(r);
        file.write(reinterpret_cast<const char*>(row.data()), static_cast<qint64>(row.size()));
    }
    if (!file.commit()) throw CannotCreate(fileName, file.errorString());
}

void RenderDemo(TDemoKind kind, THeadlessDemo& demo, const QString& directory)
{
    switch (kind) {
    case TDemoKind::Pulse: demo.RunPulseDemo(); break;
    case TDemoKind::Square: demo.RunSquareDemo(); break;
    case TDemoKind::Photograph: demo.RunPhotographDemo(); break;
    }
    const QDir dir(directory);
    if (!dir.mkpath(QStringLiteral(".")))
        throw CannotCreate(dir.filePath(QStringLiteral("input.pgm")), QStringLiteral("Cannot create the folder"));
    WritePgm(demo.Image1Bitmap, dir.filePath(QStringLiteral("input.pgm")));
    WritePgm(demo.Image2Bitmap, dir.filePath(QStringLiteral("output.pgm")));
    WritePng(demo.Image1Bitmap, dir.filePath(QStringLiteral("input.png")));
    WritePng(demo.Image2Bitmap, dir.filePath(QStringLiteral("output.png")));
}
