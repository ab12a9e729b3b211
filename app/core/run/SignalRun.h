// The demo on a generated signal: make it (core/signals/SignalGenerator.h), run the
// spectrum stages (window and padding included), show it as a picture run.
#pragma once

#include <QString>

#include "core/run/PictureRun.h"
#include "core/run/RunSettings.h"

// Runs the demo on settings.signal at settings.signalSize. Uses nothing but
// its argument, so it may run on any thread. Raises Exception when the
// signal cannot be made at that size (SignalSizeError), and what the stages raise.
TPictureRun RunSignal(const TRunSettings& settings);

// "grating:kx=3,ky=5: 256 x 256 transformed" or "sine:f=5: 256 samples
// transformed", with the window and padding as PictureRunSummary says them,
// and the flat output's note.
QString SignalRunSummary(const TRunSettings& settings, const TPictureRun& run);

// The demo mode label's caption of a run on the signal.
QString SignalCaption(const TSignalRecipe& signal);
