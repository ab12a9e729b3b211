// What the phase of a spectrum carries: a picture made of the magnitudes of
// one picture's spectrum and the phases of another's. It looks like the one
// that gave the phases, which is where a picture's edges and places are.
#pragma once

#include "core/signals/Samples.h"

// The share of the values at each end that the stretch clips.
constexpr double cPhaseSwapTail = 0.005;

// The real part of the inverse transform of |F(a)| e^(i arg F(b)),
// stretched so that all but the darkest and brightest 0.5 % span the grey
// levels 0..255 (those are clamped), and rounded; all 128 if it is flat. a and b are
// N x N, the same N, which the engine accepts. Where F(b) is 0 its phase is
// taken as 0. Raises Exception when the sizes differ or are not square.
TSamples PhaseSwapped(const TSamples& magnitudeOf, const TSamples& phaseOf);
