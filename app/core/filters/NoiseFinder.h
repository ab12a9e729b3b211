// Periodic noise (scanner stripes, moiré, mains hum, a camera's fixed
// pattern) found in a spectrum, fitted as sinusoids and removed.
//
// Found: peaks of the power spectrum of the signal tapered by a Hann window
// (so that a peak between bins leaks no further than its main lobe, and the
// picture's borders make no cross), away from the centre, that stand above
// the spectrum's background there. The background of a bin is the larger of
// two medians of the log power: over the square rings 3 and 4 bins around
// it, and along the ray from the origin through it (3 to 6 bins nearer and
// farther). A picture's own structure is not a peak: its smooth fall-off is
// in the rings, and edges and streaks through the centre are lines through
// the origin, high along the ray. A peak is a local maximum (5 x 5) whose
// excess over its background is cNoiseMinExcessDb or more and stands out
// from the excesses of all the spectrum's local maxima by cNoiseMadFactor
// times their robust spread (1.4826 median absolute deviation), or by
// cNoiseSureExcessDb whatever the spread (a small spectrum's is loose). The
// centre, rho below NoiseCentreRadius, is the picture's own. The strongest
// peaks are taken first; a peak on the row or column of a stronger one
// (possibly its leakage) is looked at again once the stronger one is
// subtracted.
//
// Fitted: each pair of conjugate peaks is a sinusoid
// a + A cos(2 pi (kx x / W + ky y / H) + phi) whose frequency (to a
// fraction of a bin) maximises the residual's spectrum there, and whose
// amplitude and phase are the least-squares fit at that frequency; the
// pairs are refitted in turn, each against what the others leave, until
// the residual stops falling.
//
// Removed: by subtracting the fitted sinusoids (which takes an off-grid
// grating's leakage with it), or by notches sized to each peak.
#pragma once

#include <span>
#include <vector>

#include "core/filters/FilterMask.h"
#include "core/filters/FilteredRun.h"

struct TNoisePair {
    // Cycles per image (1-D: per signal, ky 0), signed, with fractions: the
    // member of the pair with kx > 0, or kx = 0 and ky > 0.
    double kx = 0;
    double ky = 0;
    double amplitude = 0;  // A, in the input's units (grey levels)
    double phase = 0;      // phi, rad
    double excessDb = 0;   // the peak's power over its background
    double notchRadius = 0;  // bins: where the peak meets its background
};

constexpr double cNoiseMinExcessDb = 15;
constexpr double cNoiseSureExcessDb = 30;
// A fitted sinusoid smaller than half a grey level is not noise one sees:
// rather what rounding to whole grey levels left of a strong one.
constexpr double cNoiseMinAmplitude = 0.5;
constexpr double cNoiseMadFactor = 6;
// At most this many pairs are fitted: more is not periodic noise.
constexpr int cNoiseMaxPairs = 16;

// The radius about frequency 0 that is the picture's own: 3 bins, or a
// 64th of the longer side.
double NoiseCentreRadius(int width, int height);

// The period in pixels (samples) and the direction of the wave vector, in
// degrees from the x axis towards y (down the rows): -90 < angle <= 90.
double PeriodPixels(const TNoisePair& pair, int width, int height);
double AngleDegrees(const TNoisePair& pair, int width, int height);

// The pairs found in the source (its bytes and their spectrum), strongest
// first. None when the spectrum has no such peak.
std::vector<TNoisePair> FindPeriodicNoise(const TFilterSource& source);

// The pairs at their frequencies, their amplitudes and phases fitted again
// to another picture of the same size (a colour channel of the picture
// they were found in), each against what the others leave.
std::vector<TNoisePair> RefitNoise(const TFilterSource& source, std::span<const TNoisePair> pairs);

// The sum of the pairs' sinusoids (without their constant), width x height
// values, row-major.
std::vector<double> NoiseSinusoids(std::span<const TNoisePair> pairs, int width, int height);

// The source less the pairs' sinusoids, as a filter's result: its values,
// the filtered picture and the difference (ShowFiltered).
void SubtractNoise(const TFilterSource& source, std::span<const TNoisePair> pairs, TFilterResult& result);

// A mask of ones with a notch (a spot pair) of each pair's notchRadius at
// its frequency.
TFilterMask NoiseNotchMask(const TFilterSource& source, std::span<const TNoisePair> pairs);
// What those notches take out of the picture: the real inverse transform of
// the spectrum where they are, so that a filter's result less it is the
// result notched too (exactly so where the filter's own mask keeps the
// notches' bins). Needs the source's spectrum.
std::vector<double> NotchedAway(const TFilterSource& source, std::span<const TNoisePair> pairs);
