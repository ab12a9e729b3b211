// Windows that weight a signal before the forward transform, so that the
// jump between its last and first sample (the picture's edges) does not
// spread over the spectrum as leakage: the bright cross through a picture's
// spectrum, the skirts of a sine between two bins.
//
// Every window is periodic (DFT-even): for a length N, w[n], n = 0..N-1, is
// one period of a window of period N, symmetric about N/2 (w[n] = w[N - n])
// and largest there. That is the form made for DFT analysis: the periodic
// Hann window's own spectrum is three bins (N/2 at 0, -N/4 at +-1), so a
// sine on a bin leaks into its two neighbours and nowhere else.
//   Hann          w[n] = 0.5 - 0.5 cos(2 pi n / N)
//   Tukey(alpha)  with x = n / N: 0.5 - 0.5 cos(2 pi x / alpha) for x < alpha/2,
//                 1 up to 1 - alpha/2, then 0.5 - 0.5 cos(2 pi (1 - x) / alpha);
//                 alpha 0 weights nothing, alpha 1 is Hann
//   Gauss(sigma)  w[n] = exp(-((n - N/2) / (sigma N/2))^2 / 2): sigma in units
//                 of half the length, so 0.5 leaves exp(-2) = 0.14 at the edge
// A 2-D signal of W columns and H rows is weighted separably, by
// w_W(x) w_H(y); a 1-D signal by w_N(n).
#pragma once

#include <QString>
#include <cstdint>
#include <vector>

#include "core/text/ParsedValue.h"
#include "core/run/EngineNames.h"

enum class TWindowKind : std::uint8_t { None, Hann, Tukey, Gauss };

struct TWindowChoice {
    TWindowKind kind = TWindowKind::None;
    double parameter = 0;  // Tukey's alpha (0..1), Gauss's sigma (above 0); 0 otherwise

    bool operator==(const TWindowChoice&) const = default;
};

// "none", "hann", "tukey:ALPHA" (0 <= ALPHA <= 1) or "gauss:SIGMA" (SIGMA > 0).
TParsed<TWindowChoice> ParseWindowChoice(const QString& text);
// The text ParseWindowChoice reads back to the same window.
QString WindowChoiceText(const TWindowChoice& window);
// For people: "no window", "a Hann window", "a Tukey window (alpha 0.5)",
// "a Gaussian window (sigma 0.4)".
QString WindowDescription(const TWindowChoice& window);

// w[0..length-1] as above; all 1 for no window. length >= 1.
std::vector<double> WindowWeights(const TWindowChoice& window, int length);

// Weights the values in place: each row by the window of its length, and
// for 2-D (dimensions 2) each column too, by the window of the row count.
void ApplyWindow(const TWindowChoice& window, TComplex2DArray& values, int dimensions);
