/*
 * Turns a picture file into an 8-bit grey image and builds the dialog's filter of readable
 * formats. LoadPicture opens the file once and hands it first to the BMP header check, then to
 * Qt's reader. Size limits are applied to the announced size before decoding and to the decoded
 * image after it; only then are colours reduced to grey. Failures leave as exceptions that carry
 * the full path.
 */
#include "core/PictureFile.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QStringList>
#include <algorithm>
#include <climits>

#include "core/BmpHeader.h"
#include "core/DecodeLimit.h"
#include "core/DemoErrors.h"

namespace {

EInvalidGraphic Unreadable(const QString& path, const QString& reason)
{
    return EInvalidGraphic(QStringLiteral("Picture \"%1\" cannot be read: %2").arg(path, reason));
}

void CheckSize(const QString& path, QSize size)
{
    // Both limits must hold. 16384 x 4096 is exactly 67108864 pixels and passes; one column more
    // fails. The 64-bit product cannot overflow for int sides.
    if (std::min(size.width(), size.height()) <= cMaxPictureSide &&
        qint64{size.width()} * size.height() <= cMaxPicturePixels)
        return;
    throw EInvalidGraphic(QStringLiteral("Picture \"%1\" is %2 x %3 pixels, too large: the demo takes at most %4 "
                                         "pixels on the shorter side and %5 pixels in all")
                              .arg(path)
                              .arg(size.width())
                              .arg(size.height())
                              .arg(cMaxPictureSide)
                              .arg(cMaxPicturePixels));
}

QImage GreyByLuminance(const QImage& decoded)
{
    // Both hold one QRgb per pixel; anything else is converted (a copy).
    const bool rgb = decoded.format() == QImage::Format_RGB32 || decoded.format() == QImage::Format_ARGB32;
    const QImage colours = rgb ? decoded : decoded.convertToFormat(QImage::Format_ARGB32);
    QImage grey(colours.size(), QImage::Format_Grayscale8);
    for (int y = 0; y < colours.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(colours.constScanLine(y));
        uchar* out = grey.scanLine(y);
        // qGray computes (11 r + 16 g + 5 b) / 32 and ignores alpha: pure red gives 2805 / 32 =
        // 87, and a transparent pixel counts by its stored colour.
        for (int x = 0; x < colours.width(); ++x) out[x] = static_cast<uchar>(qGray(in[x]));
    }
    return grey;
}

}  // namespace

QImage LoadPicture(const QString& fileName)
{
    const QString path = QFileInfo(fileName).absoluteFilePath();
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw EFileError(QStringLiteral("Cannot open file \"%1\". %2").arg(path, file.errorString()));

    // Qt reads a BMP file cut short "successfully", leaving rows undefined.
    if (const auto header = ReadBmpHeader(file)) {
        // Clamped before narrowing, since a width of 4294967396 would otherwise wrap to 100 and
        // pass the check.
        CheckSize(path, QSize(static_cast<int>(std::min<std::int64_t>(header->width, INT_MAX)),
                              static_cast<int>(std::min<std::int64_t>(header->height, INT_MAX))));
        if (file.size() < header->RequiredFileSize()) throw Unreadable(path, QStringLiteral("the file is cut short"));
    }
    UsePictureDecodeLimit();
    QImageReader reader(&file);
    if (!reader.canRead()) throw Unreadable(path, QStringLiteral("not a picture in a format this program reads"));
    const QSize size = reader.size();
    // Some formats cannot tell their size before decoding; for those the check after the read is
    // the one that applies.
    if (size.isValid()) CheckSize(path, size);

    QImage decoded;
    if (!reader.read(&decoded) || decoded.isNull()) throw Unreadable(path, reader.errorString());
    CheckSize(path, decoded.size());
    return GreyByLuminance(decoded);
}

QString PictureFileFilter()
{
    QStringList patterns;
    // With bmp and png alone the result would be "Pictures (*.bmp *.png);;All files (*)": spaces
    // part patterns, ";;" parts filters.
    for (const QByteArray& format : QImageReader::supportedImageFormats())
        patterns << QStringLiteral("*.") + QString::fromLatin1(format);
    return QStringLiteral("Pictures (%1);;All files (*)").arg(patterns.join(u' '));
}
