// A demo run once its signal is made: a short list of named stages over one
// record of data. Each stage reads the settings it needs and does nothing
// when its option is off. docs/run-stages.md shows the whole run and where
// a new option goes.
#pragma once

#include <optional>

#include "core/run/RunRecord.h"
#include "core/run/RunSettings.h"
#include "core/signals/Samples.h"
#include "core/signals/WindowAndPad.h"

struct TRunData {
    TRunData(const TRunSettings& runSettings, int dimensionCount)
        : settings(runSettings), dimensions(dimensionCount), bytes(dimensionCount == 1 ? 1 : 0)
    {
    }

    TRunSettings settings;
    int dimensions = 0;  // 1: one row of L samples; 2: N rows of at least N bytes
    // The signal's bytes, the grey levels; the display stage writes the
    // display bytes over them (the N x N block, or the L samples).
    TByte2DArray bytes;
    // The signal as real values, when it is made of finer values than bytes
    // (a generated signal) or is to be padded (rows of any one length); then
    // the stages take it instead of the bytes, and the display stage writes
    // into bytes of its own.
    TSamples samples;
    // The complex values the transforms work on: N rows of N, or one row of L.
    TComplex2DArray values;
    // What the readout keeps of the run, filled in as the stages go.
    TRunRecord record;
    // Whether a display whose values are all one and the same is shown flat
    // grey (pictures, generated signals) or refused as the display conversion refuses it
    // (the built-in demos); the value, when it was shown flat.
    bool allowFlat = false;
    std::optional<double> flatValue;
};

using TRunStageFn = void (*)(TRunData&);
struct TRunStage {
    const char* name;
    TRunStageFn run;
};

// The signal's bytes as complex values with imaginary parts 0; the samples
// instead when there are any (SamplesToComplex).
void ToComplex(TRunData& data);
// The forward transform, unscaled.
void TransformForward(TRunData& data);
// The zero frequency moved to the centre, when settings.reorder.
void ReorderSpectrum(TRunData& data);
// Transformed back (scaled by 1/N), when settings.invFFT; after the
// reordering, so a reordered spectrum is what is transformed back.
void TransformInverse(TRunData& data);
// The values as display bytes, by output kind and display mapping; keeps
// the values in the record.
void MapToDisplay(TRunData& data);

// In their order. An exception ends the run at the stage where it arises.
inline constexpr TRunStage cSpectrumStages[] = {
    {"to complex", ToComplex},          {"window and pad", WindowAndPad},
    {"forward", TransformForward},      {"reorder", ReorderSpectrum},
    {"inverse", TransformInverse},      {"display", MapToDisplay},
};

// Runs the stages on the data, whose settings, dimensions and bytes are set.
void RunSpectrumStages(TRunData& data);
