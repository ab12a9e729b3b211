// The lessons' measurements: each takes the samples a lesson shows and
// measures what the lesson claims of their spectra, in words with numbers.
#pragma once

#include "core/lessons/Lessons.h"

// Moved by (dx, dy) pixels: the modulus stays, each value turns by -2 pi (kx dx + ky dy) / N.
TLessonClaim ShiftClaim(const TSamples& first, const TSamples& moved, int dx, int dy);
// Twice the size: the first dark gap along the horizontal axis half as far out.
TLessonClaim ScalingClaim(const TSamples& first, const TSamples& twiceAsLarge);
// Turned by `degrees` clockwise: the spectrum's brightest direction too.
TLessonClaim RotationClaim(const TSamples& first, const TSamples& turned, double degrees);
// A product of vertical stripes of kx cycles and horizontal ones of ky: the
// product of their 1-D spectra; and the 2-D transform is rows, then columns.
TLessonClaim SeparabilityClaim(const TSamples& product, int kx, int ky);
// Blurred by a Gaussian kernel: the spectrum times the kernel's.
TLessonClaim ConvolutionClaim(const TSamples& picture, const TSamples& blurred, double sigma, int radius);
// A sine of f cycles and one of N - f: the same spectrum's modulus.
TLessonClaim AliasingClaim(const TSamples& slow, const TSamples& fast);
// A sine between bins, and it through a Hann window: far less leakage.
TLessonClaim LeakageClaim(const TSamples& sine);
// A square through a hard low-pass overshoots; through a Gaussian edge of the same radius it does not.
TLessonClaim RingingClaim(const TSamples& square, const QString& filter);
// A real signal's spectrum: X(-k) is the conjugate of X(k).
TLessonClaim SymmetryClaim(const TSamples& signal);
// Sum of squares of the samples = sum of |X|^2 over N^d.
TLessonClaim ParsevalClaim(const TSamples& picture);
// Two Gaussian blobs: width in the picture times width in the spectrum is N / (4 pi) for both.
TLessonClaim UncertaintyClaim(const TSamples& narrow, const TSamples& wide);
// The magnitudes of one picture with the phases of the other looks like the other.
TLessonClaim PhaseClaim(const TSamples& swapped, const TSamples& magnitudesOf, const TSamples& phasesOf);
