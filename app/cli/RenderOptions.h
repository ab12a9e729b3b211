// The options of --render and what they ask for once read: the run's
// settings, its filter, and what to write where.
#pragma once

#include <QByteArrayList>
#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QString>
#include <optional>
#include <vector>

#include "cli/RenderReadingOptions.h"
#include "cli/RenderSignalOptions.h"
#include "core/filters/FilterFiles.h"
#include "core/filters/NoiseFiles.h"
#include "core/run/RunSettings.h"
#include "core/signals/Spectrogram.h"
#include "core/text/ParsedValue.h"

struct TRenderOptions {
    TRenderOptions();
    void AddTo(QCommandLineParser& parser) const;

    QCommandLineOption render, size, reorder, invFFT, show, photo, log, saveData, annotate, out, colourMap, hidePhase,
        phaseThreshold, filter, edge, mask, scaleTo, findNoise, verbose, recipe, saveRecipe, batch, jobs, channels,
        channel, data, column, dataChannel, spectrogram, buildUp, lessons;
    TSignalOptions signal;
    TReadingOptions reading;
};

// The arguments as the program got them: bytes, so that a file name need
// not be UTF-8, with the argc and argv the parsers take.
class TArguments {
public:
    TArguments(int argc, char* argv[]);
    explicit TArguments(QByteArrayList arguments);
    TArguments(const TArguments& other) : TArguments(other.FBytes) {}
    TArguments& operator=(const TArguments&) = delete;

    int Count() const { return static_cast<int>(FBytes.size()); }
    char** Values() { return FPointers.data(); }
    const QByteArrayList& Bytes() const { return FBytes; }
    // As QCoreApplication::arguments() decodes them; --find-noise without a
    // value made --find-noise subtract.
    QStringList Decoded() const;
    // The bytes given for the option, as `--name VALUE` or `--name=VALUE`;
    // the last one counts, as with QCommandLineParser.
    QByteArray RawValue(const QByteArray& name) const;

private:
    QByteArrayList FBytes;
    std::vector<char*> FPointers;
};

// What the arguments ask for.
struct TRenderRequest {
    TRunSettings settings;
    TRenderFilter filter;
    std::optional<TNoiseRemoval> noiseRemoval;
    QString folder;  // --out; empty when only a recipe is written
    bool saveData = false;
    bool annotate = false;
    bool verbose = false;
    QString saveRecipe;  // --save-recipe's file, or empty
    std::optional<TSpectrogramChoice> spectrogram;  // a 1-D run's, to write
    int buildUp = 0;  // the coefficients kept for buildup.*; 0: none written; -1: all
};

// The arguments parsed into `parser` (with options.AddTo); the usage error
// when they cannot be (help and version are the caller's).
QString ParseRenderArguments(QCommandLineParser& parser, const TArguments& arguments);

// What the parsed options ask for, or the usage error's text.
TParsed<TRenderRequest> ReadRenderRequest(const QCommandLineParser& parser, const TRenderOptions& options,
                                          const TArguments& arguments);

// What a recipe's options ask for, checked as the command line checks
// them; no folder is set.
struct TRecipe;
struct TRecipeOption;
TParsed<TRenderRequest> RecipeRequest(const TRecipe& recipe);
// The options as arguments, a file's name in the bytes that open it.
QByteArrayList RecipeArgumentBytes(const std::vector<TRecipeOption>& options);

// The usage error for an option given that the settings' demo does not
// take ("--photo does not apply to the pulse demo"), or empty. The source
// is the demo as named (the photo demo before --photo makes it a picture).
QString OptionThatDoesNotApply(const QCommandLineParser& parser, const TRunSettings& settings,
                               const TRenderOptions& options);

// The files the run will read: the photograph or picture, a mask.
std::vector<QString> FilesTheRunReads(const TRunSettings& settings, const TRenderFilter& filter);
