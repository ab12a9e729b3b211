// Writing a demo's two surfaces to files, for use without a display.
#pragma once

#include <QString>

#include "core/GreySurface.h"
#include "core/HeadlessDemo.h"

enum class TDemoKind { Pulse, Square, Photograph };

// Runs the demo as the window would and writes input.pgm, output.pgm (the
// surfaces' bytes, binary PGM) and input.png, output.png (the surfaces as
// shown, through their palettes) into `directory`, creating it if needed.
// Raises the run's exception, or EFileError when a file cannot be written;
// nothing is written when the run fails.
void RenderDemo(TDemoKind kind, THeadlessDemo& demo, const QString& directory);

// The surface's bytes as a binary PGM (P5) file.
void WritePgm(const TGreySurface& surface, const QString& fileName);
