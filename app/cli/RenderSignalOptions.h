// --render's options for generated signals, windows and padding: --signal,
// --window and --pad, and --size as a signal's length.
#pragma once

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QList>

#include "core/run/RunSettings.h"

struct TSignalOptions {
    TSignalOptions();
    QList<QCommandLineOption> All() const { return {signal, window, pad}; }

    QCommandLineOption signal;
    QCommandLineOption window;
    QCommandLineOption pad;
};

// Reads the options into the settings, whose source is set; `size` is the
// --size option, a generated signal's length (256 when not given). Returns
// the usage error, or empty.
QString ReadSignalOptions(const QCommandLineParser& parser, const TSignalOptions& options,
                          const QCommandLineOption& size, TRunSettings& settings);
