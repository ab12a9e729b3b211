/*
 * Converts windows between text and TWindowChoice, and weights signals by them. One function,
 * Weight, holds the formulas; WindowWeights tabulates it for a length, and ApplyWindow multiplies
 * the values by one such table per axis. The parser is what keeps the parameter in range, and
 * Weight uses it unchecked.
 */
#include "core/signals/Windowing.h"

#include <QLocale>
#include <cmath>
#include <numbers>

namespace {

const QString cWindowForms = QStringLiteral("none, hann, tukey:ALPHA or gauss:SIGMA");

// The number after "name:", or nothing when it is missing or not one.
std::optional<double> Parameter(const QString& text, int nameLength)
{
    // The length is tested first so that text[nameLength] exists. "tukey", "tukey:" and "tukeyx1"
    // all give nothing.
    if (text.size() <= nameLength + 1 || text[nameLength] != u':') return std::nullopt;
    bool ok = false;
    const double value = text.mid(nameLength + 1).toDouble(&ok);
    if (!ok || !std::isfinite(value)) return std::nullopt;
    return value;
}

// x is the position as a fraction of the period: 0 gives 0, 0.25 gives 0.5 and 0.5 gives 1.
double Hann(double x)
{
    return 0.5 - 0.5 * std::cos(2 * std::numbers::pi * x);
}

double Weight(const TWindowChoice& window, int n, int length)
{
    // Divided by the length, not by length - 1: this makes the window periodic, with the sample
    // that would repeat w[0] left out.
    const double x = static_cast<double>(n) / length;
    switch (window.kind) {
    case TWindowKind::None: break;
    case TWindowKind::Hann: return Hann(x);
    case TWindowKind::Tukey: {
        const double alpha = window.parameter;
        // Each taper is half a Hann window squeezed into alpha / 2 of the length. For length 8 and
        // alpha 0.5 the weights are 0, 0.5, then 1 for n = 2 to 6, and 0.5. With alpha 0 neither
        // test is ever true, so nothing is divided by 0.
        if (x < alpha / 2) return Hann(x / alpha);
        if (x > 1 - alpha / 2) return Hann((1 - x) / alpha);
        break;
    }
    case TWindowKind::Gauss: {
        const double half = length / 2.0;
        // For length 8 and sigma 0.5, n = 0 gives t = -4 / 2 = -2 and the weight exp(-2), about
        // 0.14; n = 4 gives 1.
        const double t = (n - half) / (window.parameter * half);
        return std::exp(-t * t / 2);
    }
    }
    // Reached with no window and on the flat middle of a Tukey window.
    return 1;
}

}  // namespace

TParsed<TWindowChoice> ParseWindowChoice(const QString& given)
{
    const QString text = given.trimmed();
    if (text == u"none") return {TWindowChoice{}, {}};
    if (text == u"hann") return {TWindowChoice{TWindowKind::Hann, 0}, {}};
    if (text.startsWith(u"tukey")) {
        const auto alpha = Parameter(text, 5);
        if (!alpha || *alpha < 0 || *alpha > 1)
            return TParsed<TWindowChoice>::Failed(
                QStringLiteral("the Tukey window needs ALPHA from 0 to 1, as tukey:0.5, not \"%1\"").arg(given));
        return {TWindowChoice{TWindowKind::Tukey, *alpha}, {}};
    }
    if (text.startsWith(u"gauss")) {
        const auto sigma = Parameter(text, 5);
        if (!sigma || !(*sigma > 0))
            return TParsed<TWindowChoice>::Failed(
                QStringLiteral("the Gaussian window needs SIGMA above 0 (in half lengths), as gauss:0.4, not \"%1\"")
                    .arg(given));
        return {TWindowChoice{TWindowKind::Gauss, *sigma}, {}};
    }
    // Both texts are put in by one call, so a "%2" typed by the user is not taken for a place to
    // fill.
    return TParsed<TWindowChoice>::Failed(QStringLiteral("unknown window \"%1\": %2").arg(given, cWindowForms));
}

QString WindowChoiceText(const TWindowChoice& window)
{
    // The shortest digits that read back to the same double, so the text keeps the parameter
    // exactly; WindowDescription rounds to 6 digits instead.
    const QString number = QString::number(window.parameter, 'g', QLocale::FloatingPointShortest);
    switch (window.kind) {
    case TWindowKind::None: break;
    case TWindowKind::Hann: return QStringLiteral("hann");
    case TWindowKind::Tukey: return QStringLiteral("tukey:") + number;
    case TWindowKind::Gauss: return QStringLiteral("gauss:") + number;
    }
    return QStringLiteral("none");
}

QString WindowDescription(const TWindowChoice& window)
{
    const QString number = QString::number(window.parameter, 'g', 6);
    switch (window.kind) {
    case TWindowKind::None: break;
    case TWindowKind::Hann: return QStringLiteral("a Hann window");
    case TWindowKind::Tukey: return QStringLiteral("a Tukey window (alpha %1)").arg(number);
    case TWindowKind::Gauss: return QStringLiteral("a Gaussian window (sigma %1)").arg(number);
    }
    return QStringLiteral("no window");
}

std::vector<double> WindowWeights(const TWindowChoice& window, int length)
{
    std::vector<double> weights(static_cast<std::size_t>(length));
    for (int n = 0; n < length; ++n) weights[n] = Weight(window, n, length);
    return weights;
}

void ApplyWindow(const TWindowChoice& window, TComplex2DArray& values, int dimensions)
{
    // The test for empty values must precede the use of values[0] below.
    if (window.kind == TWindowKind::None || values.empty()) return;
    const std::vector<double> across = WindowWeights(window, static_cast<int>(values[0].size()));
    // In 1-D the rows get the factor 1, so the same product serves both cases. The column weights
    // are made for the first row's length, so no row may be longer than that.
    const std::vector<double> down =
        dimensions == 2 ? WindowWeights(window, static_cast<int>(values.size())) : std::vector<double>(values.size(), 1.0);
    for (std::size_t r = 0; r < values.size(); ++r)
        for (std::size_t c = 0; c < values[r].size(); ++c) values[r][c] = ComplexScale(values[r][c], down[r] * across[c]);
}
