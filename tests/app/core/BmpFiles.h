// BMP files made byte by byte, to feed the photograph loader with exactly
// the files it must accept or refuse.
#pragma once

#include <QByteArray>
#include <QList>
#include <QRgb>
#include <QString>
#include <cstdint>
#include <vector>

struct TBmpContent {
    std::int32_t width = 256;
    std::int32_t height = 256;  // stored negated when topDown
    bool topDown = false;
    int bitCount = 8;
    std::uint32_t compression = 0;
    QList<QRgb> palette;                 // written as stored, in this order
    std::vector<QByteArray> rows;        // top row first, unpadded; padded to 4 bytes when written
    QByteArray compressedData;           // used instead of rows when compression != 0
    std::int64_t compressedSizeField = -1;  // header's size of the pixel data; -1: the real size
};

QByteArray BmpBytes(const TBmpContent& bmp);

// Writes the bytes to a file; returns its path.
QString WriteFile(const QString& path, const QByteArray& bytes);

// An 8-bit grey 256 x 256 file whose pixel (row r, column c) is Pattern(r, c).
std::uint8_t Pattern(int row, int column);
TBmpContent GreyPatternContent();
QList<QRgb> GreyPalette();
