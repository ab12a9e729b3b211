// What a JPEG or GIF file's structure tells before it is decoded.
//
// Qt's JPEG and GIF readers decode a file cut short "successfully" and show
// the missing part grey or black; BMP, PNG and PNM files cut short are
// refused by the readers themselves (or by the BMP header check). And a
// small progressive JPEG can hold thousands of scans, each of which goes
// over the whole picture again. This walks the file's markers and blocks
// without decoding anything.
#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <optional>

// The most scans the demo reads in one JPEG file; progressive files have a
// dozen or so.
constexpr int cMaxJpegScans = 500;

// Why the file (`data`, all of it, in the format Qt detected) is not read:
// "the file is cut short" when a JPEG file's last scan is not followed by an
// end-of-image marker or a GIF file's first image's data blocks do not end;
// the number of scans when a JPEG file has more than cMaxJpegScans. Nothing
// for other formats and for sound files.
std::optional<QString> PictureStructureFault(const QByteArray& format, const uchar* data, qint64 size);
