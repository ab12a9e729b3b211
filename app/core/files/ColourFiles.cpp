#include "core/files/ColourFiles.h"

#include <array>

#include "core/files/DataExport.h"
#include "core/files/NpyFile.h"
#include "core/files/PictureSave.h"
#include "core/files/RenderFiles.h"
#include "core/filters/MaskData.h"
#include "core/run/DemoCore.h"

namespace {

const QString cPeaksCsv = QStringLiteral("peaks.csv");

// The three planes' bytes as one colour picture.
QImage Composed(const std::array<QImage, 3>& planes)
{
    const int width = planes[0].width(), height = planes[0].height();
    QImage picture(width, height, QImage::Format_RGB888);
    for (int y = 0; y < height; ++y) {
        uchar* out = picture.scanLine(y);
        for (int c = 0; c < 3; ++c) {
            const uchar* in = planes[c].constScanLine(y);
            for (int x = 0; x < width; ++x) out[3 * x + c] = in[x];
        }
    }
    return picture;
}

QImage PlaneOf(const TByte2DArray& bytes)
{
    const int height = static_cast<int>(bytes.size()), width = static_cast<int>(bytes.front().size());
    QImage plane(width, height, QImage::Format_Grayscale8);
    for (int y = 0; y < height; ++y) std::copy(bytes[y].begin(), bytes[y].end(), plane.scanLine(y));
    return plane;
}

void WriteColour(TSavedFiles& files, const QString& stem, const std::array<QImage, 3>& planes)
{
    const QImage picture = Composed(planes);
    WritePictureTo(files.Open(stem + QStringLiteral(".ppm")), picture, "ppm");
    WritePngTo(files.Open(stem + QStringLiteral(".png")), picture);
}

QByteArray StackedHeader(TNpyType type, int width, int height)
{
    return NpyHeader(type, {3, height, width});
}

}  // namespace

std::vector<TNoisePair> WriteColourResults(const TRunSettings& settings, const TRenderFilter& filter,
                                           std::optional<TNoiseRemoval> noiseRemoval, bool withData,
                                           TSavedFiles& files)
{
    TRunSettings one = settings;
    one.channels = TChannels::Grey;
    // The pairs are found in the luminance, where every channel's share of a pattern adds up.
    std::vector<TNoisePair> pairs;
    std::optional<TFilterSource> luminance;
    if (noiseRemoval) {
        one.channel = TChannel::Luminance;
        TDemoCore run;
        run.Run(one);
        luminance = MakeFilterSource(run.LastRun(), {}, false);
        pairs = FindPeriodicNoise(*luminance);
        files.Open(cPeaksCsv).write(PeaksCsv(pairs, luminance->Width(), luminance->Height(), run.LastRun().calibration));
    }
    const bool filtering = filter.IsSet() || noiseRemoval.has_value();
    std::array<QImage, 3> input, filtered, difference;
    QIODevice* inputNpy = nullptr;
    QIODevice* spectrumNpy = nullptr;
    QIODevice* filteredNpy = nullptr;
    std::optional<TFilterMask> mask;
    for (int c = 0; c < 3; ++c) {
        one.channel = cColourChannels[c];
        TDemoCore run;
        run.Run(one);
        const TRunRecord& record = run.LastRun();
        const int width = static_cast<int>(record.input.front().size()), height = static_cast<int>(record.input.size());
        input[c] = PlaneOf(record.input);
        if (withData) {
            if (c == 0) {
                inputNpy = &files.Open(QStringLiteral("input.npy"));
                inputNpy->write(StackedHeader(TNpyType::Float64, width, height));
                spectrumNpy = &files.Open(QStringLiteral("spectrum.npy"));
                spectrumNpy->write(StackedHeader(TNpyType::Complex128, width, height));
            }
            WriteRunDataRows(record, *inputNpy, *spectrumNpy);
        }
        if (!filtering) continue;
        const bool subtract = noiseRemoval == TNoiseRemoval::Subtract;
        TFilterSource source = MakeFilterSource(record, {}, !subtract);
        TFilterResult result;
        if (subtract) {
            SubtractNoise(source, RefitNoise(source, pairs), result);
        } else {
            if (!mask)
                mask = noiseRemoval ? NoiseNotchMask(*luminance, pairs)
                       : filter.preset ? PresetMask(*filter.preset, width, height)
                                       : LoadMaskFile(filter.maskFile, width, height);
            FilterOnce(std::move(source), TFilterMask(*mask), result, [&](const TFilterMask& used) {
                if (withData && c == 0) WriteMaskData(used, files);
            });
        }
        filtered[c] = result.filtered.convertToFormat(QImage::Format_Grayscale8);
        difference[c] = result.difference.convertToFormat(QImage::Format_Grayscale8);
        if (withData) {
            if (c == 0) {
                filteredNpy = &files.Open(QStringLiteral("filtered.npy"));
                filteredNpy->write(StackedHeader(TNpyType::Float64, width, height));
            }
            WriteNpyRow(*filteredNpy, std::span<const double>(result.values));
        }
    }
    WriteColour(files, QStringLiteral("input"), input);
    if (filtering) {
        WriteColour(files, QStringLiteral("filtered"), filtered);
        WriteColour(files, QStringLiteral("difference"), difference);
    }
    return pairs;
}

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
