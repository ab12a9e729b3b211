// Reading the demo's test photograph.
#pragma once

#include <QImage>
#include <QString>

constexpr int cPhotographSide = 256;
// A 256 x 256 BMP of 32 bits a pixel is 262 KB; longer files are not read.
constexpr qint64 cMaxPhotographFileBytes = qint64{16} << 20;

// Reads the file once, then a 256 x 256 BMP file into an 8-bit indexed image with 256 palette
// entries. An 8-bit file keeps its pixel values and palette as stored (a
// short palette is padded with black); a file of any other bit depth becomes
// 8-bit grey with the grey palette. Raises
//  - EFileError "Cannot open file "<full path>". <reason>" when it cannot be opened,
//  - EInvalidGraphic "Bitmap image is not valid" when it is no BMP, is cut
//    short or cannot be decoded (also a folder, no regular file, or a file
//    longer than cMaxPhotographFileBytes), its Detail() naming the file
//    and the reason,
//  - EInvalidGraphic naming the size found when it is not 256 x 256;
// the size is checked before any pixel is decoded.
QImage LoadPhotograph(const QString& fileName);
