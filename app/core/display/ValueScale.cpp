/*
 * Names the quantity a run's input, difference or output picture shows, gives its range, and
 * writes numbers on that scale. OutputScale builds the name from the record's kind, mapping and
 * normalisation, then sets the angle and roundingNoise flags. Label and Caption read those flags
 * together with min and max, so a scale has to be complete before either is called.
 */
#include "core/display/ValueScale.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/display/Axes.h"
#include "core/display/DisplayMapping.h"

namespace {

constexpr int cLabelDigits = 3;

QString QuantityName(const TRunRecord& record)
{
    const QString modulus = NormalisedModulusName(record.normalisation, record.dimensions, record.inverse);
    // The mappings are tested before the kind, since okModule below would return the bare modulus
    // name for a logarithmic or decibel picture too.
    if (IsLogMapped(record.kind, record.mapping)) return QStringLiteral("log(1 + %1)").arg(modulus);
    if (IsDecibelMapped(record.kind, record.mapping)) return QStringLiteral("%1, dB").arg(modulus);
    const QString suffix = NormalisationSuffix(record.normalisation, record.dimensions, record.inverse);
    switch (record.kind) {
    case okModule: return modulus;
    case okPhase: return QStringLiteral("phase, rad");
    case okReal: return QStringLiteral("real part") + suffix;
    default: return QStringLiteral("imaginary part") + suffix;
    }
}

}  // namespace

QString TValueScale::Label(double value) const
{
    // The tolerance absorbs rounding in a computed end: 3.14159265358 is written π, while 3.14
    // stays a number.
    if (angle && std::abs(std::abs(value) - std::numbers::pi) < 1e-9)
        return value < 0 ? QStringLiteral("-π") : QStringLiteral("π");
    // What rounding leaves of a zero beside the range's ends is written 0,
    // unless the whole range is such a remainder.
    const double largest = std::max(std::abs(min), std::abs(max));
    // For a range of -5 … 5 the limit is 5e-12, so 1e-15 is written 0.
    if (!roundingNoise && std::abs(value) < 1e-12 * largest) return QStringLiteral("0");
    return AxisNumber(value, cLabelDigits);
}

QString TValueScale::Caption() const
{
    QString text = QStringLiteral("%1, %2 … %3").arg(quantity, Label(min), Label(max));
    if (roundingNoise) text += QStringLiteral(" (rounding noise)");
    return text;
}

TValueScale InputScale(const TRunRecord& record)
{
    // The order decides: a recorded range wins over everything else, even for a 1-D signal, and
    // colour planes win over a single channel.
    if (record.inputRange) return {QStringLiteral("sample value"), record.inputRange->min, record.inputRange->max};
    if (record.dimensions == 1) return {QStringLiteral("sample value"), 0, 255};
    if (!record.colourPlanes.empty()) return {QStringLiteral("red, green and blue levels"), 0, 255};
    if (record.channel != TChannel::Luminance) return {ChannelName(record.channel) + QStringLiteral(" level"), 0, 255};
    return {QStringLiteral("grey level"), 0, 255};
}

TValueScale DifferenceScale()
{
    return {QStringLiteral("removed (input - filtered), grey levels"), -256, 254};
}

TValueScale OutputScale(const TRunRecord& record)
{
    // Which channel's, when a picture has several.
    const bool named = !record.colourPlanes.empty() || record.channel != TChannel::Luminance;
    TValueScale scale{(named ? ChannelName(record.channel) + QStringLiteral(": ") : QString()) + QuantityName(record),
                      record.displayRange.min, record.displayRange.max};
    scale.angle = record.kind == okPhase;
    // Takes the end farther from zero, as a range of -8 … 2 reaches 8. With a forward maximum of
    // 1e6 and a normaliser scale of 1, the result counts as noise below 1e-3. Phases and the
    // logarithmic and decibel mappings are left out because their size is not proportional to the
    // modulus.
    const double largestShown = std::max(std::abs(scale.min), std::abs(scale.max));
    // Measured in what is shown: the forward spectrum's largest read alike.
    scale.roundingNoise = !scale.angle && record.mapping == TDisplayMapping::Linear &&
                          record.forwardLargestModulus > 0 &&
                          largestShown < cRoundingNoise * record.forwardLargestModulus * TNormaliser(record).Scale();
    return scale;
}

double ShownQuantity(const TRunRecord& record, int row, int column)
{
    // The indices go straight into the result, so they must lie inside it.
    return ShownValue(ValueMappingOf(record), record.result[row][column], row, column);
}
