// A picture taken channel by channel (--channels rgb) on disk: red, green
// and blue each run alone, one after another (a run's memory at a time),
// and their results composed:
//   input.ppm, input.png          the picture as transformed (cut or padded), in colour
//   filtered.ppm/.png,            each channel filtered by the preset or mask, or
//   difference.ppm/.png           cleared of the periodic noise found
//   peaks.csv                     the pairs found in the luminance, with its amplitudes;
//                                 each channel's are fitted in that channel
//   with the data: input.npy, spectrum.npy, filtered.npy stacked, shape (3, H, W) in
//   the order red, green, blue; mask.npy (H, W), the one mask of every channel.
// output.pgm and output.png stay the spectrum of the channel the settings
// show (WriteRenderedFiles without the input).
#pragma once

#include <QStringList>
#include <optional>
#include <vector>

#include "core/filters/FilterFiles.h"
#include "core/filters/NoiseFiles.h"
#include "core/filters/NoiseFinder.h"
#include "core/files/SavedFile.h"
#include "core/run/RunSettings.h"

// Runs the channels and writes their files into the set, uncommitted.
// Returns the pairs found (none without `noiseRemoval`). Raises what the
// runs, the filter and the writes raise.
std::vector<TNoisePair> WriteColourResults(const TRunSettings& settings, const TRenderFilter& filter,
                                           std::optional<TNoiseRemoval> noiseRemoval, bool withData,
                                           TSavedFiles& files);

// The names it writes.
QStringList ColourFileNames(bool filtered, std::optional<TNoiseRemoval> noiseRemoval, bool withData);
