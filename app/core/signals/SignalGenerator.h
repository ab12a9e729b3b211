// The signal generator: test signals made from their formulas, as real
// values in grey levels, 0..255 (what a picture's pixels are, and what the
// display and the filtered view show without stretching).
//
// A 2-D signal is N rows of N values: x is the column, y the row, both from
// 0; a 1-D signal is one row of N values, n from 0. Each kind's formula is
// in SignalKinds() (core/signals/SignalRecipe.h) and docs/signals.md; the sum of
// several terms is their mean.
#pragma once

#include <QString>

#include "core/signals/Samples.h"
#include "core/signals/SignalRecipe.h"

// The signal at `size` samples per axis. Raises Exception with
// SignalSizeError's message when it cannot be made at that size, and what
// LoadPicture raises when a photo term's file cannot be read. The photo
// kind reads photographFile; without it, the test photograph in the
// current folder.
TSamples GenerateSignal(const TSignalRecipe& recipe, int size);
TSamples GenerateSignal(const TSignalRecipe& recipe, int size, const QString& photographFile);
