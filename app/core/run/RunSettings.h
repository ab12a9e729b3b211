// The one value that describes a demo run: what the window's controls, the
// command line's options, the benchmark and the tests all build.
#pragma once

#include <QString>
#include <cstdint>

#include "core/display/ColourMap.h"
#include "core/run/Channels.h"
#include "core/files/DataChoice.h"
#include "core/signals/Padding.h"
#include "core/signals/SignalRecipe.h"
#include "core/signals/Windowing.h"
#include "core/run/EngineNames.h"

// The demo a run belongs to; the demo mode label names it.
enum class TDemo : std::uint8_t { None, Pulse, Square, Photograph, Signal, Data };

// Where the run's signal comes from.
enum class TSignalSource : std::uint8_t {
    Pulse,           // a rectangular pulse of 256 samples, 1-D
    Square,          // a white square on a black 256 x 256 image
    TestPhotograph,  // a 256 x 256 BMP file, "vobix.bmp"
    Picture,         // a picture of the user's: any size and format
    Signal,          // a generated signal (core/signals/SignalGenerator.h), 1-D or 2-D
    Data,            // 1-D data of the user's: a text column or a sound (core/files/DataFile.h)
};

// How a quantity becomes a grey level.
enum class TDisplayMapping : std::uint8_t {
    Linear,   // the display conversion: from the smallest to the largest value
    Log,      // log(1 + |X|), for the modulus only
    Decibel,  // 20 log10 |X|, from a floor below the largest up to it, for the modulus only
};

// How far below the largest value the dB mapping reaches, unless set.
constexpr double cDefaultDecibelFloor = 120;

// The factor a forward spectrum is read with (the values computed stay the
// engine's unscaled sums): none, 1/N per axis, 1/sqrt N per axis (unitary),
// or the amplitude of the cosine a bin and its mirror stand for (2/N per
// axis, 1/N per axis at the bins that are their own mirror).
enum class TNormalisation : std::uint8_t { None, PerN, Unitary, Amplitude };

// The physical size of one pixel (or of a sample's step): `step` units of
// `unit` ("um", "mm"; "s" for a sample rate). 0: uncalibrated, in pixels
// and cycles per image.
struct TCalibration {
    double step = 0;
    QString unit;

    bool IsSet() const { return step > 0; }
    bool operator==(const TCalibration&) const = default;
};

struct TRunSettings {
    TSignalSource source = TSignalSource::Pulse;
    QString sizeText = QStringLiteral("8");  // the pulse's and the square's size, as typed
    QString file;                            // the test photograph's or the picture's file
    // A picture whose shorter side is longer is scaled down to it before
    // anything else; 0: such a picture is refused (over cMaxPictureSide).
    int scaleTo = 0;
    // A picture's plane that is transformed, and whether the run is one of
    // a picture's three colour channels (core/run/Channels.h).
    TChannel channel = TChannel::Luminance;
    TChannels channels = TChannels::Grey;
    // The column or channel of a data file (source Data, the file in `file`).
    TDataChoice data;
    bool reorder = false;                    // move the zero frequency to the centre
    bool invFFT = false;                     // transform back
    TOutputKind kind = okModule;
    TDisplayMapping mapping = TDisplayMapping::Linear;
    // The dB mapping's floor: how far below the largest value it reaches.
    double decibelFloor = cDefaultDecibelFloor;
    TNormalisation normalisation = TNormalisation::None;
    TCalibration calibration = {};
    // The phase of values whose modulus is below smallPhaseThreshold times
    // the largest is rounding noise: shown mid-grey, not as a phase.
    bool hideSmallPhase = false;
    double smallPhaseThreshold = 1e-6;
    // How the output's bytes and values are coloured; the bytes stay grey.
    TColourMap colourMap = TColourMap::Grey;
    // Before the forward transform: a window, then padding of pictures (instead
    // of cropping) and generated signals (core/signals/WindowAndPad.h).
    TWindowChoice window;
    TPadChoice padding;
    // The generated signal and its samples per axis, for the source Signal.
    TSignalRecipe signal;
    int signalSize = 256;
    // A new option is one more field here, read by the stage that applies it
    // (docs/run-stages.md).
};

// Whether two settings ask for the same transform of the same signal, so
// that only how it is shown differs (output kind, log scale, hidden phase,
// colour map).
inline bool SameTransform(const TRunSettings& a, const TRunSettings& b)
{
    return a.source == b.source && a.sizeText == b.sizeText && a.file == b.file && a.scaleTo == b.scaleTo &&
           a.channel == b.channel && a.channels == b.channels && a.data == b.data && a.reorder == b.reorder &&
           a.invFFT == b.invFFT && a.window == b.window && a.padding == b.padding && a.signal == b.signal &&
           a.signalSize == b.signalSize;
}

// Whether two settings show the values alike (output kind, log scale or dB,
// hidden phase, normalisation, calibration); the colour map aside, which is no part of a run.
inline bool SameView(const TRunSettings& a, const TRunSettings& b)
{
    return a.kind == b.kind && a.mapping == b.mapping && a.hideSmallPhase == b.hideSmallPhase &&
           a.smallPhaseThreshold == b.smallPhaseThreshold && a.decibelFloor == b.decibelFloor &&
           a.normalisation == b.normalisation && a.calibration == b.calibration;
}

// The photograph demo's file, read from the current folder.
inline const QString cTestPhotographFile = QStringLiteral("vobix.bmp");
