// Reading a picture of the user's: any size, any format Qt reads.
#pragma once

#include "core/run/Channels.h"

#include <QImage>
#include <QString>
#include <functional>

// The largest transform the window runs (4096 x 4096 takes 256 MiB of
// complex values) and the most pixels a picture may decode to.
constexpr int cMaxPictureSide = 4096;
constexpr qint64 cMaxPicturePixels = qint64{8192} * 8192;
// The longest picture file read: 8192 x 8192 pixels of 64 bits and more.
constexpr qint64 cMaxPictureFileBytes = qint64{1} << 30;

// Whether a picture of that size is taken: its shorter side at most
// maxShortSide, all its pixels at most cMaxPicturePixels.
bool PictureSizeTaken(QSize size, int maxShortSide = cMaxPictureSide);

// Each reads the file once, whole, and checks and decodes those bytes:
// a file that changes while it is read is decoded as it was read.
// Reads the file into an 8-bit grey image (Format_Grayscale8), each pixel
// grey by the luminance of its colour. Raises
//  - EFileError "Cannot open file "<full path>". <reason>" when it cannot be opened,
//  - EInvalidGraphic "Picture "<full path>" cannot be read: <reason>" when it
//    is no picture Qt reads, is cut short or cannot be decoded,
//  - EInvalidGraphic naming the size when the header announces a picture
//    whose shorter side exceeds cMaxPictureSide or which has more than
//    cMaxPicturePixels; the size is checked before any pixel is decoded,
//  - EInvalidGraphic "Picture ... cannot be read: it is a folder" (or not a
//    regular file, or longer than cMaxPictureFileBytes).
QImage LoadPicture(const QString& fileName);
// The same, but a picture whose shorter side is longer than scaleTo (> 0)
// is not refused for it: it is scaled down smoothly until that side is
// scaleTo; the limit on all its pixels (cMaxPicturePixels) stays. The
// size in the file goes to `original` when given. `channel`: the plane
// taken, the luminance (grey) or a colour.
QImage LoadPicture(const QString& fileName, int scaleTo, QSize* original = nullptr,
                   TChannel channel = TChannel::Luminance);

// The same checks and errors, the picture as decoded: its colours kept, in
// the format its reader chose.
QImage LoadDecodedPicture(const QString& fileName);
// With a check of the caller's on the size the header announces, made
// before any pixel is decoded (and again on the decoded picture); it raises
// to refuse the picture.
QImage LoadDecodedPicture(const QString& fileName, const std::function<void(QSize)>& checkSize);

// The picture in the bytes read of the file `path` (named in the errors),
// with LoadDecodedPicture's checks and errors.
// maxShortSide: the longest shorter side taken (cMaxPictureSide unless the
// picture is to be scaled down).
QImage DecodePicture(const QByteArray& bytes, const QString& path, const std::function<void(QSize)>& checkSize,
                     int maxShortSide = cMaxPictureSide);

// The file dialog's filter: every format Qt reads, then all files.
QString PictureFileFilter();
