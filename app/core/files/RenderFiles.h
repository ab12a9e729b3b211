// Writing a demo's two surfaces to files, for use without a display.
#pragma once

#include <QString>
#include <QStringList>

#include "core/run/DemoCore.h"
#include "core/display/GreySurface.h"
#include "core/files/SavedFile.h"

// Runs the demo the settings describe, as the window would, and writes input.pgm, output.pgm (the
// images' bytes, binary PGM) and input.png, output.png (the images as
// shown: the input through its palette, the output as ShownImage colours it
// in settings.colourMap) into `directory`, creating it if needed. The
// images are the window's, one pixel a value (TDemoCore::InputImage,
// OutputImage): a picture's or generated signal's N x N squares, at the
// size filtered.png is written; the built-in demos' 256 x 256 surfaces.
// Raises the run's exception, or EFileError when a file cannot be written
// in full; nothing is written when the run fails, and no result's name ever
// holds a file written in part.
void RenderDemo(const TRunSettings& settings, TDemoCore& demo, const QString& directory);

// The results of the demo's finished run into the set, uncommitted.
// Without `withInput` only output.pgm and output.png (a colour picture writes its own input).
void WriteRenderedFiles(const TRunSettings& settings, const TDemoCore& demo, TSavedFiles& files, bool withInput = true);

// The surface's bytes as a binary PGM (P5) file.
void WritePgm(const TGreySurface& surface, const QString& fileName);
// An 8-bit picture's bytes (not the colours they show) as a binary PGM, and
// a picture as PNG, into an open file.
void WritePgmTo(QIODevice& file, const QImage& bytes);
void WritePngTo(QIODevice& file, const QImage& shown);

// The names RenderDemo writes in its folder.
QStringList RenderedFileNames(bool withInput = true);
