/*
 * Applies a filter to a finished run and writes the pictures, arrays and sound that come of it.
 * WriteFilterResults makes the source and the mask, gives both up to FilterOnce and passes the
 * result to the smaller writers, which open their files in the caller's set; the caller has to
 * commit that set. SaveFilteredSignal stands apart: it goes through SaveFile, which commits its
 * one file itself.
 */
#include "core/filters/FilterFiles.h"

#include <QDir>
#include <QFileInfo>

#include <vector>

#include "core/files/DataFile.h"
#include "core/run/DemoErrors.h"
#include "core/filters/MaskData.h"
#include "core/filters/MaskPicture.h"
#include "core/files/NpyFile.h"
#include "core/files/RenderFiles.h"

namespace {

// The writers and the lists of names share these constants, so a changed name reaches both.
const QString cFilteredPgm = QStringLiteral("filtered.pgm");
const QString cFilteredPng = QStringLiteral("filtered.png");
const QString cDifferencePgm = QStringLiteral("difference.pgm");
const QString cDifferencePng = QStringLiteral("difference.png");
const QString cFilteredNpy = QStringLiteral("filtered.npy");
const QString cMaskNpy = QStringLiteral("mask.npy");
const QString cFilteredWav = QStringLiteral("filtered.wav");

// A 1-D run's arrays are 1-D, as input.npy is.
QByteArray Header(int width, int height)
{
    // Rows come first in the shape, matching the row by row order in which the values are written.
    return height == 1 ? NpyHeader(TNpyType::Float64, {width}) : NpyHeader(TNpyType::Float64, {height, width});
}

}  // namespace

void WriteFilterResults(const TDemoCore& demo, const TRenderFilter& filter, bool withData, TSavedFiles& files)
{
    TFilterSource source = MakeFilterSource(demo.LastRun(), demo.Image1Bitmap().Palette());
    TFilterMask mask = filter.preset ? PresetMask(*filter.preset, source.Width(), source.Height())
                                     : LoadMaskFile(filter.maskFile, source.Width(), source.Height());
    // Read before the source is moved from below; its size cannot be relied on afterwards.
    const int width = source.Width(), height = source.Height();
    TFilterResult result;
    // Once: the spectrum, the mask and the filtered values are never all held at once.
    FilterOnce(std::move(source), std::move(mask), result, [&](const TFilterMask& used) {
        // The mask is written from inside the call because it was moved into FilterOnce and this
        // function no longer holds it.
        if (withData) WriteMaskData(used, files);
    });
    WriteFilteredPictures(result, files);
    if (withData) WriteFilteredData(result, width, height, files);
    // A sound filtered is heard: at its rate, in its sample format.
    const TRunRecord& run = demo.LastRun();
    if (run.soundFormat != 0) WriteWav(files.Open(cFilteredWav), result.values, run.sampleRate, run.soundFormat);
}

QStringList FilteredSoundNames(const TRunSettings& settings)
{
    // Answers from the settings alone, without a run, while WriteFilterResults goes by the
    // record's soundFormat. The two conditions must agree, or the listed names differ from the
    // files written.
    if (settings.source != TSignalSource::Data || !IsSoundFile(settings.file)) return {};
    return {cFilteredWav};
}

void WriteFilteredPictures(const TFilterResult& result, TSavedFiles& files)
{
    WritePgmTo(files.Open(cFilteredPgm), result.filtered);
    WritePngTo(files.Open(cFilteredPng), result.filtered);
    WritePgmTo(files.Open(cDifferencePgm), result.difference);
    WritePngTo(files.Open(cDifferencePng), result.difference);
}

void WriteFilteredData(const TFilterResult& result, int width, int height, TSavedFiles& files)
{
    QIODevice& filtered = files.Open(cFilteredNpy);
    filtered.write(Header(width, height));
    // The values must number width x height, since each row is cut out by its offset alone. The
    // offset is computed in size_t so that a large picture does not overflow an int.
    for (int r = 0; r < height; ++r)
        WriteNpyRow(filtered, std::span<const double>(result.values.data() + static_cast<std::size_t>(r) * width,
                                                      static_cast<std::size_t>(width)));
}

void WriteMaskNpy(const TFilterMask& mask, QIODevice& file)
{
    file.write(Header(mask.Width(), mask.Height()));
    for (int r = 0; r < mask.Height(); ++r) WriteNpyRow(file, mask.Row(r));
}

void WriteMaskData(const TFilterMask& mask, TSavedFiles& files)
{
    WriteMaskNpy(mask, files.Open(cMaskNpy));
}

void WriteFilterData(const TFilterResult& result, const TFilterMask& mask, TSavedFiles& files)
{
    // The size comes from the mask, so the mask must be that of the same run as the result.
    WriteFilteredData(result, mask.Width(), mask.Height(), files);
    WriteMaskData(mask, files);
}

QStringList FilteredPictureNames()
{
    return {cFilteredPgm, cFilteredPng, cDifferencePgm, cDifferencePng};
}

QStringList FilterDataNames()
{
    return {cFilteredNpy, cMaskNpy};
}

void SaveFilteredSignal(const QString& fileName, std::span<const double> values, const TRunRecord& record)
{
    // Lower case, so that "A.WAV" is taken as a sound too. An unsuitable suffix raises before
    // SaveFile is called, and nothing is written.
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    const QString shown = QDir::toNativeSeparators(QFileInfo(fileName).absoluteFilePath());
    if (suffix == QStringLiteral("wav")) {
        if (record.soundFormat == 0)
            throw EFileError(QStringLiteral("Only a sound's filtered signal is saved as a sound: give \"%1\" the "
                                            "suffix .csv or .npy")
                                 .arg(shown));
        const std::vector<double> samples(values.begin(), values.end());
        SaveFile(fileName, [&](QIODevice& file) { WriteWav(file, samples, record.sampleRate, record.soundFormat); });
    } else if (suffix == QStringLiteral("csv")) {
        SaveFile(fileName, [&](QIODevice& file) {
            QByteArray text("filtered\n");
            // 17 significant digits are enough to read back exactly the same double.
            for (const double value : values) text += QByteArray::number(value, 'g', 17) + '\n';
            file.write(text);
        });
    } else if (suffix == QStringLiteral("npy")) {
        SaveFile(fileName, [&](QIODevice& file) {
            // One dimension, then all the values as a single row: 5 values have the shape (5).
            file.write(NpyHeader(TNpyType::Float64, {static_cast<qint64>(values.size())}));
            WriteNpyRow(file, values);
        });
    } else {
        throw EFileError(
            QStringLiteral("A filtered signal is saved as .csv, .npy or (a sound) .wav, not as \"%1\"").arg(shown));
    }
}
