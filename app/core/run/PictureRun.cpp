/*
 * Takes a picture, or a signal already made, through the spectrum stages and builds the
 * TPictureRun that a window or command line shows. RunPicture loads and crops or pads the picture,
 * RunMadeSignal runs the stages, and ShownPictureRun turns the resulting bytes into 256-pixel-high
 * surfaces and full-resolution images. RedisplayedRun enters after the transforms, mapping a
 * stored result again with new settings. The record moves through all of these and ends up in the
 * returned run.
 */
#include "core/run/PictureRun.h"

#include <QFileInfo>
#include <algorithm>
#include <optional>

#include "core/display/ColourPlanes.h"
#include "core/display/NearestScale.h"
#include "core/run/DemoErrors.h"
#include "core/files/PictureFile.h"
#include "core/run/RunStages.h"
#include "core/run/EngineNames.h"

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
    // Copied row by row because QImage aligns each scan line to four bytes, so its rows need not
    // lie end to end.
    for (int r = 0; r < side; ++r) std::copy_n(bytes[r].begin(), side, image.scanLine(r));
    return image;
}

// The first `count` samples plotted as the pulse demo plots its signal,
// white on black, value v at row 255 - v; sample i at column i * width / count.
TGreySurface Plot(const TByteDynArray& samples, std::size_t count, int width)
{
    TColorTable palette;
    FillGrayPalette(palette);
    TGreySurface plot(width, cShownSide, palette);
    plot.FillRect(QRect(0, 0, width + 1, cShownSide + 1));
    const int bottom = cShownSide - 1;
    // With 1024 samples on 256 columns, samples 4 to 7 share column 1; when width equals count,
    // each sample has its own. The product is taken in size_t so that long signals do not overflow
    // int. Count must be at least 1.
    const auto column = [&](std::size_t i) { return static_cast<int>(i * static_cast<std::size_t>(width) / count); };
    // Sets the pen on the first sample, so the line does not start from wherever the pen was.
    plot.MoveTo(0, bottom - samples[0]);
    for (std::size_t i = 0; i < count; ++i) plot.LineTo(column(i), bottom - samples[i]);
    return plot;
}

// All of the grey picture as samples, to be padded to a square.
TSamples WholePicture(const QImage& grey, const TRunSettings& settings)
{
    // The longer side decides, since both axes are padded to the same length. The limit is tested
    // before any sample is copied.
    const int side = PaddedLength(settings.padding, std::max(grey.width(), grey.height()));
    if (side > cMaxPictureSide)
        throw Exception(QStringLiteral("Picture \"%1\" is %2 x %3 pixels: %4 to a square it would be %5 x %5, larger "
                                       "than the %6 x %6 this program transforms; crop it instead (no padding)")
                            .arg(QFileInfo(settings.file).absoluteFilePath())
                            .arg(grey.width())
                            .arg(grey.height())
                            .arg(PadDescription(settings.padding))
                            .arg(side)
                            .arg(cMaxPictureSide)
                            .toStdString());
    // Still height x width here; the stages do the padding.
    TSamples samples(static_cast<std::size_t>(grey.height()));
    for (int r = 0; r < grey.height(); ++r) {
        const uchar* row = grey.constScanLine(r);
        samples[r].assign(row, row + grey.width());
    }
    return samples;
}

}  // namespace

TByte2DArray CentredSquare(const QImage& grey)
{
    // The shorter side limits the square. If side comes out as 480 for a 640 x 480 picture, left
    // is 80 and top is 0. An odd remainder leaves the extra pixel on the right or at the bottom.
    const int side = LargestAcceptedFFTLength(std::min(grey.width(), grey.height()));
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
    if (settings.channels == TChannels::Rgb) {
        // Each channel as a grey run of its own would take it, one at a time;
        // then the channel shown, with the planes beside it.
        TRunSettings one = settings;
        // Ends the recursion: the inner calls take the grey path below.
        one.channels = TChannels::Grey;
        std::vector<TByte2DArray> planes;
        std::optional<TPictureRun> shown;
        for (const TChannel channel : cColourChannels) {
            one.channel = channel;
            TPictureRun channelRun = RunPicture(one);
            // Copied before the run may be moved into shown. The plane is the input as
            // transformed, so it includes any window and padding.
            planes.push_back(channelRun.record.input);
            // The channel shown is one of them: its run is the one shown.
            if (channel == settings.channel) shown = std::move(channelRun);
        }
        one.channel = settings.channel;
        // Luminance is none of the three colour channels, so shown is empty then and a fourth run
        // supplies the spectrum.
        TPictureRun run = shown ? std::move(*shown) : RunPicture(one);
        // Stored first, because ColourOfPlanes reads the planes from the record; the colour
        // picture then replaces the single channel's grey one.
        run.record.colourPlanes = std::move(planes);
        run.inputImage = ColourOfPlanes(run.record.colourPlanes);
        return run;
    }
    TRunData data(settings, 2);
    QSize pictureSize, fileSize;
    {
        // The enclosing block frees the loaded picture before the transform needs its memory.
        // Without padding the data goes in as cropped bytes, with padding as whole samples.
        const QImage grey = LoadPicture(settings.file, settings.scaleTo, &fileSize, settings.channel);
        pictureSize = grey.size();
        if (settings.padding.mode == TPadMode::None)
            data.bytes = CentredSquare(grey);
        else
            data.samples = WholePicture(grey, settings);
    }
    TPictureRun run = RunMadeSignal(std::move(data));
    run.record.channel = settings.channel;
    // Replaces the transformed square's size that ShownPictureRun filled in with that of the
    // picture as read.
    run.pictureSize = pictureSize;
    run.fileSize = fileSize;
    return run;
}

TPictureRun RunMadeSignal(TRunData&& data)
{
    data.allowFlat = true;
    RunSpectrumStages(data);
    return ShownPictureRun(std::move(data));
}

// Maps stored complex values to the display again without repeating the transforms. It works on a
// copy, so the caller's record stays whole. The record must still hold its result, which
// ReleaseComplexResult empties.
TPictureRun RedisplayedRun(const TRunRecord& record, const TRunSettings& settings, QSize pictureSize, QSize fileSize)
{
    TRunData data(settings, record.dimensions);
    data.allowFlat = true;
    data.record = record;
    // Back to its default, so a threshold from the earlier display is not carried into this one.
    data.record.hiddenPhaseThreshold = TRunRecord{}.hiddenPhaseThreshold;
    // The values the transforms left, as the display stage takes them.
    data.values = std::move(data.record.result);
    const std::size_t rows = data.values.size();
    // Guards the look at row 0 when there are no rows.
    const std::size_t columns = rows == 0 ? 0 : data.values[0].size();
    data.bytes.assign(rows, TByteDynArray(columns));
    MapToDisplay(data);
    TPictureRun run = ShownPictureRun(std::move(data));
    // A 1-D run keeps the length x 1 size that ShownPictureRun gave it.
    if (record.dimensions == 2) {
        run.pictureSize = pictureSize;
        run.fileSize = fileSize;
    }
    return run;
}

TPictureRun ShownPictureRun(TRunData&& data)
{
    TPictureRun run;
    run.window = data.settings.window;
    // A reference into data.record, which is why the record is moved out only at the end, after
    // the last use of input.
    run.padding = data.settings.padding;
    // What was transformed: the signal as windowed and padded.
    const TByte2DArray& input = data.record.input;
    // Each 1-D signal is plotted twice: squeezed or stretched to 256 columns for the surface, and
    // one column per sample for the full image.
    if (data.dimensions == 1) {
        const std::size_t length = input[0].size();
        run.side = static_cast<int>(length);
        run.pictureSize = QSize(run.side, 1);
        run.input = Plot(input[0], length, cShownSide);
        run.inputImage = Plot(input[0], length, run.side).Picture();
        run.output = Plot(data.bytes[0], length, cShownSide);
        run.outputImage = Plot(data.bytes[0], length, run.side).Picture();
    } else {
        run.side = static_cast<int>(input.size());
        run.pictureSize = QSize(run.side, run.side);
        run.input = GreySurface256();
        ShowScaled(input, run.input);
        // A record that already carries colour planes, as when an Rgb run is redisplayed, gets its
        // colour input back from them.
        run.inputImage = data.record.colourPlanes.empty() ? FullImage(input) : ColourOfPlanes(data.record.colourPlanes);
        run.output = GreySurface256();
        ShowScaled(data.bytes, run.output);
        run.outputImage = FullImage(data.bytes);
    }
    run.record = std::move(data.record);
    run.flatValue = data.flatValue;
    return run;
}

QString PictureRunSummary(const QString& fileName, const TPictureRun& run)
{
    const bool windowed = run.window.kind != TWindowKind::None;
    // A picture already of the transformed size gained nothing from padding, so it is worded as
    // the whole picture.
    const bool padded = run.padding.mode != TPadMode::None && run.pictureSize != QSize(run.side, run.side);
    QString how;
    if (!padded)
        how = (run.padding.mode == TPadMode::None ? QStringLiteral("the centred %1 x %1 transformed")
                                                  : QStringLiteral("the whole %1 x %1 transformed"))
                  .arg(run.side) +
              (windowed ? QStringLiteral(" through ") + WindowDescription(run.window) : QString());
    else
        how = (windowed ? QStringLiteral("weighted by %1, ").arg(WindowDescription(run.window)) : QString()) +
              QStringLiteral("%1 to %2 x %2 and transformed").arg(PadDescription(run.padding)).arg(run.side);
    // An unset fileSize is invalid and counts as not scaled. A 4000 x 3000 file read at 1000 x 750
    // is reported with its file size first, then the scaled one.
    const bool scaled = run.fileSize.isValid() && run.fileSize != run.pictureSize;
    const QSize read = scaled ? run.fileSize : run.pictureSize;
    const QString summary = QStringLiteral("%1: %2 x %3 pixels, %4%5")
                                .arg(QFileInfo(fileName).fileName())
                                .arg(read.width())
                                .arg(read.height())
                                .arg(scaled ? QStringLiteral("scaled down to %1 x %2, ")
                                                  .arg(run.pictureSize.width())
                                                  .arg(run.pictureSize.height())
                                            : QString())
                                .arg(how);
    const QString note = FlatOutputNote(run);
    return note.isEmpty() ? summary : summary + QStringLiteral("; ") + note;
}

QString FlatOutputNote(const TPictureRun& run)
{
    // Tests whether a value is present, not whether it is nonzero, so an output that is 0
    // everywhere still gets its note.
    if (!run.flatValue) return {};
    return QStringLiteral("every value shown is %1, so the output is flat grey").arg(*run.flatValue, 0, 'g', 6);
}
