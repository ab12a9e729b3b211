// What the phase of a spectrum carries: a picture made of the magnitudes of
// one picture's spectrum and the phases of another's. It looks like the one
// that gave the phases, which is where a picture's edges and places are.
#pragma once

#include "core/Samples.h"

// The real part of the inverse transform of |F(a)| e^(i arg F(b)), rounded
// and clamped to the grey levels 0..255 as a picture is shown. a and b are
// N x N, the same N, which the engine accepts. Where F(b) is 0 its phase is
// taken as 0. Raises Exception when the sizes differ or are not square.
TSamples PhaseSwapped(const TSamples& magnitudeOf, const TSamples& phaseOf);
