#include "BmpFiles.h"

#include <QFile>

namespace {

void Put(QByteArray& b, std::uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i) b.append(static_cast<char>((value >> (8 * i)) & 0xFF));
}

}  // namespace

QByteArray BmpBytes(const TBmpSpec& spec)
{
    QByteArray pixels;
    if (spec.compression != 0) {
        pixels = spec.compressedData;
    } else {
        const int stride = (spec.width * spec.bitCount + 31) / 32 * 4;
        // Bottom-up files store the bottom row first.
        for (std::size_t i = 0; i < spec.rows.size(); ++i) {
            QByteArray row = spec.rows[spec.topDown ? i : spec.rows.size() - 1 - i];
            row.resize(stride, '\0');
            pixels += row;
        }
    }
    QByteArray palette;
    for (QRgb c : spec.palette) {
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
    Put(b, static_cast<std::uint32_t>(spec.width), 4);
    Put(b, static_cast<std::uint32_t>(spec.topDown ? -spec.height : spec.height), 4);
    Put(b, 1, 2);
    Put(b, spec.bitCount, 2);
    Put(b, spec.compression, 4);
    Put(b, spec.compressedSizeField >= 0 ? spec.compressedSizeField : pixels.size(), 4);
    Put(b, 2835, 4);
    Put(b, 2835, 4);
    Put(b, spec.palette.size(), 4);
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
    return static_cast<std::uint8_t>((row * 7 + column * 3 + row * column) & 0xFF);
}

QList<QRgb> GreyPalette()
{
    QList<QRgb> palette;
    for (int i = 0; i < 256; ++i) palette.append(qRgb(i, i, i));
    return palette;
}

TBmpSpec GreyPatternSpec()
{
    TBmpSpec spec;
    spec.palette = GreyPalette();
    for (int r = 0; r < 256; ++r) {
        QByteArray row(256, '\0');
        for (int c = 0; c < 256; ++c) row[c] = static_cast<char>(Pattern(r, c));
        spec.rows.push_back(row);
    }
    return spec;
}
