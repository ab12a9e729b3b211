// The few facts of a BMP file's header that are checked before decoding.
//
// Qt's reader decodes the file; this only reads the header, so that a file
// of the wrong size is refused before anything is allocated and a file cut
// short is refused at all (Qt 6.4 reads such a file "successfully" and leaves
// the missing rows uninitialised).
#pragma once

#include <QIODevice>
#include <QString>
#include <cstdint>
#include <optional>

struct TBmpHeader {
    std::uint32_t infoSize = 0;    // of the header after the file header: tells its kind
    std::int64_t pixelOffset = 0;  // where the pixel data starts in the file
    std::int64_t width = 0;
    std::int64_t height = 0;  // always positive; the file may store it negated (top-down)
    int bitCount = 0;
    std::uint32_t compression = 0;
    std::int64_t compressedSize = 0;  // of run-length encoded pixel data

    // The file size the header promises: the end of its pixel data.
    std::int64_t RequiredFileSize() const;
};

// The header at the device's start, without moving the read position, or
// nothing when it is not a Windows or OS/2 bitmap header with a bit depth and
// compression that Qt decodes.
std::optional<TBmpHeader> ReadBmpHeader(QIODevice& device);

// For a file that starts as a BMP file but is a kind Qt does not decode
// (another header size, bit depth or compression), that kind in words, as
// "BMP files with 2 bits per pixel are not supported"; nothing otherwise.
std::optional<QString> UnsupportedBmpKind(QIODevice& device);
