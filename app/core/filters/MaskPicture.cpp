/*
 * Converts filter masks to and from grey pictures. Loading checks the size and then each pixel,
 * turns grey into weights from 0 to 1 in the centred layout, and hands them to TFilterMask to
 * rearrange and symmetrise; a mask comes back only if the whole picture passes. Saving goes the
 * other way, from the mask's centred values to 16-bit grey.
 */
#include "core/filters/MaskPicture.h"

#include <QFileInfo>
#include <cmath>

#include "core/run/DemoErrors.h"
#include "core/files/PictureFile.h"
#include "core/files/PictureSave.h"
#include "core/files/SavedFile.h"

namespace {

QString Path(const QString& fileName)
{
    return QFileInfo(fileName).absoluteFilePath();
}

QString Colour(QRgba64 pixel)
{
    // toArgb32 brings each channel to 8 bits and 0xffffff drops alpha; padding to six digits keeps
    // leading zeros, so pure blue reads #0000ff.
    const QRgb rgb = pixel.toArgb32();
    return QStringLiteral("#%1").arg(rgb & 0xffffff, 6, 16, QLatin1Char('0'));
}

}  // namespace

TFilterMask LoadMaskPicture(const QString& fileName, int width, int height)
{
    // Refused from the header, before a picture of the wrong size is decoded.
    const auto checkSize = [&](QSize size) {
        if (size.width() != width || size.height() != height)
            throw EInvalidGraphic(QStringLiteral("Mask \"%1\" is %2 x %3 pixels: this run's mask must be %4 x %5, "
                                                 "the size of what was transformed")
                                      .arg(Path(fileName))
                                      .arg(size.width())
                                      .arg(size.height())
                                      .arg(width)
                                      .arg(height));
    };
    const QImage picture = LoadDecodedPicture(fileName, checkSize);
    std::vector<double> centred(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        // Row by row, so that a large picture is never converted whole.
        QImage row(picture.constScanLine(y), width, 1, picture.bytesPerLine(), picture.format());
        // The row wraps raw picture memory and starts without a colour table; an indexed picture's
        // pixels are only positions in that table, so the conversion needs it.
        row.setColorTable(picture.colorTable());
        row = row.convertToFormat(QImage::Format_RGBA64);
        const auto* pixels = reinterpret_cast<const QRgba64*>(row.constScanLine(0));
        for (int x = 0; x < width; ++x) {
            const QRgba64 p = pixels[x];
            if (p.alpha() != 65535)
                throw EInvalidGraphic(QStringLiteral("Mask \"%1\" is not opaque: pixel (%2, %3) is transparent; a "
                                                     "mask is a grey picture, white keeps and black removes")
                                          .arg(Path(fileName))
                                          .arg(x)
                                          .arg(y));
            // Compared exactly, at 16 bits: a channel one step off is enough to refuse the
            // picture.
            if (p.red() != p.green() || p.green() != p.blue())
                throw EInvalidGraphic(QStringLiteral("Mask \"%1\" is not grey: pixel (%2, %3) is %4; a mask is a "
                                                     "grey picture, white keeps and black removes")
                                          .arg(Path(fileName))
                                          .arg(x)
                                          .arg(y)
                                          .arg(Colour(p)));
            // 8-bit greys widen to 16 bits by a factor of 257, so 128 arrives as 32896 and gives
            // 32896 / 65535 = 128 / 255, about 0.502.
            centred[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)] =
                p.red() / 65535.0;
        }
    }
    TFilterMask mask = TFilterMask::FromCentred(width, height, centred);
    mask.MakeConjugateSymmetric();
    return mask;
}

void SaveMaskPicture(const TFilterMask& mask, const QString& fileName)
{
    QImage picture(mask.Width(), mask.Height(), QImage::Format_Grayscale16);
    const std::vector<double> centred = mask.CentredValues();
    for (int y = 0; y < mask.Height(); ++y) {
        auto* row = reinterpret_cast<quint16*>(picture.scanLine(y));
        // Rounded to the nearest step: 0.5 becomes 32767.5, stored as 32768 and read back as about
        // 0.500008. The cast relies on weights in 0..1; a larger one would not fit 16 bits.
        for (int x = 0; x < mask.Width(); ++x)
            row[x] = static_cast<quint16>(std::lround(centred[mask.Index(y, x)] * 65535));
    }
    SaveFile(fileName, [&](QIODevice& file) { WritePictureTo(file, picture, "png"); });
}
