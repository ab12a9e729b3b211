/*
 * Peeks at the start of a file, picks out the BMP header's fields and judges whether Qt decodes
 * such a file. ParseBmpHeader only extracts; ReadBmpHeader and UnsupportedBmpKind then apply the
 * same two tests, one to return the header, the other to put the reason for refusal into words.
 * Both return nothing for a file that is no BMP or ends within its header, so nothing from
 * UnsupportedBmpKind does not mean that the file is readable.
 */
#include "core/files/BmpHeader.h"

#include <QByteArray>
#include <cstdlib>

namespace {

constexpr std::uint32_t cUncompressed = 0;
constexpr std::uint32_t cRunLength8 = 1;
constexpr std::uint32_t cRunLength4 = 2;
constexpr std::uint32_t cBitFields = 3;

constexpr int cFileHeaderSize = 14;
constexpr int cCoreHeaderSize = 12;  // OS/2: 16-bit width and height, no compression
constexpr int cInfoHeaderSize = 40;  // Windows, and the first 40 bytes of its successors
constexpr int cOs2HeaderSize = 64;
constexpr int cVersion4HeaderSize = 108;

// BMP numbers are little-endian, so the loop runs from the last byte to the first: bytes 36 04
// (hex) give 0x0436, or 1078. The cast keeps bytes from 0x80 up from being sign-extended. The
// caller must have checked that at + bytes lies within the array.
std::uint32_t Unsigned(const QByteArray& b, int at, int bytes)
{
    std::uint32_t value = 0;
    for (int i = bytes - 1; i >= 0; --i) value = (value << 8) | static_cast<std::uint8_t>(b[at + i]);
    return value;
}

std::int64_t Signed32(const QByteArray& b, int at)
{
    // The 32-bit cast restores the sign and the 64-bit result leaves room to negate it, even for
    // -2147483648.
    return static_cast<std::int32_t>(Unsigned(b, at, 4));
}

bool KnownHeaderSize(std::uint32_t infoSize)
{
    // Qt reads the OS/2 headers (12 and 64 bytes), the Windows one (40) and
    // its version 4 and 5 successors (108 and 124); not the 52- and 56-byte
    // variants between them.
    return infoSize == cCoreHeaderSize || infoSize == cInfoHeaderSize || infoSize == cOs2HeaderSize ||
           infoSize >= cVersion4HeaderSize;
}

bool Decodable(int bitCount, std::uint32_t compression)
{
    switch (compression) {
    case cUncompressed:
        return bitCount == 1 || bitCount == 4 || bitCount == 8 || bitCount == 16 || bitCount == 24 || bitCount == 32;
    case cRunLength8: return bitCount == 8;
    case cRunLength4: return bitCount == 4;
    case cBitFields: return bitCount == 16 || bitCount == 32;
    default: return false;
    }
}

}  // namespace

std::int64_t TBmpHeader::RequiredFileSize() const
{
    // The length of run-length data does not follow from the picture's dimensions, so the stored
    // size is used.
    if (compression == cRunLength8 || compression == cRunLength4) return pixelOffset + compressedSize;
    // Rows are padded to a multiple of 4 bytes: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32
    // = 4, so 16 bytes for 15 used.
    const std::int64_t rowBytes = (width * bitCount + 31) / 32 * 4;
    return pixelOffset + rowBytes * height;
}

namespace {

// The header's fields, whether or not Qt decodes such a file.
std::optional<TBmpHeader> ParseBmpHeader(QIODevice& device)
{
    const QByteArray b = device.peek(cFileHeaderSize + cInfoHeaderSize);
    // 18 bytes reach just past the header-size field, the least needed to tell the kind. The size
    // test comes first, as peek may return fewer bytes than asked for.
    if (b.size() < cFileHeaderSize + 4 || b[0] != 'B' || b[1] != 'M') return std::nullopt;

    TBmpHeader h;
    h.pixelOffset = Unsigned(b, 10, 4);
    h.infoSize = Unsigned(b, 14, 4);
    const int at = cFileHeaderSize;
    if (h.infoSize == cCoreHeaderSize && b.size() >= at + cCoreHeaderSize) {
        h.width = Unsigned(b, at + 4, 2);
        h.height = Unsigned(b, at + 6, 2);
        h.bitCount = static_cast<int>(Unsigned(b, at + 10, 2));
    } else if (h.infoSize >= cInfoHeaderSize && b.size() >= at + cInfoHeaderSize) {
        h.width = Signed32(b, at + 4);
        h.height = std::llabs(Signed32(b, at + 8));
        h.bitCount = static_cast<int>(Unsigned(b, at + 14, 2));
        h.compression = Unsigned(b, at + 16, 4);
        h.compressedSize = Unsigned(b, at + 20, 4);
    } else if (h.infoSize != cCoreHeaderSize && h.infoSize < cInfoHeaderSize) {
        // The other fields stay zero, so callers have to test the header size before they trust
        // the bit depth.
        return h;  // a kind of header Qt does not read: only its size is known
    } else {
        return std::nullopt;  // cut short within the header
    }
    return h;
}

}  // namespace

std::optional<TBmpHeader> ReadBmpHeader(QIODevice& device)
{
    auto h = ParseBmpHeader(device);
    // A negative width is refused here, whereas a negative height has already been made positive.
    if (!h || !KnownHeaderSize(h->infoSize) || h->width <= 0 || h->height <= 0 ||
        !Decodable(h->bitCount, h->compression))
        return std::nullopt;
    return h;
}

std::optional<QString> UnsupportedBmpKind(QIODevice& device)
{
    const auto h = ParseBmpHeader(device);
    if (!h) return std::nullopt;
    if (!KnownHeaderSize(h->infoSize))
        return QStringLiteral("BMP files with a %1-byte header are not supported").arg(h->infoSize);
    // Depths that fail even uncompressed are named without a compression: 2 bits with compression
    // 0 ends here, 2 bits with compression 1 gets the longer message below.
    if (!Decodable(h->bitCount, cUncompressed) && h->compression == cUncompressed)
        return QStringLiteral("BMP files with %1 bits per pixel are not supported").arg(h->bitCount);
    if (!Decodable(h->bitCount, h->compression))
        return QStringLiteral("BMP files with %1 bits per pixel and compression %2 are not supported")
            .arg(h->bitCount)
            .arg(h->compression);
    return std::nullopt;
}
