// What the signal generator makes, as a short text:
//
//   SIGNAL = TERM { "+" TERM }
//   TERM   = KIND [ ":" NAME "=" NUMBER { "," NAME "=" NUMBER } ]
//
// for instance "grating:kx=3,ky=5", "impulse:x=10,y=20" or
// "sine:f=3+sine:f=7,amp=0.5". The kinds, their parameters, defaults and
// ranges are the table SignalKinds(); core/signals/SignalGenerator.h has the
// formulas. Terms joined by "+" are averaged, so that a sum stays in the
// range of its terms; they must all be 1-D or all 2-D.
#pragma once

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

#include "core/text/ParsedValue.h"

enum class TSignalKind : std::uint8_t { Impulse, Grating, Blob, Checker, Square, Sine, Chirp, Noise, Pulse, Photo };

struct TSignalParameter {
    const char* name;
    const char* meaning;  // for --help and the window: what it is, in which unit
    // The value when the parameter is not given; NaN: the middle, N/2.
    double defaultValue;
    bool required;
    bool whole;  // a whole number
    // The values allowed: from min (above it when aboveMin) to max.
    double min;
    double max;
    bool aboveMin;
};

struct TSignalKindInfo {
    TSignalKind kind;
    const char* name;
    int dimensions;       // 1 or 2
    const char* meaning;  // one line: what it is
    std::vector<TSignalParameter> parameters;
};

// Every kind, in the order --help lists them.
const std::vector<TSignalKindInfo>& SignalKinds();
const TSignalKindInfo& SignalKindInfo(TSignalKind kind);

struct TSignalTerm {
    TSignalKind kind = TSignalKind::Impulse;
    // One entry per parameter of the kind, in the table's order; empty
    // where it was not given (the default applies).
    std::vector<std::optional<double>> values;

    bool operator==(const TSignalTerm&) const = default;
};

struct TSignalRecipe {
    std::vector<TSignalTerm> terms;

    // 1 or 2; 0 when there are no terms.
    int Dimensions() const;
    bool operator==(const TSignalRecipe&) const = default;
};

// What a recipe may ask for: each term costs a pass over the signal (the
// gratings of a sum share one), so their number bounds the work.
constexpr int cMaxSignalTerms = 32;
constexpr int cMaxSignalRecipeLength = 4096;

// Whether a term of the recipe is the test photograph (the photo kind).
bool HasPhotoTerm(const TSignalRecipe& recipe);

// The value of the kind's parameter `name` in the term: as given, or its
// default for a signal of `size` samples per axis.
double ParameterValue(const TSignalTerm& term, const char* name, int size);

// The recipe in the text, or what is wrong with it. Spaces around names,
// numbers and signs are allowed. A text longer than cMaxSignalRecipeLength
// characters or of more than cMaxSignalTerms terms is refused, naming the limit.
TParsed<TSignalRecipe> ParseSignalRecipe(const QString& text);
// The text ParseSignalRecipe reads back to the same recipe: the given values only.
QString SignalRecipeText(const TSignalRecipe& recipe);

// The lengths the generator makes: any the engine accepts, up to this.
constexpr int cMaxSignalSize = 4096;

// Why the recipe cannot be made at `size` samples per axis (a length the
// engine does not accept, an impulse outside, a pulse wider than the
// signal), or empty when it can.
QString SignalSizeError(const TSignalRecipe& recipe, int size);

// The text of a size ("512"), or what is wrong with it.
TParsed<int> ParseSignalSize(const QString& text);

// The kinds, their parameters and the grammar, for --help.
QString SignalRecipeHelp();
