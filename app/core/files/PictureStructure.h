// What a JPEG, GIF, PNG, XBM or XPM file's structure tells before it is decoded.
//
// Qt's JPEG and GIF readers decode a file cut short "successfully" and show
// the missing part grey or black; BMP, PNG and PNM files cut short are
// refused by the readers themselves (or by the BMP header check). And a
// small progressive JPEG can hold thousands of scans, each of which goes
// over the whole picture again. This walks the file's markers and blocks
// without decoding anything. Qt's XBM reader, too, fills what a file cut
// short lacks; XBM and XPM are text, about six bytes a pixel or eight, so
// their pictures are held to cMaxTextPictureSide.
#pragma once

#include <QByteArray>
#include <QSize>
#include <QString>
#include <QtGlobal>
#include <optional>

// The most scans the demo reads in one JPEG file; progressive files have a
// dozen or so.
constexpr int cMaxJpegScans = 500;

constexpr int cMaxTextPictureSide = 4096;

// Why the file (`data`, all of it, in the format Qt detected) is not read:
// "the file is cut short" when a JPEG file's last scan is not followed by an
// end-of-image marker, a GIF file's first image's data blocks do not end or
// an XBM file holds fewer bytes than its `size` (as its header announces)
// needs, or a PNG file's chunks end before its end chunk; a PNG critical
// chunk whose check fails; a side above cMaxTextPictureSide for XBM and XPM;
// the number of scans when a JPEG file has more than cMaxJpegScans. Nothing
// for other formats and for sound files.
std::optional<QString> PictureStructureFault(const QByteArray& format, const uchar* data, qint64 size,
                                             QSize pictureSize);
