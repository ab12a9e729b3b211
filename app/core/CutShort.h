// Whether a JPEG or GIF file ends before its picture does.
//
// Qt's JPEG and GIF readers decode such a file "successfully" and show the
// missing part grey or black; BMP, PNG and PNM files cut short are refused by
// the readers themselves (or by the BMP header check). This walks the file's
// structure without decoding anything.
#pragma once

#include <QByteArray>
#include <QtGlobal>

// True when `data` (the whole file) is a JPEG file whose last scan is not
// followed by an end-of-image marker, or a GIF file whose first image's data
// blocks do not end. False for other formats and for complete files.
bool IsCutShort(const QByteArray& format, const uchar* data, qint64 size);
