// Reading a picture of the user's: any size, any format Qt reads.
#pragma once

#include <QImage>
#include <QString>

// The largest transform the window runs (4096 x 4096 takes 256 MiB of
// complex values) and the most pixels a picture may decode to.
constexpr int cMaxPictureSide = 4096;
constexpr qint64 cMaxPicturePixels = qint64{8192} * 8192;

// Reads the file into an 8-bit grey image (Format_Grayscale8), each pixel
// grey by the luminance of its colour. Raises
//  - EFileError "Cannot open file "<full path>". <reason>" when it cannot be opened,
//  - EInvalidGraphic "Picture "<full path>" cannot be read: <reason>" when it
//    is no picture Qt reads, is cut short or cannot be decoded,
//  - EInvalidGraphic naming the size when the header announces a picture
//    whose shorter side exceeds cMaxPictureSide or which has more than
//    cMaxPicturePixels; the size is checked before any pixel is decoded.
QImage LoadPicture(const QString& fileName);

// The same checks and errors, the picture as decoded: its colours kept, in
// the format its reader chose.
QImage LoadDecodedPicture(const QString& fileName);

// The file dialog's filter: every format Qt reads, then all files.
QString PictureFileFilter();
