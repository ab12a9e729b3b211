/*
 * Reads the options that say how a spectrum is displayed and measured into the run settings, and
 * words the output range for --verbose. The constructor declares the options, and
 * ReadReadingOptions takes their parsed values in turn, stopping at the first usage error. An
 * empty string means success. Settings stored before an error stay changed, so after an error they
 * are not fit for a run. OutputScaleLine reads the demo's last run, so the run has to come first.
 */
#include "cli/RenderReadingOptions.h"

#include <QStringList>

#include "core/display/Calibration.h"
#include "core/display/Normalisation.h"
#include "core/display/ValueScale.h"
#include "core/run/DemoCore.h"
#include "core/run/DemoErrors.h"

namespace {

QString NormalisationNames()
{
    QStringList names;
    for (const TNormalisationName& entry : cNormalisationNames) names << QString::fromLatin1(entry.name);
    return names.join(QStringLiteral(", "));
}

// The units are decoded as UTF-8, so one written with a character outside ASCII shows correctly in
// the help.
QString UnitNames()
{
    QStringList names;
    for (const char* unit : cCalibrationUnits) names << QString::fromUtf8(unit);
    return names.join(QStringLiteral(", "));
}

}  // namespace

// The floor's default comes from one constant for both the help text and the parser, so the two
// agree. --pixel-size and --rate have no default: absent, they leave the calibration alone.
TReadingOptions::TReadingOptions()
    : decibel(QStringLiteral("db"),
              QStringLiteral("Show the modulus in dB, 20 log10 |X| of the normalised value, from --db-floor below the "
                             "largest.")),
      decibelFloor(QStringLiteral("db-floor"),
                   QStringLiteral("With --db: how many dB below the largest the display reaches (default %1).")
                       .arg(cDefaultDecibelFloor),
                   QStringLiteral("DB"), QString::number(cDefaultDecibelFloor)),
      normalise(QStringLiteral("normalise"),
                QStringLiteral("How the spectrum is read (colour bar, annotated.png, --verbose): %1 (none, the "
                               "default, is the unscaled sums; 1/n divides by N per axis, unitary by sqrt N; a "
                               "cosine of amplitude A reads A in amplitude). spectrum.npy stays unscaled.")
                    .arg(NormalisationNames()),
                QStringLiteral("HOW"), QStringLiteral("none")),
      pixelSize(QStringLiteral("pixel-size"),
                QStringLiteral("What a pixel (or sample) measures, such as 0.5um or 2mm (units: %1): the axes in "
                               "that unit and cycles per unit.")
                    .arg(UnitNames()),
                QStringLiteral("SIZE")),
      rate(QStringLiteral("rate"),
           QStringLiteral("A 1-D signal's sample rate in Hz: the axes in seconds and hertz."), QStringLiteral("HZ"))
{
}

QString ReadReadingOptions(const QCommandLineParser& parser, const TReadingOptions& options,
                           const QCommandLineOption& log, TRunSettings& settings)
{
    if (parser.isSet(options.decibel) && parser.isSet(log))
        return QStringLiteral("--db and --log exclude each other: one display mapping at a time");
    // Without --db the mapping stays as the caller set it.
    if (parser.isSet(options.decibel)) settings.mapping = TDisplayMapping::Decibel;
    if (parser.isSet(options.decibelFloor)) {
        // isSet ignores default values, so the floor's own default does not trigger this error.
        if (!parser.isSet(options.decibel)) return QStringLiteral("--db-floor needs --db");
        bool isNumber = false;
        settings.decibelFloor = parser.value(options.decibelFloor).toDouble(&isNumber);
        if (!isNumber || !(settings.decibelFloor > 0 && settings.decibelFloor <= 1000))
            return QStringLiteral("--db-floor needs a number of dB above 0 and at most 1000, not \"%1\"")
                .arg(parser.value(options.decibelFloor));
    }
    // Without --normalise the value is the default "none", which takes the same lookup.
    const std::optional<TNormalisation> normalisation = NormalisationNamed(parser.value(options.normalise));
    if (!normalisation)
        return QStringLiteral("unknown normalisation \"%1\": one of %2")
            .arg(parser.value(options.normalise), NormalisationNames());
    settings.normalisation = *normalisation;
    if (parser.isSet(options.pixelSize) && parser.isSet(options.rate))
        return QStringLiteral("--pixel-size and --rate exclude each other: one calibration at a time");
    // A calibration the converters reject with EConvertError becomes a usage error; other
    // exceptions pass to the caller.
    try {
        if (parser.isSet(options.pixelSize)) settings.calibration = CalibrationFromText(parser.value(options.pixelSize));
        if (parser.isSet(options.rate)) {
            bool isNumber = false;
            const double hertz = parser.value(options.rate).toDouble(&isNumber);
            // Only the syntax is checked here; zero or a negative rate goes on to
            // CalibrationFromRate.
            if (!isNumber) return QStringLiteral("--rate needs a number of hertz, not \"%1\"").arg(parser.value(options.rate));
            settings.calibration = CalibrationFromRate(hertz);
        }
    } catch (const EConvertError& error) {
        return QString::fromStdString(error.what());
    }
    return {};
}

QString OutputScaleLine(const TDemoCore& demo)
{
    // 17 significant digits are enough to read the same double back: 0.1 prints as
    // 0.10000000000000001.
    const TValueScale scale = OutputScale(demo.LastRun());
    return QStringLiteral("output: %1 from %2 to %3")
        .arg(scale.quantity, QString::number(scale.min, 'g', 17), QString::number(scale.max, 'g', 17));
}
