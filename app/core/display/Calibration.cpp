/*
 * Converts between text such as a pixel size or sample rate and a step with its unit, and derives
 * the frequency scale from that step. A rate is not stored as such: it becomes a step of 1/rate in
 * "s", and that unit is what later makes CalibrationText print hertz and FrequencyUnit answer
 * "Hz".
 */
#include "core/display/Calibration.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <cmath>

#include "core/run/DemoErrors.h"

namespace {

QString Tr(const char* text)
{
    return QCoreApplication::translate("Calibration", text);
}

// Seconds per unit of period of a rate unit.
double RateFactor(const QString& unit)
{
    // Multiplying by this gives hertz: 44.1 kHz becomes 44100.
    if (unit == QLatin1String("kHz")) return 1e3;
    if (unit == QLatin1String("MHz")) return 1e6;
    return 1;
}

bool Known(const QString& unit, const auto& units)
{
    for (const char* known : units)
        if (unit == QString::fromUtf8(known)) return true;
    return false;
}

QString Listed(const auto& units)
{
    QStringList names;
    for (const char* known : units) names << QString::fromUtf8(known);
    return names.join(QStringLiteral(", "));
}

}  // namespace

TCalibration CalibrationFromText(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty() || trimmed.compare(QLatin1String("none"), Qt::CaseInsensitive) == 0) return {};
    static const QRegularExpression form(QStringLiteral("^([-+0-9.eE]+)\\s*(\\S*)$"));
    const QRegularExpressionMatch match = form.match(trimmed);
    bool isNumber = false;
    const double value = match.hasMatch() ? match.captured(1).toDouble(&isNumber) : 0;
    if (!isNumber)
        throw EConvertError(Tr("\"%1\" is not a pixel size or a sample rate: give a number and a unit, such as 0.5um, "
                               "2mm or 44100Hz")
                                .arg(text));
    if (!(value > 0) || !std::isfinite(value))
        throw EConvertError(Tr("\"%1\": a pixel size or a sample rate is above 0").arg(text));
    const QString unit = match.captured(2);
    if (Known(unit, cRateUnits)) return CalibrationFromRate(value * RateFactor(unit));
    // Units are matched with their case, and a number without a unit is refused here too, as the
    // empty unit is in neither list.
    if (!Known(unit, cCalibrationUnits))
        throw EConvertError(Tr("\"%1\": the unit is one of %2, or a rate in %3")
                                .arg(text, Listed(cCalibrationUnits), Listed(cRateUnits)));
    return {value, unit};
}

TCalibration CalibrationFromRate(double hertz)
{
    // NaN fails the comparison, so the negated test refuses it as well; an infinite rate would
    // give a step of 0.
    if (!(hertz > 0) || !std::isfinite(hertz))
        throw EConvertError(Tr("\"%1\" is not a sample rate: give a number of hertz above 0").arg(hertz));
    return {1 / hertz, QStringLiteral("s")};
}

QString CalibrationText(const TCalibration& calibration)
{
    if (!calibration.IsSet()) return QStringLiteral("none");
    // A step of 0.5 s is written as 2 Hz, which reads back as 0.5 s. Twelve digits hide the
    // rounding of the double reciprocal.
    if (calibration.unit == QLatin1String("s"))
        return QStringLiteral("%1 Hz").arg(QString::number(1 / calibration.step, 'g', 12));
    return QStringLiteral("%1 %2").arg(QString::number(calibration.step, 'g', 12), calibration.unit);
}

bool IsTimeCalibration(const TCalibration& calibration)
{
    return calibration.IsSet() && calibration.unit == QLatin1String("s");
}

QString FrequencyUnit(const TCalibration& calibration, int dimensions)
{
    if (IsTimeCalibration(calibration)) return QStringLiteral("Hz");
    if (calibration.IsSet()) return QStringLiteral("cycles per %1").arg(calibration.unit);
    return dimensions == 1 ? QStringLiteral("cycles per sample length") : QStringLiteral("cycles per image");
}

double CyclesPerUnitOfOne(const TCalibration& calibration, int n)
{
    if (!calibration.IsSet() || n < 1) return 1;
    // For 100 pixels of 0.5 um, one cycle per image is 1 / 50 = 0.02 cycles per um.
    return 1 / (n * calibration.step);
}
