#include "core/display/Readout.h"

#include <QLocale>
#include <algorithm>
#include <cmath>
#include <optional>

#include "core/filters/FilterMask.h"
#include "core/display/Calibration.h"
#include "core/display/DisplayMapping.h"
#include "core/display/Normalisation.h"
#include "core/display/PeakReading.h"
#include "core/display/ValueScale.h"
#include "core/display/NearestScale.h"

namespace {

constexpr int cDigits = 5;
// Values this far below the largest are what rounding leaves of a zero.
constexpr double cNegligible = 1e-12;

bool IsNegligible(double value, double largest)
{
    return value == 0 || std::abs(value) < cNegligible * largest;
}

QString Exact(double value)
{
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

// Where pixel (x, y) lands in the record: row and column of its values.
std::optional<QPoint> SourceOf(const TRunRecord& record, const QImage& shown, int x, int y)
{
    if (record.dimensions == 2) {
        const int n = static_cast<int>(record.result.size());
        return QPoint(NearestSource(x, shown.width(), n), NearestSource(y, shown.height(), n));
    }
    // A signal is plotted one sample per column.
    if (record.dimensions == 1 && x < static_cast<int>(record.result[0].size())) return QPoint(x, 0);
    return std::nullopt;
}

QString Place(const char* image, const TRunRecord& record, QPoint at)
{
    if (record.dimensions == 2) return QStringLiteral("%1 row %2, column %3").arg(image).arg(at.y()).arg(at.x());
    // A signal's plot: the sample (or the spectrum's bin) under the mouse, whatever its height.
    const bool bin = QLatin1String(image) == QLatin1String("Output") && !record.inverse;
    return QStringLiteral("%1 %2 %3").arg(image, bin ? QStringLiteral("bin") : QStringLiteral("sample")).arg(at.x());
}

QString Shown(const char* image, const QImage& shown, int x, int y)
{
    return QStringLiteral("%1 row %2, column %3: %4").arg(image).arg(y).arg(x).arg(shown.constScanLine(y)[x]);
}

// " (x 2.5, y 1.5 um)": where a pixel or sample lies in the calibrated unit.
QString CalibratedPlace(const TRunRecord& record, QPoint at)
{
    if (!record.calibration.IsSet()) return {};
    const double step = record.calibration.step;
    if (record.dimensions == 1)
        return QStringLiteral(" (t %1 %2)").arg(ReadoutNumber(at.x() * step, 0), record.calibration.unit);
    return QStringLiteral(" (x %1, y %2 %3)")
        .arg(ReadoutNumber(at.x() * step, 0), ReadoutNumber(at.y() * step, 0), record.calibration.unit);
}

// Only 8-bit images have grey levels to read, and a colour picture's channels.
bool Inside(const QImage& shown, int x, int y, bool colour = false)
{
    return (shown.depth() == 8 || colour) && x >= 0 && y >= 0 && x < shown.width() && y < shown.height();
}

}  // namespace

QString ReadoutNumber(double value, double largest)
{
    if (IsNegligible(value, largest)) return QStringLiteral("0");
    // Rounded to the digits first, so that 99999.7 counts as 1.0000e+05.
    const QString scientific = QString::number(value, 'e', cDigits - 1);
    const int exponent = scientific.section(QLatin1Char('e'), 1).toInt();
    // Whole numbers of more digits than shown would end in zeros that look
    // exact (1598100): those are scientific too.
    if (exponent < -4 || exponent >= cDigits) return scientific;
    return QString::number(value, 'f', cDigits - 1 - exponent);
}

int FrequencyAt(int index, int n, bool reordered)
{
    // Undo the exchange of the two halves (an odd last value stays).
    const int half = n / 2;
    int k = index;
    if (reordered && index < half)
        k = index + half;
    else if (reordered && index < 2 * half)
        k = index - half;
    return k >= (n + 1) / 2 ? k - n : k;
}

QPoint FrequenciesAt(int row, int column, int n, bool reordered)
{
    if (!reordered) return {FrequencyAt(column, n, false), FrequencyAt(row, n, false)};
    // CentredBin is its own inverse: the exchange of the quadrants, twice, is none.
    const TBin bin = CentredBin({row, column}, n, n);
    return {SignedFrequency(bin.column, n), SignedFrequency(bin.row, n)};
}

QString InputReadout(const TRunRecord& record, const QImage& shown, int x, int y)
{
    if (!Inside(shown, x, y, record.colourPlanes.size() == 3)) return {};
    const auto at = SourceOf(record, shown, x, y);
    if (!at) return Shown("Input", shown, x, y);
    // A colour picture reads its three channels.
    const QString value =
        record.colourPlanes.size() == 3
            ? QStringLiteral("red %1, green %2, blue %3")
                  .arg(record.colourPlanes[0][at->y()][at->x()])
                  .arg(record.colourPlanes[1][at->y()][at->x()])
                  .arg(record.colourPlanes[2][at->y()][at->x()])
            : QString::number(InputValue(record, at->y(), at->x()), 'g', 5);
    return QStringLiteral("%1%2: %3").arg(Place("Input", record, *at), CalibratedPlace(record, *at), value);
}

QString OutputReadout(const TRunRecord& record, const QImage& shown, int x, int y)
{
    if (!Inside(shown, x, y)) return {};
    const auto at = SourceOf(record, shown, x, y);
    if (!at) return Shown("Output", shown, x, y);
    QString text = Place("Output", record, *at);
    const int n = static_cast<int>(record.result[0].size());
    const double perCycle = CyclesPerUnitOfOne(record.calibration, n);
    const QString unit = FrequencyUnit(record.calibration, record.dimensions);
    if (!record.inverse) {
        if (record.dimensions == 2) {
            const QPoint k = FrequenciesAt(at->y(), at->x(), n, record.reordered);
            text += QStringLiteral(", kx %1, ky %2").arg(k.x()).arg(k.y());
            if (record.calibration.IsSet())
                text += QStringLiteral(" (%1, %2 %3)")
                            .arg(ReadoutNumber(k.x() * perCycle, 0), ReadoutNumber(k.y() * perCycle, 0), unit);
        }
        else {
            const int k = FrequencyAt(at->x(), n, record.reordered);
            text += QStringLiteral(", k %1").arg(k);
            if (record.calibration.IsSet()) text += QStringLiteral(" (%1 %2)").arg(ReadoutNumber(k * perCycle, 0), unit);
        }
    }
    else if (record.calibration.IsSet())
        text += CalibratedPlace(record, *at);
    // Read as normalised: every part by the same factor, the phase unchanged.
    const TNormaliser normaliser(record);
    const double factor = normaliser.At(at->y(), at->x());
    const TComplex raw = record.result[at->y()][at->x()];
    const TComplex z{raw.Re * factor, raw.Im * factor};
    const double largest = record.largestModulus * normaliser.Scale();
    // The phase of the parts as shown: a negligible part is 0, so rounding
    // noise neither flips a phase of pi to -pi nor gives a zero a phase.
    // An angle is not measured against the largest modulus.
    const double re = IsNegligible(z.Re, largest) ? 0.0 : z.Re;
    const double im = IsNegligible(z.Im, largest) ? 0.0 : z.Im;
    // A phase hidden as noise is not given as a number either.
    const QString phase = PhaseHidden(record, z)
                              ? QStringLiteral("phase hidden (modulus below %1 x largest)")
                                    .arg(QString::number(record.hiddenPhaseThreshold, 'g', 6))
                              : QStringLiteral("phase %1 rad").arg(ReadoutNumber(std::atan2(im, re), 0));
    const QString suffix = NormalisationSuffix(record.normalisation, record.dimensions, record.inverse);
    text += QStringLiteral(": %1 %2, %3, real%4 %5, imaginary%4 %6")
                .arg(NormalisedModulusName(record.normalisation, record.dimensions, record.inverse),
                     ReadoutNumber(std::hypot(z.Re, z.Im), largest), phase, suffix, ReadoutNumber(z.Re, largest),
                     ReadoutNumber(z.Im, largest));
    if (IsDecibelMapped(record.kind, record.mapping))
        text += QStringLiteral(" (%1 dB)").arg(ReadoutNumber(ShownQuantity(record, at->y(), at->x()), 0));
    if (const std::optional<TPeakReading> peak = PeakNear(record, at->y(), at->x())) {
        const QString where = record.dimensions == 2 ? QStringLiteral("kx %1, ky %2")
                                                           .arg(QString::number(peak->kx, 'f', 3),
                                                                QString::number(peak->ky, 'f', 3))
                                                     : QStringLiteral("k %1").arg(QString::number(peak->kx, 'f', 3));
        text += QStringLiteral("; peak near: %1, amplitude %2").arg(where, QString::number(peak->amplitude, 'g', 5));
    }
    return text;
}

QString OutputExactValue(const TRunRecord& record, const QImage& shown, int x, int y)
{
    if (!Inside(shown, x, y)) return {};
    const auto at = SourceOf(record, shown, x, y);
    if (!at) return {};
    const TComplex z = record.result[at->y()][at->x()];
    return QStringLiteral("modulus %1, phase %2 rad, real %3, imaginary %4")
        .arg(Exact(std::hypot(z.Re, z.Im)), Exact(std::atan2(z.Im, z.Re)), Exact(z.Re), Exact(z.Im));
}
