/*
 * Reads a filter and its edge from text into a preset, checks it, computes its weight at a
 * frequency and writes it back as text. The table cKinds drives the parsing and the messages, and
 * PresetNumbers ties a kind's numbers to the preset's fields in the order of the text, for reading
 * and writing alike. PresetMask runs CheckPreset itself, so a preset that did not come from
 * ParseFilterPreset meets the same rules before PresetWeight is asked for each bin.
 */
#include "core/filters/FilterPresets.h"

#include <QStringList>
#include <cmath>
#include <vector>

namespace {

// The count of numbers in an entry must equal the length of PresetNumbers' list for that kind:
// ParseFilterPreset checks the text against the count, then indexes the list by it. The first
// entry is also FilterKindInfo's answer for a kind not found here.
constexpr TFilterKindInfo cKinds[] = {
    {TFilterKind::Lowpass, "lowpass", "Low-pass", 1, "lowpass:R", {"Keep up to radius R:"}, {1.0 / 8}, 0},
    {TFilterKind::Highpass, "highpass", "High-pass", 1, "highpass:R", {"Remove up to radius R:"}, {1.0 / 16}, 0},
    {TFilterKind::Bandpass, "bandpass", "Band-pass", 2, "bandpass:R1:R2", {"Inner radius R1:", "Outer radius R2:"},
     {1.0 / 8, 1.0 / 2}, 0},
    {TFilterKind::Bandstop, "bandstop", "Band-stop", 2, "bandstop:R1:R2", {"Inner radius R1:", "Outer radius R2:"},
     {1.0 / 8, 1.0 / 2}, 0},
    {TFilterKind::Notch, "notch", "Notch", 3, "notch:KX:KY:R", {"Centre KX:", "Centre KY:", "Radius R:"},
     {1.0 / 4, 0, 1.0 / 64}, 2},
};

EFilterTextError Error(const QString& text)
{
    return EFilterTextError(text);
}

double Number(const QString& text, const QString& filter)
{
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        throw Error(QStringLiteral("--filter %1: \"%2\" is not a number").arg(filter, text));
    return value;
}

void ParseEdge(const QString& edge, TFilterPreset& preset)
{
    const QStringList parts = edge.split(u':');
    if (parts.size() == 1 && parts[0] == QLatin1String("hard")) {
        preset.edge = TFilterEdge::Hard;
    } else if (parts.size() == 1 && parts[0] == QLatin1String("gauss")) {
        preset.edge = TFilterEdge::Gauss;
    } else if (parts[0] == QLatin1String("butterworth")) {
        // The name alone is enough to enter this branch, so that "butterworth" without an order,
        // or with too many parts, gets the message about the order and not the one about an
        // unknown edge.
        bool ok = parts.size() == 2;
        const int order = ok ? parts[1].toInt(&ok) : 0;
        if (!ok || order < 1)
            throw Error(QStringLiteral("--edge %1: butterworth needs its order, a whole number from 1 up "
                                       "(butterworth:ORDER, such as butterworth:2)")
                            .arg(edge));
        preset.edge = TFilterEdge::Butterworth;
        preset.order = order;
    } else {
        throw Error(QStringLiteral("unknown edge \"%1\": hard, gauss or butterworth:ORDER").arg(edge));
    }
}

// exp(-rho^2 / (2 R^2)), as exp(-(rho / R)^2 / 2): R^2 would underflow to 0
// for a tiny radius and overflow for a huge one, and 0 / 0 or inf / inf is
// NaN; the ratio stays a number (or infinity, whose weight is 0).
double Gauss(double rho, double r)
{
    const double ratio = rho / r;
    // The weight is 1 at rho = 0, about 0.61 at rho = r and about 0.14 at rho = 2r.
    return std::exp(-0.5 * ratio * ratio);
}

// 1 / (1 + (x / y)^(2n)); 0 when y is 0 (its limit from above), 1 when x is.
double ButterworthRatio(double x, double y, int order)
{
    // The order of the tests matters when both are 0: the answer is 1 and 0 / 0 is never computed.
    // At x = y the weight is 1/2 for any order.
    if (x == 0) return 1;
    if (y == 0) return 0;
    return 1 / (1 + std::pow(x / y, 2.0 * order));
}

// The radius is passed apart from the preset because Bandpass uses this with r2 and the low-pass
// kind with r1.
double Lowpass(const TFilterPreset& p, double rho, double r)
{
    switch (p.edge) {
    case TFilterEdge::Hard: return rho <= r ? 1 : 0;
    case TFilterEdge::Gauss: return Gauss(rho, r);
    case TFilterEdge::Butterworth: return ButterworthRatio(rho, r, p.order);
    }
    return 0;
}

double Highpass(const TFilterPreset& p, double rho, double r)
{
    switch (p.edge) {
    case TFilterEdge::Hard: return rho > r ? 1 : 0;
    case TFilterEdge::Gauss: return 1 - Gauss(rho, r);
    // Swapping the arguments gives the complement of the low-pass: the two weights add up to 1,
    // and rho = 0 gives 0.
    case TFilterEdge::Butterworth: return ButterworthRatio(r, rho, p.order);
    }
    return 0;
}

double Bandpass(const TFilterPreset& p, double rho)
{
    switch (p.edge) {
    // Open at R1 and closed at R2: with 2 and 4, radius 2 is dropped while 3 and 4 are kept. This
    // equals the hard high-pass at R1 times the hard low-pass at R2.
    case TFilterEdge::Hard: return p.r1 < rho && rho <= p.r2 ? 1 : 0;
    // Not negative only because CheckPreset demands R1 < R2; a mask's weights must lie in 0..1.
    // The peak stays below 1: about 0.47 for R2 = 2 R1.
    case TFilterEdge::Gauss: return Gauss(rho, p.r2) - Gauss(rho, p.r1);
    case TFilterEdge::Butterworth: return Highpass(p, rho, p.r1) * Lowpass(p, rho, p.r2);
    }
    return 0;
}

// The notch's factor for one centre at distance d.
double NotchFactor(const TFilterPreset& p, double d)
{
    switch (p.edge) {
    case TFilterEdge::Hard: return d <= p.r1 ? 0 : 1;
    case TFilterEdge::Gauss: return 1 - Gauss(d, p.r1);
    case TFilterEdge::Butterworth: return ButterworthRatio(p.r1, d, p.order);
    }
    return 1;
}

// Radii 0 or more (above 0 with a soft edge, whose formulas divide by
// them), R1 < R2, a Butterworth order of 1 or more, numbers that are numbers.
void CheckPreset(const TFilterPreset& preset, const QString& what)
{
    const bool twoRadii = preset.kind == TFilterKind::Bandpass || preset.kind == TFilterKind::Bandstop;
    const bool soft = preset.edge != TFilterEdge::Hard;
    if (!std::isfinite(preset.kx) || !std::isfinite(preset.ky))
        throw Error(QStringLiteral("%1: the notch's centre is not a frequency").arg(what));
    // Only the radii that the kind uses are checked, so a leftover r2 does not make a low-pass or
    // a notch fail.
    for (const double r : twoRadii ? std::vector<double>{preset.r1, preset.r2} : std::vector<double>{preset.r1}) {
        // The negated comparison also catches NaN.
        if (!(r >= 0) || !std::isfinite(r)) throw Error(QStringLiteral("%1: a radius cannot be negative").arg(what));
        if (soft && r == 0)
            throw Error(QStringLiteral("%1: a gauss or butterworth edge needs radii above 0").arg(what));
    }
    if (twoRadii && !(preset.r1 < preset.r2)) throw Error(QStringLiteral("%1: R1 must be smaller than R2").arg(what));
    if (preset.edge == TFilterEdge::Butterworth && preset.order < 1)
        throw Error(QStringLiteral("%1: butterworth needs its order, a whole number from 1 up").arg(what));
}

}  // namespace

std::span<const TFilterKindInfo> FilterKinds()
{
    return cKinds;
}

const TFilterKindInfo& FilterKindInfo(TFilterKind kind)
{
    for (const TFilterKindInfo& info : cKinds)
        if (info.kind == kind) return info;
    return cKinds[0];
}

QString FilterForms()
{
    QStringList forms;
    for (const TFilterKindInfo& info : cKinds) forms << QString::fromLatin1(info.form);
    // The last form is taken off so that it can follow "or": three forms would read "a, b or c".
    const QString last = forms.takeLast();
    return forms.join(QStringLiteral(", ")) + QStringLiteral(" or ") + last;
}

TFilterPreset ParseFilterPreset(const QString& filter, const QString& edge)
{
    TFilterPreset preset;
    ParseEdge(edge, preset);
    const QStringList parts = filter.split(u':');
    const TFilterKindInfo* form = nullptr;
    for (const TFilterKindInfo& k : cKinds)
        if (parts[0] == QLatin1String(k.keyword)) form = &k;
    if (form == nullptr) throw Error(QStringLiteral("unknown filter \"%1\": %2").arg(filter, FilterForms()));
    if (parts.size() != form->numbers + 1)
        throw Error(QStringLiteral("--filter %1: %2 takes %3 number%4, as %5")
                        .arg(filter, parts[0])
                        .arg(form->numbers)
                        .arg(form->numbers == 1 ? "" : "s", form->form));
    preset.kind = form->kind;
    // The kind must be set by now, since it decides which fields the pointers lead to.
    // "notch:10:0:2" then fills kx = 10, ky = 0, r1 = 2.
    const std::vector<double*> numbers = PresetNumbers(preset);
    for (int i = 1; i < parts.size(); ++i) *numbers[static_cast<std::size_t>(i - 1)] = Number(parts[i], filter);
    // Comes last because the rules join edge and numbers: a radius of 0 passes with a hard edge
    // and is refused with a soft one.
    CheckPreset(preset, QStringLiteral("--filter ") + filter);
    return preset;
}

double PresetWeight(const TFilterPreset& p, double kx, double ky)
{
    const double rho = std::hypot(kx, ky);
    switch (p.kind) {
    case TFilterKind::Lowpass: return Lowpass(p, rho, p.r1);
    case TFilterKind::Highpass: return Highpass(p, rho, p.r1);
    case TFilterKind::Bandpass: return Bandpass(p, rho);
    // The exact complement of the band: hard radii 2 and 4 remove 3 and 4 and keep 2.
    case TFilterKind::Bandstop: return 1 - Bandpass(p, rho);
    case TFilterKind::Notch: {
        double weight = 1;
        // Both the centre and its negative are cut, which makes the weight at -k equal the weight
        // at k. A hard notch at (10, 0) with radius 2 removes kx = 11 and kx = -11 alike. For a
        // centre at (0, 0) the two factors coincide and the soft weight is squared.
        for (const double sign : {1.0, -1.0}) {
            // hypot: the square of a distance near the largest double overflows.
            const double d = std::hypot(kx - sign * p.kx, ky - sign * p.ky);
            weight *= NotchFactor(p, d);
        }
        return weight;
    }
    }
    return 1;
}

TFilterMask PresetMask(const TFilterPreset& preset, int width, int height)
{
    CheckPreset(preset, QStringLiteral("the filter"));
    TFilterMask mask(width, height);
    for (int r = 0; r < height; ++r)
        for (int c = 0; c < width; ++c) {
            const TFrequency k = mask.FrequencyOf(r, c);
            mask.At(r, c) = PresetWeight(preset, k.kx, k.ky);
        }
    return mask;
}

// The pointers lead into the caller's preset and are valid only as long as it lives; after a
// change of kind the list has to be fetched again.
std::vector<double*> PresetNumbers(TFilterPreset& preset)
{
    switch (preset.kind) {
    case TFilterKind::Lowpass:
    case TFilterKind::Highpass: return {&preset.r1};
    case TFilterKind::Bandpass:
    case TFilterKind::Bandstop: return {&preset.r1, &preset.r2};
    case TFilterKind::Notch: return {&preset.kx, &preset.ky, &preset.r1};
    }
    return {};
}

std::vector<double> PresetNumbers(const TFilterPreset& preset)
{
    // The other overload needs a preset it may change, so the values are read through pointers
    // into a local copy.
    TFilterPreset copy = preset;
    std::vector<double> values;
    for (const double* number : PresetNumbers(copy)) values.push_back(*number);
    return values;
}

QString FilterText(const TFilterPreset& preset)
{
    QString text = QString::fromLatin1(FilterKindInfo(preset.kind).keyword);
    // Six significant digits: 0.1234567 is shown as 0.123457, so the text can differ slightly from
    // the stored number.
    for (const double number : PresetNumbers(preset)) text += QLatin1Char(':') + QString::number(number, 'g', 6);
    return text;
}

// Gives the forms that ParseEdge accepts, the order included.
QString EdgeText(const TFilterPreset& preset)
{
    switch (preset.edge) {
    case TFilterEdge::Hard: return QStringLiteral("hard");
    case TFilterEdge::Gauss: return QStringLiteral("gauss");
    case TFilterEdge::Butterworth: return QStringLiteral("butterworth:%1").arg(preset.order);
    }
    return {};
}
