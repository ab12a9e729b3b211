// The filtered picture of a --render run on disk: filtered.pgm/.png and
// difference.pgm/.png (the bytes, and the pictures as the views show them),
// and with the run's data filtered.npy (the real part before rounding,
// float64) and mask.npy (the weights, float64, unshifted layout).
#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <span>

#include "core/run/DemoCore.h"
#include "core/filters/FilterPresets.h"
#include "core/filters/FilteredRun.h"
#include "core/files/SavedFile.h"

// A preset, or a mask picture's file (MaskPicture.h).
struct TRenderFilter {
    std::optional<TFilterPreset> preset;
    QString maskFile;

    bool IsSet() const { return preset.has_value() || !maskFile.isEmpty(); }
};

// The mask of the demo's finished run, its filtered result, and the files,
// into the set uncommitted. Raises what LoadMaskPicture and the stages
// raise, and EFileError when a file cannot be written.
void WriteFilterResults(const TDemoCore& demo, const TRenderFilter& filter, bool withData, TSavedFiles& files);

// The pictures and the data, into the set uncommitted.
void WriteFilteredPictures(const TFilterResult& result, TSavedFiles& files);
void WriteFilterData(const TFilterResult& result, const TFilterMask& mask, TSavedFiles& files);
// Each alone: filtered.npy, width x height values (one row: a 1-D array), and mask.npy.
void WriteFilteredData(const TFilterResult& result, int width, int height, TSavedFiles& files);
void WriteMaskData(const TFilterMask& mask, TSavedFiles& files);
// The weights as mask.npy holds them, to any file (core/filters/MaskData.h reads them).
void WriteMaskNpy(const TFilterMask& mask, QIODevice& file);

// filtered.wav, which a sound's filter writes beside them; none for other runs.
QStringList FilteredSoundNames(const TRunSettings& settings);

// A 1-D signal's filtered values to a file the user chose, by its suffix:
// .csv (a header line "filtered", then one value a line, every digit),
// .npy (float64, one dimension) or, for a sound, .wav at the sound's rate
// and sample format (TRunRecord::sampleRate, soundFormat). Raises
// EFileError for another suffix, .wav for what was not a sound, and a
// failed write (the file then stays as it was).
void SaveFilteredSignal(const QString& fileName, std::span<const double> values, const TRunRecord& record);

// The names written: the pictures, then the data.
QStringList FilteredPictureNames();
QStringList FilterDataNames();
