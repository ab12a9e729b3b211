// The pictures the lessons make from generated signals, and the measures
// their claims take of spectra.
#pragma once

#include <QString>

#include "core/run/EngineNames.h"
#include "core/signals/Samples.h"

// The signal of the text at `size` samples per axis (the photo term from `photograph`).
TSamples Generated(const QString& signal, int size, const QString& photograph = {});

// Vertical stripes of kx cycles times horizontal ones of ky, each
// 127.5 (1 + cos(2 pi k t / N)), scaled back to 0..255.
TSamples StripesProduct(int size, int kx, int ky);

// The kernel of a Gaussian blur of `sigma` pixels, cut off `radius` pixels
// from its middle and summing to 1, as an N x N picture whose middle is at
// (0, 0), wrapped round: the picture a blur's spectrum is the spectrum of.
TSamples BlurKernel(int size, double sigma, int radius);
// The picture blurred by that kernel, each pixel the weighted sum of its
// neighbours (wrapped round at the edges), computed pixel by pixel.
TSamples Blurred(const TSamples& picture, double sigma, int radius);

// The picture through a filter preset (core/filters/FilterPresets.h forms),
// by its spectrum: the real part of what comes back.
TSamples Filtered(const TSamples& picture, const QString& filter, const QString& edge);

// The largest of |a - b| over all values.
double LargestDifference(const TComplex2DArray& a, const TComplex2DArray& b);
// A number of two significant digits, for the claims' texts.
QString Rounded(double value);
