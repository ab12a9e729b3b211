// A spectrogram of a 1-D signal: how its spectrum changes along it. The
// signal is cut into frames of `length` samples, `hop` apart, each weighted
// by the window (periodic, core/signals/Windowing.h) and transformed:
//
//   frames  M = 1 + (N - length) div hop
//   S[m][k] = | sum over n < length of x[m hop + n] w[n] e^(-2 pi i k n / length) |,
//             k = 0 .. length div 2
//
// what numpy.abs(numpy.fft.rfft(frames * w, axis=1)) gives. Frame m starts
// at sample m hop; bin k is k / length cycles per sample (k rate / length Hz).
#pragma once

#include <QImage>
#include <QString>
#include <span>
#include <vector>

#include "core/display/ColourMap.h"
#include "core/signals/Windowing.h"
#include "core/text/ParsedValue.h"

struct TSpectrogramChoice {
    int length = 256;
    int hop = 128;
    TWindowChoice window{TWindowKind::Hann, 0};

    bool operator==(const TSpectrogramChoice&) const = default;
};

// "LENGTH:HOP" or "LENGTH:HOP:WINDOW" (a window as --window takes it; Hann
// unless given): LENGTH a length the engine takes, from 4; HOP from 1.
TParsed<TSpectrogramChoice> ParseSpectrogramChoice(const QString& text);
QString SpectrogramChoiceText(const TSpectrogramChoice& choice);

// The most values a spectrogram holds: 2^24 (128 MiB of float64).
constexpr long long cMaxSpectrogramValues = 1LL << 24;

struct TSpectrogram {
    int frames = 0;
    int bins = 0;  // length div 2 + 1
    int length = 0;
    int hop = 0;
    std::vector<double> modulus;  // frames rows of bins, row-major

    double At(int frame, int bin) const { return modulus[static_cast<std::size_t>(frame) * bins + bin]; }
};

// Raises Exception when the signal is shorter than a frame or the
// spectrogram would hold more than cMaxSpectrogramValues.
TSpectrogram ComputeSpectrogram(std::span<const double> signal, const TSpectrogramChoice& choice);

// The picture: time to the right (a column per frame), frequency up (a row
// per bin, 0 at the bottom), 20 log10 of the modulus from `floorDb` below
// the largest up to it, in the colour map.
QImage SpectrogramPicture(const TSpectrogram& spectrogram, TColourMap map, double floorDb);
