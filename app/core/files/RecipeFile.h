// A recipe: every setting of a run in one JSON file, so that the window or
// the command line makes the same run again, on the same picture or on a
// folder of others, with the same bytes:
//
//   {
//     "format": "FFT_Demo_KEP recipe",
//     "version": 1,
//     "options": { "render": "photo", "photo": "cells.png", "reorder": true,
//                  "filter": "lowpass:30", "edge": "gauss" },
//     "input": { "file": "cells.png", "sha256": "9f86d0..." },
//     "program": { "name": "FFT_Demo_KEP", "version": "1.0.0" }
//   }
//
// "options" are the command line's options named without their dashes
// (cRecipeKeys): a flag is true or false, a number a JSON number, the rest
// texts; files are relative to the recipe's folder. "input" and "program"
// say how a result was made when the recipe is written beside it; reading
// does not need them. Nothing else is taken: an unknown key, a value of the
// wrong type or a newer format version is refused, naming the key.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

#include "core/filters/FilterFiles.h"
#include "core/filters/NoiseFiles.h"
#include "core/run/DemoErrors.h"
#include "core/run/RunSettings.h"

enum class TRecipeValue : std::uint8_t { Flag, Number, Text, File };

struct TRecipeKey {
    const char* name;  // the option's, without "--"
    TRecipeValue value;
};

// Every option a recipe may hold, in the order they are written.
inline constexpr TRecipeKey cRecipeKeys[] = {
    {"render", TRecipeValue::Text},             {"photo", TRecipeValue::File},
    {"scale-to", TRecipeValue::Number},         {"channels", TRecipeValue::Text},
    {"channel", TRecipeValue::Text},            {"data", TRecipeValue::File},
    {"column", TRecipeValue::Text},             {"data-channel", TRecipeValue::Number},
    {"signal", TRecipeValue::Text},             {"size", TRecipeValue::Text},
    {"window", TRecipeValue::Text},             {"pad", TRecipeValue::Text},
    {"reorder", TRecipeValue::Flag},            {"invfft", TRecipeValue::Flag},
    {"show", TRecipeValue::Text},               {"log", TRecipeValue::Flag},
    {"db", TRecipeValue::Flag},                 {"db-floor", TRecipeValue::Number},
    {"normalise", TRecipeValue::Text},          {"pixel-size", TRecipeValue::Text},
    {"rate", TRecipeValue::Number},             {"hide-phase", TRecipeValue::Flag},
    {"phase-threshold", TRecipeValue::Number},  {"colormap", TRecipeValue::Text},
    {"filter", TRecipeValue::Text},             {"edge", TRecipeValue::Text},
    {"mask", TRecipeValue::File},               {"find-noise", TRecipeValue::Text},
};

inline const QString cRecipeFormat = QStringLiteral("FFT_Demo_KEP recipe");
constexpr int cRecipeVersion = 1;
// A recipe is a few hundred bytes; a larger file is no recipe.
constexpr qint64 cMaxRecipeBytes = qint64{1} << 20;

// `--name` (a flag) or `--name value`. A file's value is its full path.
struct TRecipeOption {
    QString name;
    QString value;
    bool flag = false;

    bool operator==(const TRecipeOption&) const = default;
};

struct TRecipe {
    std::vector<TRecipeOption> options;
    // The picture the results were made from, with its SHA-256 in hex;
    // empty when the recipe is not written beside results or the run read
    // no picture.
    QString inputFile;
    QString inputSha256;
    QString programVersion;  // written: the program's; read: as found, or empty
};

// A recipe that cannot be taken. what(): "<file>: <why>", naming the key.
class ERecipeError : public Exception {
public:
    explicit ERecipeError(const QString& message) : Exception(message.toStdString()) {}
};

// The options that ask for the run of these settings, filtered by `filter`
// or cleared of found noise: only those the run takes (no --photo for the
// pulse), flags only when set.
std::vector<TRecipeOption> RecipeOptions(const TRunSettings& settings, const TRenderFilter& filter = {},
                                         std::optional<TNoiseRemoval> noiseRemoval = std::nullopt);

// The recipe as JSON, files relative to `folder` (where it is written), a
// key per line, in cRecipeKeys' order: the same recipe gives the same bytes.
QByteArray RecipeJson(const TRecipe& recipe, const QDir& folder);

// The recipe in the JSON text, files resolved against `folder`. Raises
// ERecipeError "<name>: <why>" for anything that is not a recipe this
// program reads.
TRecipe RecipeFromJson(const QByteArray& json, const QDir& folder, const QString& name);

// The recipe in the file; raises EFileError when it cannot be read and
// ERecipeError when it is no recipe.
TRecipe ReadRecipeFile(const QString& fileName);

// The key's entry in cRecipeKeys, or none.
std::optional<TRecipeKey> RecipeKeyNamed(const QString& name);

// The file's SHA-256 in lower-case hex; empty when it cannot be read.
QString FileSha256(const QString& fileName);
