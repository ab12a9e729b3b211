#include "core/files/PhotographFile.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageReader>
#include <cerrno>

#include "core/files/BmpHeader.h"
#include "core/run/DemoErrors.h"
#include "core/display/GreyPalette.h"
#include "core/files/InputFile.h"

namespace {

// The message is the fixed one; the detail names the file and the reason.
EInvalidGraphic NotValid(const QString& path, const QString& reason)
{
    return EInvalidGraphic(QStringLiteral("Bitmap image is not valid"),
                           QStringLiteral("Photograph \"%1\" cannot be read: %2").arg(path, reason));
}

// Pixel values and palette as stored.
QImage PaletteImage(QImage decoded)
{
    TColorTable palette = decoded.colorTable();
    palette.resize(cPaletteSize, qRgb(0, 0, 0));
    decoded.setColorTable(palette);
    return decoded;
}

// Each pixel's colour as a grey level. By colour, not by index: Qt may
// exchange the two entries of a 1-bit palette (and the bits with them).
QImage GreyImage(const QImage& decoded)
{
    QImage grey(decoded.size(), QImage::Format_Indexed8);
    TColorTable palette;
    FillGrayPalette(palette);
    grey.setColorTable(palette);
    for (int y = 0; y < decoded.height(); ++y) {
        uchar* row = grey.scanLine(y);
        for (int x = 0; x < decoded.width(); ++x) row[x] = static_cast<uchar>(qGray(decoded.pixel(x, y)));
    }
    return grey;
}

}  // namespace

QImage LoadPhotograph(const QString& fileName)
{
    const QString path = QFileInfo(fileName).absoluteFilePath();
    // Read once: a file that changes meanwhile is decoded as it was read.
    TInputRefusal refusal;
    const std::optional<TInputFile> input = ReadInputFile(fileName, cMaxPhotographFileBytes, refusal);
    // A folder cannot be opened as a file, as the platform says it.
    if (!input && refusal.kind == TInputRefusal::TKind::Folder) throw CannotOpen(fileName, EISDIR);
    if (!input) throw NotValid(path, refusal.reason);
    QBuffer file;
    file.setData(input->bytes);
    file.open(QIODevice::ReadOnly);

    const auto header = ReadBmpHeader(file);
    if (!header) {
        const auto kind = UnsupportedBmpKind(file);
        throw NotValid(path, kind ? *kind : QStringLiteral("it is not a BMP file"));
    }
    if (header->width != cPhotographSide || header->height != cPhotographSide)
        throw EInvalidGraphic(QStringLiteral("Photograph \"%1\" is %2 x %3 pixels; the demo needs %4 x %4")
                                  .arg(path)
                                  .arg(header->width)
                                  .arg(header->height)
                                  .arg(cPhotographSide));
    if (file.size() < header->RequiredFileSize()) throw NotValid(path, QStringLiteral("the file is cut short"));

    QImageReader reader(&file, "bmp");
    // Run-length data may skip pixels; they read as 0, not as whatever the
    // fresh memory held (Qt decodes into an image of matching size and format).
    QImage decoded(cPhotographSide, cPhotographSide, QImage::Format_Indexed8);
    decoded.fill(0);
    if (!reader.read(&decoded)) throw NotValid(path, reader.errorString());
    if (decoded.size() != QSize(cPhotographSide, cPhotographSide))
        throw NotValid(path, QStringLiteral("it decodes to %1 x %2 pixels").arg(decoded.width()).arg(decoded.height()));

    if (header->bitCount == 8 && decoded.format() == QImage::Format_Indexed8) return PaletteImage(decoded);
    return GreyImage(decoded);
}
