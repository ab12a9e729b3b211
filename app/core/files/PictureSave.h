// Saving what an image shows.
#pragma once

#include <QIODevice>
#include <QImage>
#include <QString>

#include "core/display/GreySurface.h"

// Writes the surface as shown, in the format its name's suffix names (PNG
// when there is none). Raises EFileError "Cannot create file "<full path>".
// <reason>" when the format is unknown or the file cannot be written.
void SaveSurface(const TGreySurface& surface, const QString& fileName);
// The same for any picture: a surface as a colour map shows it.
void SavePictureFile(const QImage& picture, const QString& fileName);

// The picture encoded in memory, then written to the result's device: the
// encoder never meets a failing device (libpng would print its own message
// and leave the reason unknown); a failed write shows in the device's error.
void WritePictureTo(QIODevice& file, const QImage& picture, const QByteArray& format);

// The save dialog's filter: PNG first, then every other format Qt writes.
QString SavedPictureFilter();
