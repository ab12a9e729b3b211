// A filter mask as a picture: grey, in the centred layout of the spectrum
// view (Reorder's, the layout of output.png after --reorder), the size of the
// transformed square (L x 1 for a 1-D run). White keeps, black removes,
// grey g keeps the fraction g / 255 (g / 65535 in a 16-bit picture).
#pragma once

#include <QString>

#include "core/filters/FilterMask.h"

// Reads a mask of width x height from any picture LoadPicture reads, with
// its checks and errors. Raises EInvalidGraphic naming the file and
//  - the size it has and the size needed, when they differ,
//  - the first pixel that is coloured (red, green and blue not all equal)
//    or not opaque: a colour picture is no mask, and converting it to grey
//    would quietly filter with whatever its luminance happens to be.
// The mask is made conjugate-symmetric, each weight and its partner's
// replaced by their mean: what the filtered picture's real part computes
// with any mask.
TFilterMask LoadMaskPicture(const QString& fileName, int width, int height);

// Writes the mask as a 16-bit grey PNG (white 65535), whatever the name's
// suffix: soft edges survive the round trip to 1/65535. Complete or not at
// all (SavedFile.h); raises EFileError "Cannot create file "<full path>".
// <reason>".
void SaveMaskPicture(const TFilterMask& mask, const QString& fileName);
