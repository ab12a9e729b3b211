// What the last finished demo run computed: the readout reads it.
#pragma once

#include <cmath>
#include <optional>
#include <vector>

#include "core/run/RunSettings.h"
#include "core/signals/Samples.h"
#include "core/run/EngineNames.h"

struct TRunRecord {
    int dimensions = 0;  // 0 when no run has finished since the last one started, else 1 or 2
    bool reordered = false;
    bool inverse = false;
    // The transformed bytes and the complex result before the display
    // conversion: N rows of N values (2-D) or one row of L values (1-D).
    TByte2DArray input;
    TComplex2DArray result;
    // The largest modulus in `result`, the readout's measure of a negligible
    // value.
    double largestModulus = 0;
    // What the display showed of `result` and the range it scaled from, in
    // the quantity's units (log units for log(1 + |X|)): the colour bar's
    // and the profile's scale.
    TOutputKind kind = okModule;
    TDisplayMapping mapping = TDisplayMapping::Linear;
    double decibelFloor = cDefaultDecibelFloor;
    // How the forward spectrum is read (readout, colour bar, profiles) and
    // what its pixels measure; `result` itself stays unscaled.
    TNormalisation normalisation = TNormalisation::None;
    TCalibration calibration = {};
    TDisplayRange displayRange{0, 0};
    // The forward spectrum's largest modulus: what is below 1e-9 of it after
    // the transform back is rounding noise.
    double forwardLargestModulus = 0;
    // The phase of values whose modulus is below this times largestModulus
    // is noise and was not shown; 0 when every phase was shown.
    double hiddenPhaseThreshold = 0;
    // The transformed values themselves when they are not all whole grey
    // levels (a window weighted them, or a generated signal has finer
    // values); `input` then holds them rounded to 0..255. Empty otherwise.
    TSamples exactInput = {};
    // A picture taken channel by channel (TChannels::Rgb): its red, green and
    // blue as transformed, each N rows of N bytes; empty otherwise.
    std::vector<TByte2DArray> colourPlanes = {};
    // 1-D data of any range: its values' span, which the input's display
    // bytes (0 .. 255) stand for; none when the bytes are the values.
    std::optional<TDisplayRange> inputRange = std::nullopt;
    // A sound's rate (Hz) and libsndfile format, for what is written back; 0 otherwise.
    double sampleRate = 0;
    int soundFormat = 0;
    // The plane of a picture that was transformed: its luminance, or a colour.
    TChannel channel = TChannel::Luminance;
    // Parseval's identity, as a check the user can read: the sum of the
    // transformed values' squares and the forward spectrum's sum of
    // |X|^2 / N^d (d the dimensions), summed in extended precision; they
    // agree to rounding. Both 0 before a forward transform.
    double signalEnergy = 0;
    double spectrumEnergy = 0;
};

// True when the value's phase was hidden as noise.
inline bool PhaseHidden(const TRunRecord& record, const TComplex& z)
{
    return std::hypot(z.Re, z.Im) < record.hiddenPhaseThreshold * record.largestModulus;
}

// The transformed value at (row, column): exactInput's, or input's.
inline double InputValue(const TRunRecord& record, int row, int column)
{
    return record.exactInput.empty() ? record.input[row][column] : record.exactInput[row][column];
}

// The largest modulus of the values.
double LargestModulus(const TComplex2DArray& result);
