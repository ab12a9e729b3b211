#include "core/PhotographFile.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include "core/BmpHeader.h"
#include "core/DemoErrors.h"
#include "core/GreyPalette.h"

namespace {

EInvalidGraphic NotValid()
{
    return EInvalidGraphic(QStringLiteral("Bitmap image is not valid"));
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
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw EFileError(QStringLiteral("Cannot open file \"%1\". %2").arg(path, file.errorString()));

    const auto header = ReadBmpHeader(file);
    if (!header) throw NotValid();
    if (header->width != cPhotographSide || header->height != cPhotographSide)
        throw EInvalidGraphic(QStringLiteral("Photograph \"%1\" is %2 x %3 pixels; the demo needs %4 x %4")
                                  .arg(path)
                                  .arg(header->width)
                                  .arg(header->height)
                                  .arg(cPhotographSide));
    if (file.size() < header->RequiredFileSize()) throw NotValid();

    QImageReader reader(&file, "bmp");
    // Run-length data may skip pixels; they read as 0, not as whatever the
    // fresh memory held (Qt decodes into an image of matching size and format).
    QImage decoded(cPhotographSide, cPhotographSide, QImage::Format_Indexed8);
    decoded.fill(0);
    if (!reader.read(&decoded) || decoded.size() != QSize(cPhotographSide, cPhotographSide)) throw NotValid();

    if (header->bitCount == 8 && decoded.format() == QImage::Format_Indexed8) return PaletteImage(decoded);
    return GreyImage(decoded);
}
