/*
 * Builds the text for the pixel under the mouse. Each readout first rejects positions outside the
 * surface, then maps the pixel to a value of the run's record through SourceOf. Where no value
 * lies behind the pixel, it falls back to the grey level shown. The output's text adds signed or
 * plain frequencies, depending on how the result was ordered.
 */
#include "core/Readout.h"

#include <cmath>
#include <optional>

#include "core/NearestScale.h"

namespace {

QString Number(double v)
{
    return QString::number(v, 'g', 6);
}

// Where pixel (x, y) lands in the record: row and column of its values.
std::optional<QPoint> SourceOf(const TRunRecord& record, const TGreySurface& shown, int x, int y)
{
    if (record.dimensions == 2) {
        const int n = static_cast<int>(record.result.size());
        return QPoint(NearestSource(x, shown.Width(), n), NearestSource(y, shown.Height(), n));
    }
    // A signal is plotted one sample per column.
    if (record.dimensions == 1 && x < static_cast<int>(record.result[0].size())) return QPoint(x, 0);
    // Reached for columns past a signal's last sample and for a record that is neither one- nor
    // two-dimensional.
    return std::nullopt;
}

QString Place(const char* image, const TRunRecord& record, int x, int y, QPoint at)
{
    // A picture reports the row of the value itself. A signal's values all lie in row 0, so the
    // plot's own pixel row is given instead.
    if (record.dimensions == 2) return QStringLiteral("%1 row %2, column %3").arg(image).arg(at.y()).arg(at.x());
    return QStringLiteral("%1 row %2, column %3").arg(image).arg(y).arg(x);
}

QString Shown(const char* image, const TGreySurface& shown, int x, int y)
{
    return QStringLiteral("%1 row %2, column %3: %4").arg(image).arg(y).arg(x).arg(shown.ScanLine(y)[x]);
}

bool Inside(const TGreySurface& shown, int x, int y)
{
    return x >= 0 && y >= 0 && x < shown.Width() && y < shown.Height();
}

}  // namespace

int FrequencyAt(int index, int n, bool reordered)
{
    if (!reordered) return index;
    // Undo the exchange of the two halves (an odd last value stays).
    const int half = n / 2;
    // For n = 8, index 0 gives k = 4, shown as -4, and index 4 gives 0. For n = 5, index 0 gives
    // 2, index 2 gives 0, and the unmoved index 4 gives -1.
    int k = index;
    if (index < half)
        k = index + half;
    else if (index < 2 * half)
        k = index - half;
    return k >= (n + 1) / 2 ? k - n : k;
}

QString InputReadout(const TRunRecord& record, const TGreySurface& shown, int x, int y)
{
    // Must come first, since the lookups below index by x and y without checking them.
    if (!Inside(shown, x, y)) return {};
    const auto at = SourceOf(record, shown, x, y);
    if (!at) return Shown("Input", shown, x, y);
    return QStringLiteral("%1: %2").arg(Place("Input", record, x, y, *at)).arg(record.input[at->y()][at->x()]);
}

QString OutputReadout(const TRunRecord& record, const TGreySurface& shown, int x, int y)
{
    if (!Inside(shown, x, y)) return {};
    const auto at = SourceOf(record, shown, x, y);
    if (!at) return Shown("Output", shown, x, y);
    QString text = Place("Output", record, x, y, *at);
    const int n = static_cast<int>(record.result[0].size());
    // After an inverse transform the index is a place again, not a frequency, so none is given.
    if (!record.inverse) {
        if (record.dimensions == 2)
            text += QStringLiteral(", kx %1, ky %2")
                        .arg(FrequencyAt(at->x(), n, record.reordered))
                        .arg(FrequencyAt(at->y(), n, record.reordered));
        else
            text += QStringLiteral(", k %1").arg(FrequencyAt(at->x(), n, record.reordered));
    }
    // Rows come first in the record, hence y before x. For 3 + 4i the modulus is 5 and the phase
    // 0.927295, in radians; a zero value does not fail, as atan2 is defined there.
    const TComplex z = record.result[at->y()][at->x()];
    return text + QStringLiteral(": modulus %1, phase %2, real %3, imaginary %4")
                      .arg(Number(std::hypot(z.Re, z.Im)), Number(std::atan2(z.Im, z.Re)), Number(z.Re), Number(z.Im));
}
