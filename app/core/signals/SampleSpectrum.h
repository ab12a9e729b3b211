// The transform of real samples as the demo computes it (the toolkit's
// FFT1D / FFT2D, unscaled forward, 1/N per axis back), for what works on a
// signal's numbers outside a run: the phase swap, the lessons' pictures and
// their measurements.
#pragma once

#include "core/run/EngineNames.h"
#include "core/signals/Samples.h"

// The forward spectrum of one row of L samples (1-D) or N rows of N (2-D).
// Raises Exception for other shapes and lengths the engine does not take.
TComplex2DArray SpectrumOf(const TSamples& samples);

// The real parts of the spectrum transformed back, in its shape.
TSamples RealInverseOf(TComplex2DArray spectrum);
