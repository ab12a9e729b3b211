// The photograph demo on a picture of the user's: read it, transform its
// largest centred square that the engine accepts, show both scaled.
#pragma once

#include <QImage>
#include <QSize>
#include <QString>
#include <optional>

#include "core/GreySurface.h"
#include "core/RunRecord.h"
#include "core/RunSettings.h"

struct TPictureRun {
    QSize pictureSize;   // as read from the file
    int side = 0;        // of the centred square that was transformed
    TGreySurface input;  // 256 x 256 grey, the square scaled
    TGreySurface output;
    // The square and its display bytes at full resolution, side x side
    // (Grayscale8): the window shows these, so that every value can be seen.
    QImage inputImage;
    QImage outputImage;
    TRunRecord record;
    // Set when every value shown is the same: the output is flat grey.
    std::optional<double> flatValue;
};

// The largest centred square of the grey picture whose side the engine
// accepts, as N rows of N bytes.
TByte2DArray CentredSquare(const QImage& grey);

// Runs the whole demo on the picture settings.file: reads it grey, takes its
// centred square, runs the spectrum stages. Uses nothing but its argument,
// so it may run on any thread. Raises what LoadPicture and the stages raise.
TPictureRun RunPicture(const TRunSettings& settings);

// "<file name>: W x H pixels, the centred N x N transformed", and when the
// output is flat, that every value shown is the same, with the value.
QString PictureRunSummary(const QString& fileName, const TPictureRun& run);

// "every value shown is <value>, ...", or empty when the output is not flat.
QString FlatOutputNote(const TPictureRun& run);
