/*
 * Works out what the rows and columns of a run's images stand for and where ticks belong, without
 * painting. The axis builders turn a record into a TBinAxis, whose ValueAt maps a bin to a whole
 * number and whose unitStep, when above 0, scales that number to a real unit. BinTicks collects
 * candidate ticks, the origin's first, and then drops those that crowd an earlier one. NiceTicks
 * does the simpler job for a continuous range of values.
 */
#include "core/display/Axes.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "core/display/Calibration.h"

#include "core/display/Readout.h"

namespace {

constexpr int cNoRunSide = 256;

int SideOf(const TRunRecord& record)
{
    // The input's side, the transformed one: the command line lets the
    // complex values go before it draws the axes.
    if (record.dimensions == 0 || record.input.empty()) return cNoRunSide;
    // A 1-D record has one row, the signal itself, so this is its length; in 2-D it is the N of
    // the square block.
    return static_cast<int>(record.input[0].size());
}

TBinAxis PixelAxis(const TRunRecord& record, bool across)
{
    // An uncalibrated axis leaves unitStep at 0, which is how BinTicks knows to label whole bins.
    const TCalibration& calibration = record.calibration;
    if (calibration.IsSet()) {
        const QString name = record.dimensions == 1 ? QStringLiteral("t") : across ? QStringLiteral("x") : QStringLiteral("y");
        TBinAxis axis{QStringLiteral("%1, %2").arg(name, calibration.unit), SideOf(record)};
        axis.unitStep = calibration.step;
        return axis;
    }
    if (record.dimensions == 1) return {QStringLiteral("n, sample"), SideOf(record)};
    return {across ? QStringLiteral("x, pixel") : QStringLiteral("y, pixel"), SideOf(record)};
}

// Reorder2D exchanges the quadrants of the first 2 (n div 2) rows and
// columns only.
bool KeepsLastInPlace(const TRunRecord& record)
{
    // With a side of 5 the exchange covers indices 0 to 3 and leaves index 4 where it was. An even
    // side has no such remainder, and after the inverse the axes show pixels again.
    return record.dimensions == 2 && record.reordered && !record.inverse && SideOf(record) % 2 == 1;
}

TBinAxis FrequencyAxis(const TRunRecord& record, bool across)
{
    // After the transform back the output is made of pixels or samples, so it takes the input's
    // kind of axis.
    if (record.inverse || record.dimensions == 0) return PixelAxis(record, across);
    TBinAxis axis{QString(), SideOf(record), true, record.reordered};
    const QString unit = FrequencyUnit(record.calibration, record.dimensions);
    const QString name = record.dimensions == 1 ? (IsTimeCalibration(record.calibration) ? QStringLiteral("f")
                                                                                          : QStringLiteral("k"))
                                                : across ? QStringLiteral("kx") : QStringLiteral("ky");
    axis.title = QStringLiteral("%1, %2").arg(name, unit);
    if (record.calibration.IsSet()) axis.unitStep = CyclesPerUnitOfOne(record.calibration, axis.bins);
    // The x axis is wrong for the last row and the y axis for the last column, hence the crossed
    // wording.
    if (KeepsLastInPlace(record))
        axis.title += across ? QStringLiteral(" (last row not re-centred)") : QStringLiteral(" (last column not re-centred)");
    return axis;
}

}  // namespace

int TBinAxis::ValueAt(int bin) const
{
    // A row kept in place is read in the unshifted order even though the record as a whole is
    // re-centred.
    return frequency ? FrequencyAt(bin, bins, reordered && !keptInPlace) : bin;
}

std::optional<int> TBinAxis::OriginBin() const
{
    if (!frequency || !reordered || keptInPlace || bins <= 0) return std::nullopt;
    // Where FrequencyAt gives 0: after the exchange of the halves, bins / 2.
    return bins / 2;
}

// Tries 1, 2, 5 and 10 times the power of ten at or below `rough`: 37 has the power 10, 10 and 20
// are too small, so the step is 50. The small tolerance keeps a 20 that rounding made slightly
// larger from jumping to 50.
double NiceStep(double rough)
{
    // Written as a negation so that NaN is caught too. The result is used as a divisor and
    // therefore must not be 0.
    if (!(rough > 0) || !std::isfinite(rough)) return 1;
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    for (const double factor : {1.0, 2.0, 5.0, 10.0})
        if (factor * power >= rough * (1 - 1e-12)) return factor * power;
    return 10 * power;
}

QString AxisNumber(double value, int digits)
{
    QString text = QString::number(value, 'g', digits);
    const qsizetype e = text.indexOf(QLatin1Char('e'));
    if (e < 0) return text;
    // "1.6e+07" -> "1.6e7", "2.1e-05" -> "2.1e-5".
    QString exponent = text.mid(e + 1);
    const bool negative = exponent.startsWith(QLatin1Char('-'));
    // Drops the exponent's sign, which is there for positive exponents too; a minus is put back
    // below.
    exponent.remove(0, 1);
    while (exponent.size() > 1 && exponent.startsWith(QLatin1Char('0'))) exponent.remove(0, 1);
    return text.left(e + 1) + (negative ? QStringLiteral("-") : QString()) + exponent;
}

namespace {

// A calibrated axis's ticks: within each run of bins whose values rise by
// one, at the multiples of a 1-2-5 step of the unit.
std::vector<TTick> CalibratedCandidates(const TBinAxis& axis, int first, int last, double pixelsPerBin,
                                        double spacing, const std::function<double(double)>& at)
{
    // Kept apart so that origin ticks lead the returned list, whatever their position, and win
    // when BinTicks thins it out.
    std::vector<TTick> origins;
    std::vector<TTick> others;
    // Pixels to bins to units: a spacing of 50 pixels at 1 pixel per bin and 0.5 units per bin is
    // 25 units, which becomes a step of 50.
    const double step = NiceStep(spacing / pixelsPerBin * axis.unitStep);
    for (int start = first; start <= last;) {
        // A spectrum that is not re-centred jumps from positive to negative frequencies partway
        // along. Interpolating across that jump would put ticks at bins with other values, so each
        // run is handled by itself.
        int end = start;
        while (end < last && axis.ValueAt(end + 1) == axis.ValueAt(end) + 1) ++end;
        const double low = axis.ValueAt(start) * axis.unitStep;
        const double high = axis.ValueAt(end) * axis.unitStep;
        const double tolerance = step * 1e-9;
        // The tolerance keeps multiples that sit exactly on either end and miss it by rounding.
        for (double m = std::ceil((low - tolerance) / step); m * step <= high + tolerance; ++m) {
            // ceil turns -0.3 into a negative zero; this makes it a plain 0 for the label and the
            // origin test.
            const double value = std::abs(m) < 0.5 ? 0.0 : m * step;
            const double bin = start + (value - low) / axis.unitStep;
            // Enough digits that neighbouring ticks differ, and whole numbers
            // below a million written out (4000 Hz, not 4e3).
            const int magnitude = value == 0 ? 0 : static_cast<int>(std::floor(std::log10(std::abs(value))));
            // 1250 with a step of 50 gets 4 digits from the second term. 10.05 with a step of 0.05
            // gets 1 + 2 + 1 = 4 from the third; three digits would round it onto a neighbour's
            // label.
            const int digits = std::max({3, magnitude < 6 ? magnitude + 1 : 0,
                                         magnitude - static_cast<int>(std::floor(std::log10(step))) + 1});
            const TTick tick{at(bin), AxisNumber(value, digits), value == 0.0 && axis.OriginBin().has_value()};
            (tick.origin ? origins : others).push_back(tick);
        }
        start = end + 1;
    }
    origins.insert(origins.end(), others.begin(), others.end());
    return origins;
}

// An axis's ticks at whole values: the multiples of a 1-2-5 step.
std::vector<TTick> BinCandidates(const TBinAxis& axis, int first, int last, double pixelsPerBin, double spacing,
                                 const std::function<double(double)>& at)
{
    // Whole values: a step below one bin would repeat labels.
    const auto step = static_cast<long long>(std::max(1.0, NiceStep(spacing / pixelsPerBin)));
    const std::optional<int> origin = axis.OriginBin();
    std::vector<TTick> candidates;
    if (origin && *origin >= first && *origin <= last) candidates.push_back({at(*origin), QStringLiteral("0"), true});
    for (int bin = first; bin <= last; ++bin) {
        const int value = axis.ValueAt(bin);
        // The remainder is 0 for negative multiples as well. The origin's bin is skipped because
        // it already leads the list.
        if (value % step != 0 || (origin && bin == *origin)) continue;
        candidates.push_back({at(bin), QString::number(value), false});
    }
    return candidates;
}

}  // namespace

std::vector<TTick> BinTicks(const TBinAxis& axis, double from, double to, double length, double spacing)
{
    std::vector<TTick> ticks;
    if (axis.bins <= 0 || !(to > from) || !(length > 0)) return ticks;
    const double pixelsPerBin = length / (to - from);
    // First and last are the bins whose centres lie in the visible region: from 10.7 starts at bin
    // 11, centre 11.5, and to 20.4 ends at bin 19, centre 19.5.
    const int first = std::max(0, static_cast<int>(std::ceil(from - 0.5)));
    const int last = std::min(axis.bins - 1, static_cast<int>(std::floor(to - 0.5)));
    const auto at = [&](double bin) { return (bin + 0.5 - from) * pixelsPerBin; };
    const std::vector<TTick> candidates = axis.unitStep > 0
                                              ? CalibratedCandidates(axis, first, last, pixelsPerBin, spacing, at)
                                              : BinCandidates(axis, first, last, pixelsPerBin, spacing, at);
    // The origin first, then from the start: each kept unless it crowds one kept before.
    for (const TTick& tick : candidates) {
        // Compares with all the kept ticks, not just the latest, because the candidates need not
        // be in order of position.
        const bool crowded = std::any_of(ticks.begin(), ticks.end(), [&](const TTick& kept) {
            return std::abs(kept.at - tick.at) < spacing;
        });
        if (!crowded) ticks.push_back(tick);
    }
    std::sort(ticks.begin(), ticks.end(), [](const TTick& a, const TTick& b) { return a.at < b.at; });
    return ticks;
}

// From 0 to 255 with maxCount 5, the rough step 51 becomes 100 and gives 0, 100, 200. When both
// ends fall on multiples there is one more than maxCount: 0 to 100 gives six values, 20 apart. An
// empty or non-finite range gives none.
std::vector<double> NiceTicks(double min, double max, int maxCount)
{
    std::vector<double> values;
    if (!(max > min) || !std::isfinite(min) || !std::isfinite(max) || maxCount < 1) return values;
    const double step = NiceStep((max - min) / maxCount);
    const double tolerance = step * 1e-9;
    for (double k = std::ceil((min - tolerance) / step); k * step <= max + tolerance; ++k) {
        const double value = k * step;
        values.push_back(std::abs(value) < tolerance ? 0.0 : value);
    }
    return values;
}

TBinAxis InputAxisX(const TRunRecord& record)
{
    return PixelAxis(record, true);
}

TBinAxis InputAxisY(const TRunRecord& record)
{
    return PixelAxis(record, false);
}

TBinAxis OutputAxisX(const TRunRecord& record)
{
    return FrequencyAxis(record, true);
}

TBinAxis OutputAxisY(const TRunRecord& record)
{
    return FrequencyAxis(record, false);
}

// Drops the title's note about the last row or column, since this axis is the one that holds
// there, and switches ValueAt to the unshifted order. Other records get the ordinary output axis.
TBinAxis OutputAxisAlongLast(const TRunRecord& record, bool across)
{
    TBinAxis axis = FrequencyAxis(record, across);
    if (KeepsLastInPlace(record)) {
        axis.title = axis.title.section(QStringLiteral(" (last"), 0, 0);
        axis.keptInPlace = true;
    }
    return axis;
}
