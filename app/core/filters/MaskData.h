// A filter mask as NumPy data: a .npy file of float64 weights from 0 to 1,
// height x width (or of one axis for a 1-D run), in the transform's own,
// unshifted layout: what --save-data writes as mask.npy, so that a mask
// written by one run filters another with exactly its weights.
#pragma once

#include <QByteArray>
#include <QString>

#include "core/filters/FilterMask.h"

// The mask in the bytes of an .npy file (version 1, 2 or 3; '<f8', C order).
// Raises EInvalidGraphic naming `fileName` and what is wrong: not .npy,
// another type or order, another shape than the run's, a weight outside
// 0..1 (or not a number). Made conjugate-symmetric, as a mask picture is.
TFilterMask MaskFromNpy(const QByteArray& bytes, const QString& fileName, int width, int height);

// Reads the file (at most the size such a mask has) and then MaskFromNpy.
TFilterMask LoadMaskData(const QString& fileName, int width, int height);

// A mask file of either kind: .npy data, or any other suffix a picture
// (core/filters/MaskPicture.h).
TFilterMask LoadMaskFile(const QString& fileName, int width, int height);
bool IsMaskData(const QString& fileName);
