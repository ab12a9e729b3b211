// The photograph demo on a picture of the user's: read it, transform its
// largest centred square that the engine accepts (or all of it, padded to a
// square), show both scaled. Generated signals are shown the same way.
#pragma once

#include <QImage>
#include <QSize>
#include <QString>
#include <optional>

#include "core/display/GreySurface.h"
#include "core/run/RunRecord.h"
#include "core/run/RunSettings.h"

struct TRunData;

struct TPictureRun {
    QSize pictureSize;   // as read from the file (a generated signal: N x N, or N x 1); scaled down when asked
    QSize fileSize;      // the picture's in the file, before it was scaled down
    int side = 0;        // of the square that was transformed (a 1-D signal: its length)
    TGreySurface input;  // 256 x 256 grey, the square scaled (1-D: the plot)
    TGreySurface output;
    // The square and its display bytes at full resolution, side x side
    // (Grayscale8; a 1-D signal's plots, one column per sample): the window
    // shows these, so that every value can be seen.
    QImage inputImage;
    QImage outputImage;
    // How the signal was prepared for the transform (settings.window, .padding).
    TWindowChoice window;
    TPadChoice padding;
    TRunRecord record;
    // A data run's words for the status line (core/run/DataRun.h), and what
    // it did that the user should know (a cut); empty for other runs.
    QString summary;
    QString note;
    // Set when every value shown is the same: the output is flat grey.
    std::optional<double> flatValue;
};

// The largest centred square of the grey picture whose side the engine
// accepts, as N rows of N bytes.
TByte2DArray CentredSquare(const QImage& grey);

// Runs the whole demo on the picture settings.file: reads it grey, takes its
// centred square (or, with settings.padding, all of it), runs the spectrum
// stages. Uses nothing but its argument, so it may run on any thread.
// Raises what LoadPicture and the stages raise, and Exception when the
// padded square would be larger than cMaxPictureSide.
TPictureRun RunPicture(const TRunSettings& settings);

// Runs the spectrum stages on a signal that is made (data's settings,
// dimensions and bytes or samples set) and shows the result as a picture
// run: 2-D as squares, 1-D as plots.
TPictureRun RunMadeSignal(TRunData&& data);

// A shown run's record shown again with other display settings (output
// kind, log scale, hidden phase): the transform is not done again. The
// settings must ask for the record's transform (the same signal, Reorder,
// InvFFT, window and padding); pictureSize is the picture's as read.
TPictureRun RedisplayedRun(const TRunRecord& record, const TRunSettings& settings, QSize pictureSize,
                           QSize fileSize = {});

// The images of a run whose stages have run.
TPictureRun ShownPictureRun(TRunData&& data);

// "<file name>: W x H pixels, the centred N x N transformed" (or "padded with
// zeros to N x N and transformed"; with a window, through which), and when
// the output is flat, that every value shown is the same, with the value.
QString PictureRunSummary(const QString& fileName, const TPictureRun& run);

// "every value shown is <value>, ...", or empty when the output is not flat.
QString FlatOutputNote(const TPictureRun& run);
