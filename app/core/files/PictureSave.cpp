/*
 * Turns a picture into an image file: the format is settled from the name first, then SaveFile
 * supplies the device that WritePictureTo fills, so both save functions share one path.
 */
#include "core/files/PictureSave.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageWriter>
#include <QStringList>

#include "core/run/DemoErrors.h"
#include "core/files/SavedFile.h"

void SaveSurface(const TGreySurface& surface, const QString& fileName)
{
    SavePictureFile(surface.Picture(), fileName);
}

void SavePictureFile(const QImage& picture, const QString& fileName)
{
    // The text after the last dot, lower-cased because the lookup below compares exactly:
    // "a.b.PNG" gives "png".
    QByteArray format = QFileInfo(fileName).suffix().toLower().toLatin1();
    if (format.isEmpty()) format = "png";
    // Checked before SaveFile is called, so an unknown suffix raises without starting a save.
    if (!QImageWriter::supportedImageFormats().contains(format))
        throw CannotCreateFile(fileName, QStringLiteral("No picture format is named \"%1\"").arg(QString::fromLatin1(format)));
    // Written beside the file and put in its place only when complete: a
    // failed write (a full disk) leaves the file that was there.
    SaveFile(fileName, [&](QIODevice& file) { WritePictureTo(file, picture, format); });
}

void WritePictureTo(QIODevice& file, const QImage& picture, const QByteArray& format)
{
    QByteArray encoded;
    QBuffer buffer(&encoded);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    // Raised before the device has received a byte of the picture.
    if (!writer.write(picture)) throw CannotCreateFile(ResultName(file), writer.errorString());
    file.write(encoded);
}

QString SavedPictureFilter()
{
    QStringList filters{QStringLiteral("PNG (*.png)")};
    // PNG is skipped here, being already first in the list.
    for (const QByteArray& format : QImageWriter::supportedImageFormats())
        if (format != "png") filters << QStringLiteral("%1 (*.%2)").arg(QString::fromLatin1(format).toUpper(), QString::fromLatin1(format));
    return filters.join(QStringLiteral(";;"));
}
