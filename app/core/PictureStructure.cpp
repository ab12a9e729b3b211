#include "core/PictureStructure.h"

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

}  // namespace

std::optional<QString> PictureStructureFault(const QByteArray& format, const uchar* data, qint64 size)
{
    if (format == "jpeg" || format == "jpg") return JpegFault(data, size);
    if (format == "gif" && GifCutShort(data, size)) return cCutShort;
    return std::nullopt;
}
