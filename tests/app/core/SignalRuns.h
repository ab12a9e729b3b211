// A generated signal run as the window runs it, for tests of what a run
// computes: the recipe parsed (a wrong one fails the test), the source, the
// length, the rest of the settings as given.
#pragma once

#include <gtest/gtest.h>

#include "core/run/SignalRun.h"

inline TRunRecord SignalRunRecord(const QString& recipe, int size, TRunSettings settings = {})
{
    settings.source = TSignalSource::Signal;
    const TParsed<TSignalRecipe> parsed = ParseSignalRecipe(recipe);
    EXPECT_TRUE(parsed.value) << parsed.error.toStdString();
    settings.signal = parsed.value.value_or(TSignalRecipe());
    settings.signalSize = size;
    return RunSignal(settings).record;
}
