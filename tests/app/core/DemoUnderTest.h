// The demo core with the settings of its next run kept beside it, as the
// window keeps its controls: a test changes a setting, then runs a demo.
#pragma once

#include "core/run/DemoCore.h"

struct TDemoUnderTest : TDemoCore {
    TRunSettings Options;
    // The test photograph's file, and a picture of the user's that the
    // photograph demo runs on instead when set.
    QString PhotographFile = cTestPhotographFile;
    QString OpenedPicture;

    void RunPulseDemo() { TDemoCore::RunPulseDemo(With(TSignalSource::Pulse, {})); }
    void RunSquareDemo() { TDemoCore::RunSquareDemo(With(TSignalSource::Square, {})); }
    void RunPhotographDemo()
    {
        TDemoCore::RunPhotographDemo(OpenedPicture.isEmpty() ? With(TSignalSource::TestPhotograph, PhotographFile)
                                                              : With(TSignalSource::Picture, OpenedPicture));
    }

    TRunSettings With(TSignalSource source, const QString& file) const
    {
        TRunSettings settings = Options;
        settings.source = source;
        settings.file = file;
        return settings;
    }
};

// The settings as the window's controls would give them; the run adds its source.
inline TRunSettings ControlSettings(const QString& sizeText, bool reorder, bool invFFT, TOutputKind kind,
                                    bool logScale = false)
{
    TRunSettings settings;
    settings.sizeText = sizeText;
    settings.reorder = reorder;
    settings.invFFT = invFFT;
    settings.kind = kind;
    settings.mapping = logScale ? TDisplayMapping::Log : TDisplayMapping::Linear;
    return settings;
}

// A run on a picture of the user's.
inline TRunSettings PictureSettings(const QString& file, TRunSettings settings = {})
{
    settings.source = TSignalSource::Picture;
    settings.file = file;
    return settings;
}
