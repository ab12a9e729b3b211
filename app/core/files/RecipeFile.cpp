/*
 * Turns a run's settings into a list of command line options, writes that list as JSON, and reads
 * the JSON back into the same kind of list. Going out, RecipeOptions collects names and values
 * with full file paths, and RecipeJson puts them in cRecipeKeys' order and makes the paths
 * relative to the recipe's folder. Coming in, RecipeFromJson checks format and version, then the
 * keys, then each value's type, and makes the paths full again. Reading stops at the first thing
 * it cannot take, because Refuse throws. No state is kept between calls; cRecipeKeys is the table
 * both directions share, so an option missing from it is neither written nor read.
 */
#include "core/files/RecipeFile.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QLocale>
#include <cmath>

#include "core/display/Calibration.h"
#include "core/display/Normalisation.h"
#include "core/files/InputFile.h"
#include "core/run/RunNames.h"
#include "core/signals/Padding.h"
#include "core/signals/Windowing.h"

namespace {

QString NumberText(double value)
{
    // The shortest digits that read back as the same double: 0.1 gives "0.1", not
    // "0.10000000000000001". A value can so pass through text and JSON and come back unchanged.
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

// A JSON value on its own, as it stands in a document.
QByteArray JsonText(const QJsonValue& value)
{
    // QJsonDocument takes an object or an array at its top, not a bare value, so the value goes
    // into an array of one and the brackets are cut off again: 0.5 becomes "[0.5]", then "0.5".
    // Texts get Qt's quoting and escaping this way.
    QByteArray text = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    return text.mid(1, text.size() - 2);
}

QByteArray JsonString(const QString& text)
{
    return JsonText(QJsonValue(text));
}

// `"key": value` lines of an object, indented, comma-separated.
QByteArray JsonObjectText(const std::vector<std::pair<QString, QByteArray>>& members, int indent)
{
    const QByteArray inner(indent + 2, ' ');
    QByteArray text = "{\n";
    for (std::size_t i = 0; i < members.size(); ++i)
        text += inner + JsonString(members[i].first) + ": " + members[i].second + (i + 1 < members.size() ? ",\n" : "\n");
    return text + QByteArray(indent, ' ') + "}";
}

QString FileNamed(const QDir& folder, const QString& value)
{
    // An absolute `value` stays as it is, a relative one is joined to the folder: "../c.png" in
    // /a/b gives /a/b/../c.png, cleaned to /a/c.png. The file need not exist.
    return QDir::cleanPath(folder.absoluteFilePath(value));
}

// Never returns, so callers may use a value right after its check without a branch for the failed
// case.
[[noreturn]] void Refuse(const QString& name, const QString& why)
{
    throw ERecipeError(QStringLiteral("%1: %2").arg(name, why));
}

// Refuses a key of `object` not among `known`, naming it as `prefix`key.
void RefuseUnknownKeys(const QJsonObject& object, const QStringList& known, const QString& prefix, const QString& name)
{
    for (auto member = object.begin(); member != object.end(); ++member)
        if (!known.contains(member.key()))
            Refuse(name, QStringLiteral("unknown key \"%1%2\"").arg(prefix, member.key()));
}

// A missing key and an empty text both give an empty text; a null is refused like any other value
// that is not a text. `key` finds the member, while `path` is its full name for the message.
QString TextMember(const QJsonObject& object, const QString& key, const QString& path, const QString& name)
{
    const QJsonValue value = object.value(key);
    if (value.isUndefined()) return {};
    if (!value.isString()) Refuse(name, QStringLiteral("\"%1\" must be a text").arg(path));
    return value.toString();
}

// Checks one value against its key's type and turns it into the text the command line would carry.
// The value must be present: an undefined one would be refused as having the wrong type.
TRecipeOption OptionOf(const TRecipeKey& key, const QJsonValue& value, const QDir& folder, const QString& name)
{
    const QString path = QStringLiteral("options.") + QString::fromLatin1(key.name);
    TRecipeOption option{QString::fromLatin1(key.name), {}, false};
    switch (key.value) {
    case TRecipeValue::Flag:
        if (!value.isBool()) Refuse(name, QStringLiteral("\"%1\" must be true or false").arg(path));
        // Set for false as well; RecipeFromJson looks at the value itself and drops the option
        // then.
        option.flag = true;
        break;
    case TRecipeValue::Number:
        if (!value.isDouble()) Refuse(name, QStringLiteral("\"%1\" must be a number").arg(path));
        option.value = NumberText(value.toDouble());
        break;
    case TRecipeValue::Text:
        if (!value.isString()) Refuse(name, QStringLiteral("\"%1\" must be a text").arg(path));
        option.value = value.toString();
        break;
    case TRecipeValue::File:
        // An empty name would resolve to the recipe's folder itself.
        if (!value.isString() || value.toString().isEmpty())
            Refuse(name, QStringLiteral("\"%1\" must be a file name").arg(path));
        option.value = FileNamed(folder, value.toString());
        break;
    }
    return option;
}

}  // namespace

// Compares whole names, case included: "Photo" finds nothing.
std::optional<TRecipeKey> RecipeKeyNamed(const QString& name)
{
    for (const TRecipeKey& key : cRecipeKeys)
        if (name == QLatin1String(key.name)) return key;
    return std::nullopt;
}

// Options that depend on another setting are added under the same condition as that setting, so
// the list holds no --db-floor without --db and no --phase-threshold without --hide-phase. The
// order here does not matter to the file, as RecipeJson sorts by cRecipeKeys.
std::vector<TRecipeOption> RecipeOptions(const TRunSettings& settings, const TRenderFilter& filter,
                                         std::optional<TNoiseRemoval> noiseRemoval)
{
    std::vector<TRecipeOption> options;
    const auto add = [&](const char* name, const QString& value) {
        options.push_back({QString::fromLatin1(name), value, false});
    };
    const auto flag = [&](const char* name, bool set) {
        if (set) options.push_back({QString::fromLatin1(name), {}, true});
    };
    add("render", DemoName(settings.source));
    const bool builtIn = settings.source == TSignalSource::Pulse || settings.source == TSignalSource::Square;
    // A signal names a photo only when it has a photo term and its file is not
    // cTestPhotographFile. Paths are made full here, against the current folder, since RecipeJson
    // later expresses them from the recipe's folder.
    if (settings.source == TSignalSource::Picture ||
        (settings.source == TSignalSource::Signal && HasPhotoTerm(settings.signal) &&
         settings.file != cTestPhotographFile))
        add("photo", QFileInfo(settings.file).absoluteFilePath());
    if (settings.source == TSignalSource::Picture && settings.scaleTo > 0) add("scale-to", NumberText(settings.scaleTo));
    if (settings.channels != TChannels::Grey) add("channels", ChannelsName(settings.channels));
    if (settings.channel != TChannel::Luminance) add("channel", ChannelName(settings.channel));
    if (settings.source == TSignalSource::Data) {
        add("data", QFileInfo(settings.file).absoluteFilePath());
        if (!settings.data.column.isEmpty()) add("column", settings.data.column);
        if (settings.data.channel > 0) add("data-channel", NumberText(settings.data.channel));
    }
    if (settings.source == TSignalSource::Signal) add("signal", SignalRecipeText(settings.signal));
    // The two "size" lines exclude each other: built-in demos pass on their size text, a generated
    // signal its number, and pictures and data files add none.
    if (builtIn) add("size", settings.sizeText);
    if (settings.source == TSignalSource::Signal) add("size", QString::number(settings.signalSize));
    if (settings.window.kind != TWindowKind::None) add("window", WindowChoiceText(settings.window));
    if (!builtIn && settings.padding.mode != TPadMode::None) add("pad", PadChoiceText(settings.padding));
    flag("reorder", settings.reorder);
    flag("invfft", settings.invFFT);
    add("show", OutputKindName(settings.kind));
    // Both flags come from the one mapping, so at most one of them is set.
    flag("log", settings.mapping == TDisplayMapping::Log);
    flag("db", settings.mapping == TDisplayMapping::Decibel);
    if (settings.mapping == TDisplayMapping::Decibel) add("db-floor", NumberText(settings.decibelFloor));
    add("normalise", NormalisationName(settings.normalisation));
    // The step itself, a time too: a rate would come back through 1 / (1 / rate).
    if (settings.calibration.IsSet())
        add("pixel-size", QStringLiteral("%1 %2").arg(NumberText(settings.calibration.step), settings.calibration.unit));
    flag("hide-phase", settings.hideSmallPhase);
    if (settings.hideSmallPhase) add("phase-threshold", NumberText(settings.smallPhaseThreshold));
    add("colormap", ColourMapName(settings.colourMap));
    if (filter.preset) {
        add("filter", FilterText(*filter.preset));
        add("edge", EdgeText(*filter.preset));
    }
    if (!filter.maskFile.isEmpty()) add("mask", QFileInfo(filter.maskFile).absoluteFilePath());
    if (noiseRemoval) add("find-noise", NoiseRemovalName(*noiseRemoval));
    return options;
}

QByteArray RecipeJson(const TRecipe& recipe, const QDir& folder)
{
    std::vector<std::pair<QString, QByteArray>> options;
    // The table is the outer loop, which gives the file its order whatever the order of
    // recipe.options. An option whose name is not in the table is left out.
    for (const TRecipeKey& key : cRecipeKeys)
        for (const TRecipeOption& option : recipe.options) {
            if (option.name != QLatin1String(key.name)) continue;
            QByteArray value;
            switch (key.value) {
            case TRecipeValue::Flag:
                // Flags reach the list only when set, so false is never written.
                value = "true";
                break;
            case TRecipeValue::Number:
                value = JsonText(QJsonValue(option.value.toDouble()));
                break;
            case TRecipeValue::Text:
                value = JsonString(option.value);
                break;
            case TRecipeValue::File:
                // The reverse of FileNamed: /a/c.png seen from /a/b is written as "../c.png", so a
                // recipe moved together with its files still finds them.
                value = JsonString(folder.relativeFilePath(option.value));
                break;
            }
            options.emplace_back(option.name, value);
        }
    std::vector<std::pair<QString, QByteArray>> members{
        {QStringLiteral("format"), JsonString(cRecipeFormat)},
        {QStringLiteral("version"), QByteArray::number(cRecipeVersion)},
        {QStringLiteral("options"), JsonObjectText(options, 2)}};
    if (!recipe.inputFile.isEmpty())
        members.emplace_back(QStringLiteral("input"),
                             JsonObjectText({{QStringLiteral("file"), JsonString(folder.relativeFilePath(recipe.inputFile))},
                                             {QStringLiteral("sha256"), JsonString(recipe.inputSha256)}},
                                            2));
    if (!recipe.programVersion.isEmpty())
        members.emplace_back(QStringLiteral("program"),
                             JsonObjectText({{QStringLiteral("name"), JsonString(QStringLiteral("FFT_Demo_KEP"))},
                                             {QStringLiteral("version"), JsonString(recipe.programVersion)}},
                                            2));
    return JsonObjectText(members, 0) + "\n";
}

TRecipe RecipeFromJson(const QByteArray& json, const QDir& folder, const QString& name)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError)
        Refuse(name, QStringLiteral("not a recipe: %1 at byte %2").arg(error.errorString()).arg(error.offset));
    if (!document.isObject()) Refuse(name, QStringLiteral("not a recipe: the file holds no JSON object"));
    const QJsonObject top = document.object();
    // toString() gives an empty text for a missing key or another type, so those are refused here
    // too.
    if (top.value(QStringLiteral("format")).toString() != cRecipeFormat)
        Refuse(name, QStringLiteral("not a recipe of this program: \"format\" is not \"%1\"").arg(cRecipeFormat));
    const QJsonValue version = top.value(QStringLiteral("version"));
    const double number = version.toDouble(-1);
    // 1.5 fails because floor gives 1, and 0 fails the lower bound; a text such as "1" fails
    // isDouble.
    if (!version.isDouble() || number != std::floor(number) || number < 1)
        Refuse(name, QStringLiteral("\"version\" must be a whole number from 1"));
    // Tested before the unknown keys, so that a recipe of a later format is reported as such and
    // not by the first key it adds.
    if (number > cRecipeVersion)
        Refuse(name, QStringLiteral("made by a newer version of the program (\"version\" %1; this one reads %2)")
                         .arg(NumberText(number))
                         .arg(cRecipeVersion));
    RefuseUnknownKeys(top,
                      {QStringLiteral("format"), QStringLiteral("version"), QStringLiteral("options"),
                       QStringLiteral("input"), QStringLiteral("program")},
                      {}, name);
    const QJsonValue options = top.value(QStringLiteral("options"));
    if (!options.isObject()) Refuse(name, QStringLiteral("\"options\" must be an object"));
    TRecipe recipe;
    const QJsonObject optionObject = options.toObject();
    // A pass of its own, because the loop below walks cRecipeKeys and would pass over a key it
    // does not know.
    for (auto member = optionObject.begin(); member != optionObject.end(); ++member)
        if (!RecipeKeyNamed(member.key()))
            Refuse(name, QStringLiteral("unknown key \"options.%1\"").arg(member.key()));
    for (const TRecipeKey& key : cRecipeKeys) {
        const QJsonValue value = optionObject.value(QLatin1String(key.name));
        if (value.isUndefined()) continue;
        TRecipeOption option = OptionOf(key, value, folder, name);
        // A flag that is false is a flag not given.
        if (option.flag && !value.toBool()) continue;
        recipe.options.push_back(option);
    }
    // toObject() below turns any other type into an empty object, which would let "input": 5
    // through unnoticed. A missing part is fine and leaves its fields empty.
    for (const char* part : {"input", "program"}) {
        const QJsonValue value = top.value(QLatin1String(part));
        if (value.isUndefined()) continue;
        if (!value.isObject()) Refuse(name, QStringLiteral("\"%1\" must be an object").arg(QLatin1String(part)));
    }
    const QJsonObject input = top.value(QStringLiteral("input")).toObject();
    RefuseUnknownKeys(input, {QStringLiteral("file"), QStringLiteral("sha256")}, QStringLiteral("input."), name);
    // An empty name is skipped, as FileNamed would make the folder's own path of it.
    if (const QString file = TextMember(input, QStringLiteral("file"), QStringLiteral("input.file"), name); !file.isEmpty())
        recipe.inputFile = FileNamed(folder, file);
    recipe.inputSha256 = TextMember(input, QStringLiteral("sha256"), QStringLiteral("input.sha256"), name);
    const QJsonObject program = top.value(QStringLiteral("program")).toObject();
    RefuseUnknownKeys(program, {QStringLiteral("name"), QStringLiteral("version")}, QStringLiteral("program."), name);
    // Called for its type check alone; the name is not kept.
    TextMember(program, QStringLiteral("name"), QStringLiteral("program.name"), name);
    recipe.programVersion = TextMember(program, QStringLiteral("version"), QStringLiteral("program.version"), name);
    return recipe;
}

TRecipe ReadRecipeFile(const QString& fileName)
{
    TInputRefusal refusal;
    const std::optional<TInputFile> file = ReadInputFile(fileName, cMaxRecipeBytes, refusal);
    if (!file)
        Refuse(fileName, refusal.kind == TInputRefusal::TKind::TooLong
                             ? QStringLiteral("not a recipe: larger than %1 bytes").arg(cMaxRecipeBytes)
                             : refusal.reason);
    // Relative names are resolved from where the recipe lies, not from the current folder.
    return RecipeFromJson(file->bytes, QFileInfo(fileName).absoluteDir(), fileName);
}

QString FileSha256(const QString& fileName)
{
    QFile file(fileName);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // addData reads the open file to its end and returns false when reading fails, so a partial
    // hash is never returned. An empty file still has a hash of 64 digits; an empty result means
    // failure.
    if (!file.open(QIODevice::ReadOnly) || !hash.addData(&file)) return {};
    return QString::fromLatin1(hash.result().toHex());
}
