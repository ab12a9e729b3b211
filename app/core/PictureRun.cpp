/*
 * Runs the spectrum demo on a user's picture and words the result for display. RunPicture loads
 * the picture grey, cuts its centred square into data.bytes and draws the input from it. The
 * spectrum stages then work on that same data, and the output is drawn from data.bytes again. The
 * summary functions only read the finished run.
 */
#include "core/PictureRun.h"

#include <QFileInfo>
#include <algorithm>

#include "core/NearestScale.h"
#include "core/PictureFile.h"
#include "core/RunStages.h"
#include "engine/FFTs.h"

namespace {

constexpr int cShownSide = 256;

TGreySurface GreySurface256()
{
    TColorTable palette;
    FillGrayPalette(palette);
    return TGreySurface(cShownSide, cShownSide, palette);
}

// The N x N bytes as an image, one pixel per value.
QImage FullImage(const TByte2DArray& bytes)
{
    const int side = static_cast<int>(bytes.size());
    QImage image(side, side, QImage::Format_Grayscale8);
    // Copied row by row because QImage pads its rows to four bytes. No row may be longer than the
    // number of rows.
    for (int r = 0; r < side; ++r) std::copy(bytes[r].begin(), bytes[r].end(), image.scanLine(r));
    return image;
}

}  // namespace

TByte2DArray CentredSquare(const QImage& grey)
{
    const int side = LargestAcceptedFFTLength(std::min(grey.width(), grey.height()));
    // An odd surplus leaves its extra column on the right: 5 spare columns put 2 on the left and 3
    // on the right.
    const int left = (grey.width() - side) / 2;
    const int top = (grey.height() - side) / 2;
    TByte2DArray square(static_cast<std::size_t>(side));
    for (int r = 0; r < side; ++r) {
        const uchar* row = grey.constScanLine(top + r) + left;
        square[r].assign(row, row + side);
    }
    return square;
}

TPictureRun RunPicture(const TRunSettings& settings)
{
    TPictureRun run;
    TRunData data(settings, 2);
    data.allowFlat = true;
    {
        // The block frees the full picture once its square is copied out, so it takes no memory
        // during the transform.
        const QImage grey = LoadPicture(settings.file);
        run.pictureSize = grey.size();
        data.bytes = CentredSquare(grey);
    }
    run.side = static_cast<int>(data.bytes.size());
    run.input = GreySurface256();
    ShowScaled(data.bytes, run.input);
    run.inputImage = FullImage(data.bytes);
    // The input surface and image must be filled before this call, as data.bytes holds the
    // output's display bytes afterwards.
    RunSpectrumStages(data);
    run.output = GreySurface256();
    ShowScaled(data.bytes, run.output);
    run.outputImage = FullImage(data.bytes);
    run.record = std::move(data.record);
    run.flatValue = data.flatValue;
    return run;
}

QString PictureRunSummary(const QString& fileName, const TPictureRun& run)
{
    const QString summary = QStringLiteral("%1: %2 x %3 pixels, the centred %4 x %4 transformed")
                                .arg(QFileInfo(fileName).fileName())
                                .arg(run.pictureSize.width())
                                .arg(run.pictureSize.height())
                                .arg(run.side);
    const QString note = FlatOutputNote(run);
    return note.isEmpty() ? summary : summary + QStringLiteral("; ") + note;
}

QString FlatOutputNote(const TPictureRun& run)
{
    // Tests whether a value is present, not whether it is zero: a flat output of 0 still gets its
    // note.
    if (!run.flatValue) return {};
    return QStringLiteral("every value shown is %1, so the output is flat grey").arg(*run.flatValue, 0, 'g', 6);
}
