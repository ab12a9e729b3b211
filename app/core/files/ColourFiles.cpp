/*
 * Runs a colour picture's three channels one after another, keeps the input bytes of each, and
 * composes them into colour files. A second pass then filters those kept bytes, or subtracts the
 * periodic noise found in the luminance, and composes the filtered and difference pictures. The
 * stacked data files get their header with channel 0, and the rows of the channels follow in loop
 * order. The list of names is built apart from the writing, so the conditions in both must change
 * together.
 */
#include "core/files/ColourFiles.h"

#include <array>

#include "core/display/ColourPlanes.h"
#include "core/files/DataExport.h"
#include "core/files/NpyFile.h"
#include "core/files/PictureSave.h"
#include "core/files/RenderFiles.h"
#include "core/filters/MaskData.h"
#include "core/run/DemoCore.h"

namespace {

const QString cPeaksCsv = QStringLiteral("peaks.csv");

void WriteColour(TSavedFiles& files, const QString& stem, const QImage& picture)
{
    WritePictureTo(files.Open(stem + QStringLiteral(".ppm")), picture, "ppm");
    WritePngTo(files.Open(stem + QStringLiteral(".png")), picture);
}

// The channel comes first: a picture 4 wide and 2 high has shape (3, 2, 4), and its 24 values must
// follow with no further header.
QByteArray StackedHeader(TNpyType type, int width, int height)
{
    return NpyHeader(type, {3, height, width});
}

}  // namespace

std::vector<TNoisePair> WriteColourResults(const TRunSettings& settings, const TRenderFilter& filter,
                                           std::optional<TNoiseRemoval> noiseRemoval, bool withData,
                                           TSavedFiles& files)
{
    // Each channel run alone, its bytes kept (a third of a run's memory for
    // all three), its values written and let go.
    TRunSettings one = settings;
    one.channels = TChannels::Grey;
    TFilterSource colour;
    std::vector<TByte2DArray> input;
    QIODevice* inputNpy = nullptr;
    QIODevice* spectrumNpy = nullptr;
    for (int c = 0; c < 3; ++c) {
        one.channel = cColourChannels[c];
        // Lives for one pass of the loop, so whatever is needed later is copied out of its record
        // before the pass ends.
        TDemoCore run;
        run.Run(one);
        const TRunRecord& record = run.LastRun();
        const int width = static_cast<int>(record.input.front().size()), height = static_cast<int>(record.input.size());
        colour.dimensions = record.dimensions;
        colour.channels.push_back(std::make_shared<const TFilterSource>(FilterSourceOf(record.dimensions, record.input, false)));
        input.push_back(record.input);
        if (!withData) continue;
        // The pointers set here serve channels 1 and 2 as well, so the device for input.npy has to
        // stay valid after spectrum.npy is opened.
        if (c == 0) {
            inputNpy = &files.Open(QStringLiteral("input.npy"));
            inputNpy->write(StackedHeader(TNpyType::Float64, width, height));
            spectrumNpy = &files.Open(QStringLiteral("spectrum.npy"));
            spectrumNpy->write(StackedHeader(TNpyType::Complex128, width, height));
        }
        WriteRunDataRows(record, *inputNpy, *spectrumNpy);
    }
    WriteColour(files, QStringLiteral("input"), ColourOfPlanes(input));
    const int width = colour.channels[0]->Width(), height = colour.channels[0]->Height();

    // Periodic noise is looked for in the luminance, where every channel's pattern shows.
    std::vector<TNoisePair> pairs;
    if (noiseRemoval) {
        pairs = FindPeriodicNoise(LuminanceOf(colour));
        files.Open(cPeaksCsv).write(PeaksCsv(pairs, width, height, settings.calibration));
    }
    // With nothing to filter or remove, the input files are complete and pairs is still empty.
    if (!filter.IsSet() && !noiseRemoval) return pairs;
    std::array<QImage, 3> filtered, difference;
    QIODevice* filteredNpy = nullptr;
    // An empty optional compares unequal to a value, so this is false without noise removal.
    const bool subtract = noiseRemoval == TNoiseRemoval::Subtract;
    std::optional<TFilterMask> mask;
    // Stays empty for subtraction. Otherwise noise removal goes before the filter, and a preset
    // before a mask file.
    if (!subtract)
        mask = noiseRemoval ? NoiseNotchMask(*colour.channels[0], pairs)
               : filter.preset ? PresetMask(*filter.preset, width, height)
                               : LoadMaskFile(filter.maskFile, width, height);
    for (int c = 0; c < 3; ++c) {
        TFilterSource source = FilterSourceOf(colour.dimensions, colour.channels[c]->input, !subtract);
        TFilterResult result;
        if (subtract) {
            // Each channel's share of a pattern: fitted in that channel.
            SubtractNoise(source, RefitNoise(source, pairs), result);
        } else {
            // Each channel gets its own copy of the mask, which leaves the original for the next
            // one. The callback writes it for channel 0 alone.
            FilterOnce(std::move(source), TFilterMask(*mask), result, [&](const TFilterMask& used) {
                if (withData && c == 0) WriteMaskData(used, files);
            });
        }
        filtered[c] = result.filtered;
        difference[c] = result.difference;
        if (!withData) continue;
        if (c == 0) {
            filteredNpy = &files.Open(QStringLiteral("filtered.npy"));
            filteredNpy->write(StackedHeader(TNpyType::Float64, width, height));
        }
        WriteNpyRow(*filteredNpy, std::span<const double>(result.values));
    }
    WriteColour(files, QStringLiteral("filtered"), ColourOfPlanes(filtered));
    WriteColour(files, QStringLiteral("difference"), ColourOfPlanes(difference));
    return pairs;
}

// Subtraction with data and no filter gives ten names: two inputs, peaks.csv, four pictures and
// three arrays, without mask.npy.
QStringList ColourFileNames(bool filtered, std::optional<TNoiseRemoval> noiseRemoval, bool withData)
{
    QStringList names{QStringLiteral("input.ppm"), QStringLiteral("input.png")};
    if (noiseRemoval) names << cPeaksCsv;
    if (filtered || noiseRemoval)
        names << QStringLiteral("filtered.ppm") << QStringLiteral("filtered.png") << QStringLiteral("difference.ppm")
              << QStringLiteral("difference.png");
    if (withData) names << QStringLiteral("input.npy") << QStringLiteral("spectrum.npy");
    if (withData && (filtered || noiseRemoval)) names << QStringLiteral("filtered.npy");
    if (withData && (filtered || noiseRemoval == TNoiseRemoval::Notch)) names << QStringLiteral("mask.npy");
    return names;
}
