#include "core/files/PictureStructure.h"

#include <array>
#include <cstring>

namespace {

constexpr uchar cMarker = 0xFF;
constexpr uchar cEndOfImage = 0xD9;
constexpr uchar cStartOfScan = 0xDA;

bool Standalone(uchar marker)
{
    return (marker >= 0xD0 && marker <= 0xD8) || marker == 0x01;  // restarts, start of image, TEM
}

const QString cCutShort = QStringLiteral("the file is cut short");

std::optional<QString> JpegFault(const uchar* d, qint64 size)
{
    if (size < 2) return cCutShort;
    int scans = 0;
    qint64 at = 2;  // after the start-of-image marker
    while (at < size) {
        if (d[at] != cMarker) return std::nullopt;  // not a marker: broken, which the reader reports
        while (at < size && d[at] == cMarker) ++at;  // fill bytes
        if (at >= size) return cCutShort;
        const uchar marker = d[at++];
        if (marker == cEndOfImage) return std::nullopt;
        if (Standalone(marker)) continue;
        if (at + 2 > size) return cCutShort;
        const qint64 length = (qint64{d[at]} << 8) | d[at + 1];
        at += length;
        if (at > size) return cCutShort;
        if (marker != cStartOfScan) continue;
        if (++scans > cMaxJpegScans)
            return QStringLiteral("it holds more than %1 scans, which would take too long to decode").arg(cMaxJpegScans);
        // Entropy-coded data runs to the next marker other than a stuffed
        // zero or a restart.
        while (at + 1 < size && !(d[at] == cMarker && d[at + 1] != 0 && (d[at + 1] < 0xD0 || d[at + 1] > 0xD7)))
            ++at;
        if (at + 1 >= size) return cCutShort;
    }
    return cCutShort;
}

// Skips data sub-blocks up to and including their terminator; -1 past the end.
qint64 SkipSubBlocks(const uchar* d, qint64 size, qint64 at)
{
    while (at < size) {
        const uchar length = d[at++];
        if (length == 0) return at;
        at += length;
    }
    return -1;
}

bool GifCutShort(const uchar* d, qint64 size)
{
    constexpr qint64 cScreenDescriptorEnd = 13;
    if (size < cScreenDescriptorEnd) return true;
    qint64 at = cScreenDescriptorEnd;
    if (d[10] & 0x80) at += 3 * (qint64{2} << (d[10] & 7));  // global colour table
    while (at < size) {
        switch (d[at]) {
        case 0x21:  // extension: label, then sub-blocks
            at = SkipSubBlocks(d, size, at + 2);
            if (at < 0) return true;
            break;
        case 0x2C: {  // image: descriptor, colour table, code size, sub-blocks
            if (at + 10 > size) return true;
            const uchar flags = d[at + 9];
            at += 10;
            if (flags & 0x80) at += 3 * (qint64{2} << (flags & 7));
            return SkipSubBlocks(d, size, at + 1) < 0;  // only the first image is shown
        }
        default: return false;  // the trailer before any image, or broken: the reader reports it
        }
    }
    return true;
}

// The CRC-32 of PNG's chunks (ISO 3309, as zlib computes it).
quint32 Crc32(const uchar* d, qint64 size)
{
    static const auto table = [] {
        std::array<quint32, 256> t{};
        for (quint32 n = 0; n < 256; ++n) {
            quint32 c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    quint32 c = 0xFFFFFFFFu;
    for (qint64 i = 0; i < size; ++i) c = table[(c ^ d[i]) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

quint32 BigEndian32(const uchar* d)
{
    return (quint32{d[0]} << 24) | (quint32{d[1]} << 16) | (quint32{d[2]} << 8) | d[3];
}

// libpng prints its errors itself before Qt's reader fails: a file cut short
// or a critical chunk that fails its check is refused before it is decoded.
std::optional<QString> PngFault(const uchar* d, qint64 size)
{
    constexpr qint64 cSignature = 8;
    qint64 at = cSignature;
    while (at + 12 <= size) {
        const qint64 length = BigEndian32(d + at);
        if (at + 12 + length > size) return cCutShort;
        const uchar* type = d + at + 4;
        const bool critical = (type[0] & 0x20) == 0;  // an upper-case first letter
        if (critical && Crc32(type, 4 + length) != BigEndian32(d + at + 8 + length))
            return QStringLiteral("its %1 chunk is damaged").arg(QString::fromLatin1(reinterpret_cast<const char*>(type), 4));
        if (std::memcmp(type, "IEND", 4) == 0) return std::nullopt;
        at += 12 + length;
    }
    return cCutShort;
}

// The hexadecimal numbers of an XBM file's data, after its opening brace.
qint64 XbmNumbers(const uchar* d, qint64 size)
{
    qint64 at = 0;
    while (at < size && d[at] != '{') ++at;
    qint64 numbers = 0;
    for (; at + 1 < size; ++at)
        if (d[at] == '0' && (d[at + 1] == 'x' || d[at + 1] == 'X')) ++numbers;
    return numbers;
}

}  // namespace

std::optional<QString> PictureStructureFault(const QByteArray& format, const uchar* data, qint64 size,
                                             QSize pictureSize)
{
    if (format == "xbm" || format == "xpm") {
        if (pictureSize.width() > cMaxTextPictureSide || pictureSize.height() > cMaxTextPictureSide)
            return QStringLiteral("it is %1 x %2 pixels; %3 pictures, being text, are read up to %4 x %4")
                .arg(pictureSize.width())
                .arg(pictureSize.height())
                .arg(QString::fromLatin1(format).toUpper())
                .arg(cMaxTextPictureSide);
        if (format == "xbm" && pictureSize.isValid() &&
            XbmNumbers(data, size) < qint64{(pictureSize.width() + 7) / 8} * pictureSize.height())
            return cCutShort;
    }
    if (format == "jpeg" || format == "jpg") return JpegFault(data, size);
    if (format == "gif" && GifCutShort(data, size)) return cCutShort;
    if (format == "png") return PngFault(data, size);
    return std::nullopt;
}
