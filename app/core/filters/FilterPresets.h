// The preset filters: low-pass, high-pass, band-pass, band-stop and notch,
// each with a hard, Gaussian or Butterworth edge, by exact formulas in the
// frequencies of NumPy's fftfreq (docs/filters.md writes them out).
#pragma once

#include <QString>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <vector>

#include "core/filters/FilterMask.h"

enum class TFilterKind : std::uint8_t { Lowpass, Highpass, Bandpass, Bandstop, Notch };
enum class TFilterEdge : std::uint8_t { Hard, Gauss, Butterworth };

// The kinds, one row each, in the order --help and the Filter menu list them.
// A new kind is a row here, its formula (PresetWeight) and where its numbers
// go (PresetNumbers), all in FilterPresets.cpp.
struct TFilterKindInfo {
    TFilterKind kind;
    const char* keyword;  // --filter's
    const char* title;    // the menu's and the dialog's
    int numbers;          // how many numbers --filter gives it
    const char* form;     // "lowpass:R"
    // Per number, in the form's order: the dialog's label, and the value it
    // suggests as a fraction of the highest frequency (the radius at least 1).
    const char* labels[3];
    double suggested[3];
    int signedNumbers;  // how many of the first numbers may be negative (a centre)
};
std::span<const TFilterKindInfo> FilterKinds();
const TFilterKindInfo& FilterKindInfo(TFilterKind kind);
// "lowpass:R, highpass:R, ... or notch:KX:KY:R"
QString FilterForms();

struct TFilterPreset {
    TFilterKind kind = TFilterKind::Lowpass;
    // lowpass / highpass: r1 = R; bandpass / bandstop: r1 = R1, r2 = R2;
    // notch: the centre (kx, ky) and r1 = R.
    double r1 = 0;
    double r2 = 0;
    double kx = 0;
    double ky = 0;
    TFilterEdge edge = TFilterEdge::Hard;
    int order = 0;  // Butterworth's
};

// A filter or edge text that is not one of the forms; what() says which
// part is wrong and what is expected.
class EFilterTextError : public std::invalid_argument {
public:
    explicit EFilterTextError(const QString& message) : std::invalid_argument(message.toStdString()) {}
};

// From the texts of --filter (lowpass:R, highpass:R, bandpass:R1:R2,
// bandstop:R1:R2, notch:KX:KY:R) and --edge (hard, gauss, butterworth:ORDER).
// Raises EFilterTextError.
TFilterPreset ParseFilterPreset(const QString& filter, const QString& edge = QStringLiteral("hard"));

// The preset's numbers in its form's order ("notch:KX:KY:R": kx, ky, r1).
std::vector<double*> PresetNumbers(TFilterPreset& preset);
std::vector<double> PresetNumbers(const TFilterPreset& preset);

// The texts ParseFilterPreset reads back as `preset` ("lowpass:20", "butterworth:4").
QString FilterText(const TFilterPreset& preset);
QString EdgeText(const TFilterPreset& preset);

// The preset's weight at one frequency (in cycles per image).
double PresetWeight(const TFilterPreset& preset, double kx, double ky);

// The preset's mask for a spectrum of width x height (height 1: a 1-D run,
// whose frequencies are the row ky = 0). Raises EFilterTextError for a
// preset that ParseFilterPreset would refuse (a radius of 0 with a soft
// edge, R1 >= R2, ...).
TFilterMask PresetMask(const TFilterPreset& preset, int width, int height);
