// Periodic noise found by --render --find-noise, on disk: DIR/peaks.csv
// (a row per pair), the filtered pictures as --filter writes them, and with
// the run's data filtered.npy (and mask.npy when notches removed it).
#pragma once

#include <optional>

#include <QByteArray>
#include <QStringList>
#include <span>
#include <vector>

#include "core/filters/NoiseFinder.h"
#include "core/files/SavedFile.h"
#include "core/run/DemoCore.h"

enum class TNoiseRemoval { Subtract, Notch };
// "subtract" or "notch", as --find-noise takes them.
std::optional<TNoiseRemoval> NoiseRemovalNamed(const QString& name);
QString NoiseRemovalName(TNoiseRemoval how);

// The pairs found in the demo's finished run, removed as asked, and the
// files, into the set uncommitted. Returns the pairs (none: the files show
// the picture unchanged). Raises EFileError when a file cannot be written.
std::vector<TNoisePair> WriteNoiseResults(const TDemoCore& demo, TNoiseRemoval how, bool withData,
                                          TSavedFiles& files);

// peaks.csv: `kx,ky,period_px,angle_deg,amplitude,excess_db`, a row per
// pair; a 1-D signal's (height 1): `f,period_samples,amplitude,excess_db`,
// f in hertz when the calibration is a sample rate, else in cycles per
// signal. Amplitudes in grey levels whatever the normalisation.
QByteArray PeaksCsv(std::span<const TNoisePair> pairs, int width, int height, const TCalibration& calibration = {});

// The names written.
QStringList NoiseFileNames(TNoiseRemoval how, bool withData);
