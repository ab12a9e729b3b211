/*
 * Saves a surface's picture in the format its file name selects, and lists the writable formats
 * for a file dialog.
 */
#include "core/PictureSave.h"

#include <QFileInfo>
#include <QImageWriter>
#include <QStringList>

#include "core/DemoErrors.h"

void SaveSurface(const TGreySurface& surface, const QString& fileName)
{
    QImageWriter writer(fileName);
    // Without a suffix the writer has no format to go by; the name itself stays as given.
    if (QFileInfo(fileName).suffix().isEmpty()) writer.setFormat("png");
    if (!writer.write(surface.Picture()))
        throw EFileError(QStringLiteral("Cannot create file \"%1\". %2")
                             .arg(QFileInfo(fileName).absoluteFilePath(), writer.errorString()));
}

QString SavedPictureFilter()
{
    QStringList filters{QStringLiteral("PNG (*.png)")};
    // PNG already heads the list, so it is skipped here.
    for (const QByteArray& format : QImageWriter::supportedImageFormats())
        if (format != "png") filters << QStringLiteral("%1 (*.%2)").arg(QString::fromLatin1(format).toUpper(), QString::fromLatin1(format));
    return filters.join(QStringLiteral(";;"));
}
