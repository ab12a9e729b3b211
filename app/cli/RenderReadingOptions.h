// --render's options for how the spectrum is read: --db and --db-floor,
// --normalise, and --pixel-size or --rate.
#pragma once

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QList>

#include "core/run/RunSettings.h"

struct TReadingOptions {
    TReadingOptions();
    QList<QCommandLineOption> All() const { return {decibel, decibelFloor, normalise, pixelSize, rate}; }

    QCommandLineOption decibel;
    QCommandLineOption decibelFloor;
    QCommandLineOption normalise;
    QCommandLineOption pixelSize;
    QCommandLineOption rate;
};

// Reads the options into the settings; `log` is --log, which --db excludes.
// Returns the usage error, or empty.
QString ReadReadingOptions(const QCommandLineParser& parser, const TReadingOptions& options,
                           const QCommandLineOption& log, TRunSettings& settings);

// What --verbose says of the output's values, every digit of the range the
// bytes span: "output: modulus, dB from 12.25 to 132.25".
QString OutputScaleLine(const class TDemoCore& demo);
