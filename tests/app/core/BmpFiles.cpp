/*
 * Builds BMP files in memory and writes test bytes to disk. BmpBytes prepares the pixel data and
 * the palette before any header field, because the file size and the pixel offset depend on their
 * lengths, and then joins header, palette and pixels. GreyPatternContent fills its rows from
 * Pattern, so a test can check what a loader returns against the same formula.
 */
#include "BmpFiles.h"

#include <QFile>

namespace {

// Appends the low bytes of the value, lowest first: 40 in 4 bytes becomes 28 00 00 00. A negative
// height arrives in two's complement.
void Put(QByteArray& b, std::uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i) b.append(static_cast<char>((value >> (8 * i)) & 0xFF));
}

}  // namespace

QByteArray BmpBytes(const TBmpContent& bmp)
{
    QByteArray pixels;
    if (bmp.compression != 0) {
        pixels = bmp.compressedData;
    } else {
        // Rows take whole 4-byte units: 5 pixels of 8 bits give (40 + 31) / 32 * 4 = 8 bytes.
        const int stride = (bmp.width * bmp.bitCount + 31) / 32 * 4;
        // Bottom-up files store the bottom row first.
        for (std::size_t i = 0; i < bmp.rows.size(); ++i) {
            QByteArray row = bmp.rows[bmp.topDown ? i : bmp.rows.size() - 1 - i];
            row.resize(stride, '\0');
            pixels += row;
        }
    }
    QByteArray palette;
    for (QRgb c : bmp.palette) {
        palette.append(static_cast<char>(qBlue(c)));
        palette.append(static_cast<char>(qGreen(c)));
        palette.append(static_cast<char>(qRed(c)));
        palette.append('\0');
    }
    const std::uint32_t offset = 14 + 40 + palette.size();
    QByteArray b("BM");
    Put(b, offset + pixels.size(), 4);
    Put(b, 0, 4);
    Put(b, offset, 4);
    Put(b, 40, 4);
    Put(b, static_cast<std::uint32_t>(bmp.width), 4);
    Put(b, static_cast<std::uint32_t>(bmp.topDown ? -bmp.height : bmp.height), 4);
    Put(b, 1, 2);
    Put(b, bmp.bitCount, 2);
    Put(b, bmp.compression, 4);
    // A given size is written even if it disagrees with the pixels, so a header can contradict its
    // data.
    Put(b, bmp.compressedSizeField >= 0 ? bmp.compressedSizeField : pixels.size(), 4);
    Put(b, 2835, 4);
    Put(b, 2835, 4);
    Put(b, bmp.palette.size(), 4);
    Put(b, 0, 4);
    return b + palette + pixels;
}

QString WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) qFatal("cannot write %s", qPrintable(path));
    return path;
}

std::uint8_t Pattern(int row, int column)
{
    // The unequal factors tell rows from columns: (2, 3) gives 29, (3, 2) gives 33.
    return static_cast<std::uint8_t>((row * 7 + column * 3 + row * column) & 0xFF);
}

QList<QRgb> GreyPalette()
{
    QList<QRgb> palette;
    for (int i = 0; i < 256; ++i) palette.append(qRgb(i, i, i));
    return palette;
}

TBmpContent GreyPatternContent()
{
    TBmpContent bmp;
    bmp.palette = GreyPalette();
    for (int r = 0; r < 256; ++r) {
        QByteArray row(256, '\0');
        for (int c = 0; c < 256; ++c) row[c] = static_cast<char>(Pattern(r, c));
        bmp.rows.push_back(row);
    }
    return bmp;
}
