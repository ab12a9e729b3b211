#include "core/files/PictureFile.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageReader>
#include <QStringList>
#include <algorithm>
#include <climits>
#include <cmath>

#include "core/files/BmpHeader.h"
#include "core/run/DemoErrors.h"
#include "core/files/InputFile.h"
#include "core/files/PictureStructure.h"

namespace {

EInvalidGraphic Unreadable(const QString& path, const QString& reason)
{
    return EInvalidGraphic(QStringLiteral("Picture \"%1\" cannot be read: %2").arg(path, reason));
}

void CheckSize(const QString& path, QSize size, int maxShortSide = cMaxPictureSide)
{
    if (PictureSizeTaken(size, maxShortSide)) return;
    throw EInvalidGraphic(QStringLiteral("Picture \"%1\" is %2 x %3 pixels, too large: the demo takes at most %4 "
                                         "pixels on the shorter side and %5 pixels in all")
                              .arg(path)
                              .arg(size.width())
                              .arg(size.height())
                              .arg(cMaxPictureSide)
                              .arg(cMaxPicturePixels));
}

// Vector drawings have no size of their own to check before they are
// drawn, and drawing one (a compressed SVG may inflate a thousandfold) has
// no bound in time or memory: the demo transforms raster pictures only.
bool IsVectorFormat(const QByteArray& format)
{
    return format == "svg" || format == "svgz" || format == "pdf";
}

// Readers that always allocate their own image and set every pixel of it:
// the GIF reader clears its canvas before it draws the first frame, the
// ICO reader (.ico, .cur) clears the image it decodes into.
bool FillsItsOwnImage(const QByteArray& format)
{
    return format == "gif" || format == "ico" || format == "cur";
}

// Decodes into an image filled with zeros beforehand: some readers leave
// pixels unset (run-length BMPs that skip pixels, PNGs with transparency
// keys), which would otherwise show whatever the memory held. A reader
// decodes into the given image when its size and format match, and
// allocates a new one otherwise; then the read is repeated with what it
// allocated, now known.
QImage DecodeZeroFilled(QBuffer& file, const QByteArray& format, QSize size, QImage::Format pixels,
                        const QString& path, int maxShortSide)
{
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (!file.seek(0)) throw Unreadable(path, file.errorString());
        QImageReader reader(&file, format);
        QImage decoded;
        if (size.isValid() && pixels != QImage::Format_Invalid) {
            decoded = QImage(size, pixels);
            if (decoded.isNull()) throw Unreadable(path, QStringLiteral("not enough memory"));
            decoded.fill(0);
        }
        const uchar* const zeroed = decoded.constBits();
        if (!reader.read(&decoded) || decoded.isNull()) throw Unreadable(path, reader.errorString());
        if ((zeroed != nullptr && decoded.constBits() == zeroed) || FillsItsOwnImage(format)) return decoded;
        CheckSize(path, decoded.size(), maxShortSide);
        size = decoded.size();
        pixels = decoded.format();
    }
    throw Unreadable(path, QStringLiteral("the picture's reader does not decode into memory it is given"));
}

QImage PlaneOf(const QImage& decoded, TChannel channel)
{
    // Row by row, so that a picture of 8 bytes per pixel is never converted
    // whole into a second copy.
    QImage grey(decoded.size(), QImage::Format_Grayscale8);
    for (int y = 0; y < decoded.height(); ++y) {
        QImage row(decoded.constScanLine(y), decoded.width(), 1, decoded.bytesPerLine(), decoded.format());
        row.setColorTable(decoded.colorTable());
        if (row.format() != QImage::Format_RGB32 && row.format() != QImage::Format_ARGB32)
            row = row.convertToFormat(QImage::Format_ARGB32);
        const auto* in = reinterpret_cast<const QRgb*>(row.constScanLine(0));
        uchar* out = grey.scanLine(y);
        for (int x = 0; x < decoded.width(); ++x) {
            const QRgb pixel = in[x];
            switch (channel) {
            case TChannel::Luminance: out[x] = static_cast<uchar>(qGray(pixel)); break;
            case TChannel::Red: out[x] = static_cast<uchar>(qRed(pixel)); break;
            case TChannel::Green: out[x] = static_cast<uchar>(qGreen(pixel)); break;
            case TChannel::Blue: out[x] = static_cast<uchar>(qBlue(pixel)); break;
            }
        }
    }
    return grey;
}

}  // namespace

bool PictureSizeTaken(QSize size, int maxShortSide)
{
    return std::min(size.width(), size.height()) <= maxShortSide && qint64{size.width()} * size.height() <= cMaxPicturePixels;
}

QImage LoadPicture(const QString& fileName)
{
    return PlaneOf(LoadDecodedPicture(fileName), TChannel::Luminance);
}

QImage LoadPicture(const QString& fileName, int scaleTo, QSize* original, TChannel channel)
{
    if (scaleTo <= 0) {
        QImage grey = PlaneOf(LoadDecodedPicture(fileName), channel);
        if (original) *original = grey.size();
        return grey;
    }
    const QString path = QFileInfo(fileName).absoluteFilePath();
    TInputRefusal refusal;
    const std::optional<TInputFile> input = ReadInputFile(fileName, cMaxPictureFileBytes, refusal);
    if (!input) throw Unreadable(path, refusal.reason);
    // Any shorter side within the pixels' bound; smooth, so that the
    // smaller picture has no moiré.
    QImage grey = PlaneOf(DecodePicture(input->bytes, path, [](QSize) {}, INT_MAX), channel);
    if (original) *original = grey.size();
    const int shorter = std::min(grey.width(), grey.height());
    if (shorter <= scaleTo) return grey;
    const QSize scaled(static_cast<int>(std::lround(double(grey.width()) * scaleTo / shorter)),
                       static_cast<int>(std::lround(double(grey.height()) * scaleTo / shorter)));
    return grey.scaled(scaled.expandedTo(QSize(scaleTo, scaleTo)), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .convertToFormat(QImage::Format_Grayscale8);
}

QImage LoadDecodedPicture(const QString& fileName)
{
    return LoadDecodedPicture(fileName, [](QSize) {});
}

QImage LoadDecodedPicture(const QString& fileName, const std::function<void(QSize)>& checkSize)
{
    const QString path = QFileInfo(fileName).absoluteFilePath();
    TInputRefusal refusal;
    const std::optional<TInputFile> input = ReadInputFile(fileName, cMaxPictureFileBytes, refusal);
    if (!input) throw Unreadable(path, refusal.reason);
    return DecodePicture(input->bytes, path, checkSize);
}

QImage DecodePicture(const QByteArray& bytes, const QString& path, const std::function<void(QSize)>& checkSize,
                     int maxShortSide)
{
    QBuffer file;
    file.setData(bytes);
    file.open(QIODevice::ReadOnly);
    const auto checkBoth = [&](QSize size) {
        checkSize(size);
        CheckSize(path, size, maxShortSide);
    };

    // Qt reads a BMP file cut short "successfully", leaving rows undefined.
    if (const auto header = ReadBmpHeader(file)) {
        checkBoth(QSize(static_cast<int>(std::min<std::int64_t>(header->width, INT_MAX)),
                        static_cast<int>(std::min<std::int64_t>(header->height, INT_MAX))));
        if (file.size() < header->RequiredFileSize()) throw Unreadable(path, QStringLiteral("the file is cut short"));
    } else if (const auto kind = UnsupportedBmpKind(file)) {
        throw Unreadable(path, *kind);
    }
    QImageReader reader(&file);
    if (!reader.canRead()) throw Unreadable(path, QStringLiteral("not a picture in a format this program reads"));
    const QByteArray format = reader.format();
    if (IsVectorFormat(format))
        throw Unreadable(path, QStringLiteral("it is a vector drawing (%1); the demo transforms pictures made of "
                                              "pixels, such as PNG, JPEG, GIF, BMP or PGM")
                                   .arg(QString::fromLatin1(format).toUpper()));
    const QSize size = reader.size();
    if (size.isValid()) checkBoth(size);
    if (const auto fault = PictureStructureFault(format, reinterpret_cast<const uchar*>(bytes.constData()),
                                                 bytes.size(), size))
        throw Unreadable(path, *fault);

    const QImage decoded = DecodeZeroFilled(file, format, size, reader.imageFormat(), path, maxShortSide);
    checkBoth(decoded.size());
    return decoded;
}

QString PictureFileFilter()
{
    QStringList patterns;
    for (const QByteArray& format : QImageReader::supportedImageFormats())
        if (!IsVectorFormat(format)) patterns << QStringLiteral("*.") + QString::fromLatin1(format);
    return QStringLiteral("Pictures (%1);;All files (*)").arg(patterns.join(u' '));
}
