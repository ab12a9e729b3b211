/*
 * Turns the text of a signal recipe into checked terms and back, and writes the help and error
 * texts. One table of kinds drives all of it: parsing looks names and ranges up there, and a term
 * keeps its values by position in its kind's parameter list, empty where none was given. Defaults
 * are filled in only when ParameterValue is asked for a value at a given size, so a recipe does
 * not depend on a size. Parsing stops at the first error and returns its message.
 */
#include "core/signals/SignalRecipe.h"

#include <QStringList>
#include <QLocale>
#include <cmath>
#include <limits>


namespace {

// Large enough for any sensible signal, small enough that no formula
// overflows: a frequency times a position stays far inside the double range.
constexpr double cAny = 1e6;
// Marks a default that depends on the signal's size. NaN cannot clash with a given value, since
// ParseTerm refuses values that are not finite. It must be tested with std::isnan, as NaN compares
// unequal even to itself.
constexpr double cMiddle = std::numeric_limits<double>::quiet_NaN();

// The parameters several kinds share.
constexpr TSignalParameter cAmplitude{"amp", "amplitude, 0..1", 1, false, false, 0, 1, false};
constexpr TSignalParameter cPhase{"phase", "phase, radians", 0, false, false, -cAny, cAny, false};
constexpr TSignalParameter cCentreX{"x", "centre column (default N/2)", cMiddle, false, false, -cAny, cAny, false};
constexpr TSignalParameter cCentreY{"y", "centre row (default N/2)", cMiddle, false, false, -cAny, cAny, false};

// After a parameter's name and text come its default, whether it is required, whether it must be
// whole, its minimum and maximum, and whether the minimum itself is excluded. The order within a
// kind matters: values are stored by that position, and ParseTerm reads the pulse's width as the
// first one. The order of the kinds is the order in which help and error messages list them.
std::vector<TSignalKindInfo> MakeKinds()
{
    // Positions count from 0, so the last index of the largest signal is one less than its size.
    const double maxIndex = cMaxSignalSize - 1;
    return {
        {TSignalKind::Impulse,
         "impulse",
         2,
         "255 at (x, y), 0 elsewhere",
         {{"x", "column", 0, false, true, 0, maxIndex, false}, {"y", "row", 0, false, true, 0, maxIndex, false}}},
        {TSignalKind::Grating,
         "grating",
         2,
         "127.5 (1 + amp cos(2 pi (kx x + ky y) / N + phase))",
         {{"kx", "cycles per image across, whole or between bins", 0, false, false, -cAny, cAny, false},
          {"ky", "cycles per image down, whole or between bins", 0, false, false, -cAny, cAny, false},
          cAmplitude,
          cPhase}},
        {TSignalKind::Blob,
         "blob",
         2,
         "255 exp(-((x - cx)^2 + (y - cy)^2) / (2 sigma^2)), a Gaussian blob about (cx, cy)",
         {{"sigma", "width, pixels", 0, true, false, 0.01, cAny, false}, cCentreX, cCentreY}},
        {TSignalKind::Checker,
         "checker",
         2,
         "255 where floor(x / cell) + floor(y / cell) is odd, else 0",
         {{"cell", "side of a cell, pixels", 0, true, true, 1, cMaxSignalSize, false}}},
        {TSignalKind::Square,
         "square",
         2,
         "255 inside a square about (cx, cy) turned clockwise by angle, its edges' pixels by the part covered",
         {{"side", "side, pixels", 0, true, false, 0, cAny, true},
          {"angle", "degrees, clockwise as shown", 0, false, false, -cAny, cAny, false},
          cCentreX,
          cCentreY}},
        {TSignalKind::Photo,
         "photo",
         2,
         "the test photograph (vobix.bmp) in grey, its largest centred square scaled to N x N",
         {}},
        {TSignalKind::Sine,
         "sine",
         1,
         "127.5 (1 + amp sin(2 pi f n / N + phase))",
         {{"f", "cycles per signal length, whole or between bins", 0, true, false, -cAny, cAny, false},
          cAmplitude,
          cPhase}},
        {TSignalKind::Chirp,
         "chirp",
         1,
         "127.5 (1 + amp sin(2 pi (f0 n / N + (f1 - f0) n^2 / (2 N^2)))): from f0 to f1 cycles per length",
         {{"f0", "frequency at the start, cycles per signal length", 0, true, false, -cAny, cAny, false},
          {"f1", "frequency at the end, cycles per signal length", 0, true, false, -cAny, cAny, false},
          cAmplitude}},
        {TSignalKind::Noise,
         "noise",
         1,
         "127.5 (1 + amp u), u uniform in [-1, 1), the same for the same seed",
         {{"seed", "whole number", 1, false, true, 0, 4294967295.0, false}, cAmplitude}},
        {TSignalKind::Pulse,
         "pulse",
         1,
         "255 on the width samples centred on sample 0 (n <= h or n >= N - h, h = (width - 1) / 2): "
         "a real spectrum, 255 sin(pi k width / N) / sin(pi k / N)",
         {{"width", "samples, odd", 0, true, true, 1, maxIndex, false}}},
    };
}

QString KindNames()
{
    QStringList names;
    for (const TSignalKindInfo& info : SignalKinds()) names << QLatin1String(info.name);
    return names.join(QStringLiteral(", "));
}

QString ParameterNames(const TSignalKindInfo& info)
{
    QStringList names;
    for (const TSignalParameter& p : info.parameters) names << QLatin1String(p.name);
    return names.isEmpty() ? QStringLiteral("none") : names.join(QStringLiteral(", "));
}

// The shortest digits that read back to exactly the same double, so that writing a recipe and
// parsing it again loses nothing: 0.1 stays 0.1.
QString Number(double value)
{
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

// The text split at the "+" that join terms; a "+" after "=" or in an
// exponent ("1e+3") is a sign. One pass: what comes before a "+" is the
// term's last character other than a space, and the one just before that.
QStringList SplitTerms(const QString& text)
{
    // In "sine:f=1e+3+sine:f=7" the first + follows an e with the digit 1 before it and stays in
    // the number; the second follows 3 and ends the term. Without the look at the character before
    // the e, a + after any name ending in e, such as "cke+", would be taken for a sign.
    QStringList terms;
    qsizetype start = 0;
    qsizetype last = -1;  // the term's last character other than a space
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'+') {
            const QChar before = last >= 0 ? text[last] : QChar();
            // Bounded by start so that the look back cannot reach into the previous term.
            const QChar beforeThat = last > start ? text[last - 1] : QChar();
            const bool sign = before == u'=' ||
                              ((before == u'e' || before == u'E') && (beforeThat.isDigit() || beforeThat == u'.'));
            if (!sign) {
                terms << text.mid(start, i - start);
                start = i + 1;
                // Forgets the finished term, so a + that comes straight after another one splits
                // again. The empty term between them is kept, and ParseTerm then refuses it for
                // having no kind.
                last = -1;
                continue;
            }
        }
        if (!c.isSpace()) last = i;
    }
    terms << text.mid(start);
    return terms;
}

QString RangeText(const TSignalParameter& p)
{
    const QString kind = p.whole ? QStringLiteral("a whole number") : QStringLiteral("a number");
    // Ten significant digits write the largest bound, 4294967295, in full instead of with an
    // exponent.
    const auto number = [](double v) { return QString::number(v, 'g', 10); };
    if (p.aboveMin) return QStringLiteral("%1 above %2, up to %3").arg(kind, number(p.min), number(p.max));
    return QStringLiteral("%1 from %2 to %3").arg(kind, number(p.min), number(p.max));
}

// Reads one term in three stages: the kind, then each assignment checked against the kind's table
// entry, then the rules that need the whole term, which are missing parameters and the pulse's odd
// width. Parameters may come in any order, since each is stored at its index in the table.
TParsed<TSignalTerm> ParseTerm(const QString& text)
{
    using TResult = TParsed<TSignalTerm>;
    const qsizetype colon = text.indexOf(u':');
    // Without a colon the index is -1, for which left() returns the whole text, so a bare "photo"
    // is read as a name.
    const QString name = text.left(colon).trimmed();
    const TSignalKindInfo* info = nullptr;
    for (const TSignalKindInfo& kind : SignalKinds())
        if (name == QLatin1String(kind.name)) info = &kind;
    if (info == nullptr) {
        if (name.isEmpty()) return TResult::Failed(QStringLiteral("a term without a kind: one of %1").arg(KindNames()));
        return TResult::Failed(QStringLiteral("unknown signal \"%1\": one of %2").arg(name, KindNames()));
    }
    TSignalTerm term;
    term.kind = info->kind;
    term.values.resize(info->parameters.size());
    // No colon means no assignments, but a colon with nothing after it splits into one empty
    // assignment, which is refused below: "photo" is accepted, "photo:" is not.
    const QStringList assignments = colon < 0 ? QStringList() : text.mid(colon + 1).split(u',');
    for (const QString& assignment : assignments) {
        const qsizetype equals = assignment.indexOf(u'=');
        if (equals < 0)
            return TResult::Failed(
                QStringLiteral("%1: \"%2\" is no NAME=VALUE").arg(QLatin1String(info->name), assignment.trimmed()));
        const QString parameter = assignment.left(equals).trimmed();
        std::size_t index = 0;
        while (index < info->parameters.size() && parameter != QLatin1String(info->parameters[index].name)) ++index;
        if (index == info->parameters.size())
            return TResult::Failed(QStringLiteral("%1 has no parameter \"%2\": it has %3")
                                       .arg(QLatin1String(info->name), parameter, ParameterNames(*info)));
        const TSignalParameter& p = info->parameters[index];
        // A filled slot means that the name came earlier in this term. The value is refused rather
        // than overwritten, so that neither of the two is dropped silently.
        if (term.values[index])
            return TResult::Failed(QStringLiteral("%1: %2 is given twice").arg(QLatin1String(info->name), parameter));
        bool ok = false;
        const QString valueText = assignment.mid(equals + 1).trimmed();
        const double value = valueText.toDouble(&ok);
        // For a side, whose minimum of 0 is excluded, 0 fails and 0.01 passes; for an amp, 0
        // itself is allowed.
        const bool inRange = p.aboveMin ? value > p.min : value >= p.min;
        if (!ok || !std::isfinite(value) || !inRange || value > p.max || (p.whole && value != std::floor(value)))
            return TResult::Failed(QStringLiteral("%1: %2 must be %3, not \"%4\"")
                                       .arg(QLatin1String(info->name), parameter, RangeText(p), valueText));
        term.values[index] = value;
    }
    // The message shows an example the user can type, such as "checker:cell=4". The pulse gets 9
    // instead, because an even width would be refused by the next check.
    for (std::size_t i = 0; i < info->parameters.size(); ++i)
        if (info->parameters[i].required && !term.values[i])
            return TResult::Failed(QStringLiteral("%1 needs %2, as %3")
                                       .arg(QLatin1String(info->name), QLatin1String(info->parameters[i].name),
                                            QStringLiteral("%1:%2=%3")
                                                .arg(QLatin1String(info->name),
                                                     QLatin1String(info->parameters[i].name),
                                                     info->kind == TSignalKind::Pulse ? "9" : "4")));
    // The width can be read without a test because it is required and the loop above has just made
    // sure that it is there. An odd width of 9 leaves 4 samples on each side of sample 0; a width
    // of 8 has no middle sample.
    if (term.kind == TSignalKind::Pulse && std::fmod(*term.values[0], 2) == 0)
        return TResult::Failed(QStringLiteral("pulse: width must be odd, the pulse centred on sample 0, not %1")
                                   .arg(Number(*term.values[0])));
    return {term, {}};
}

}  // namespace

// Built on the first call and kept until the program ends, so references to its entries, such as
// those SignalKindInfo returns, stay valid.
const std::vector<TSignalKindInfo>& SignalKinds()
{
    static const std::vector<TSignalKindInfo> kinds = MakeKinds();
    return kinds;
}

const TSignalKindInfo& SignalKindInfo(TSignalKind kind)
{
    for (const TSignalKindInfo& info : SignalKinds())
        if (info.kind == kind) return info;
    // Reached only for a kind that the table lacks. The reference has to name some entry, so a new
    // kind needs its own row in MakeKinds, or it is treated as the first one.
    return SignalKinds().front();
}

int TSignalRecipe::Dimensions() const
{
    // The first term speaks for all of them, because ParseSignalRecipe refuses a sum that mixes
    // dimensions. An empty recipe gives 0, which ParseSignalRecipe avoids by asking only once
    // there is a term.
    return terms.empty() ? 0 : SignalKindInfo(terms.front().kind).dimensions;
}

// A given value wins over the default, and the default is worked out for the size passed in. The
// same term can thus give another centre at another size.
double ParameterValue(const TSignalTerm& term, const char* name, int size)
{
    const TSignalKindInfo& info = SignalKindInfo(term.kind);
    for (std::size_t i = 0; i < info.parameters.size(); ++i) {
        if (QLatin1String(info.parameters[i].name) != QLatin1String(name)) continue;
        // The list of values may be shorter than the kind's parameters, as in a term built without
        // the parser; the missing ones count as not given.
        if (i < term.values.size() && term.values[i]) return *term.values[i];
        const double fallback = info.parameters[i].defaultValue;
        // The division is in doubles, so the middle of 256 is 128 and that of 5 is 2.5, not 2.
        return std::isnan(fallback) ? size / 2.0 : fallback;
    }
    return 0;
}

TParsed<TSignalRecipe> ParseSignalRecipe(const QString& text)
{
    using TResult = TParsed<TSignalRecipe>;
    // Checked before anything is split, so the work done on an overlong text stays bounded.
    if (text.size() > cMaxSignalRecipeLength)
        return TResult::Failed(QStringLiteral("the recipe is %1 characters long; at most %2 are read")
                                   .arg(text.size())
                                   .arg(cMaxSignalRecipeLength));
    if (text.trimmed().isEmpty())
        return TResult::Failed(QStringLiteral("no signal given: one of %1, as grating:kx=3,ky=5").arg(KindNames()));
    const QStringList terms = SplitTerms(text);
    if (terms.size() > cMaxSignalTerms)
        return TResult::Failed(
            QStringLiteral("the recipe has %1 terms; a sum takes at most %2").arg(terms.size()).arg(cMaxSignalTerms));
    TSignalRecipe recipe;
    for (const QString& termText : terms) {
        TParsed<TSignalTerm> term = ParseTerm(termText);
        if (!term.value) return TResult::Failed(term.error);
        // Compared with the terms already accepted, so the new one must not be added before this
        // test. "sine:f=3+photo" stops here with a message that names both kinds.
        if (!recipe.terms.empty() && SignalKindInfo(term.value->kind).dimensions != recipe.Dimensions())
            return TResult::Failed(QStringLiteral("%1 is %2-D and %3 is %4-D: a sum takes one kind of signal")
                                       .arg(QLatin1String(SignalKindInfo(recipe.terms.front().kind).name))
                                       .arg(recipe.Dimensions())
                                       .arg(QLatin1String(SignalKindInfo(term.value->kind).name))
                                       .arg(SignalKindInfo(term.value->kind).dimensions));
        recipe.terms.push_back(*term.value);
    }
    return {recipe, {}};
}

// Writes only the values that were given, in the table's order rather than the order typed.
// Defaults stay out, so a centre left at N/2 still follows the size when the text is read back. An
// exponent written as e+ does no harm, since SplitTerms takes that + for a sign.
QString SignalRecipeText(const TSignalRecipe& recipe)
{
    QStringList terms;
    for (const TSignalTerm& term : recipe.terms) {
        const TSignalKindInfo& info = SignalKindInfo(term.kind);
        QStringList given;
        for (std::size_t i = 0; i < term.values.size() && i < info.parameters.size(); ++i)
            if (term.values[i]) given << QStringLiteral("%1=%2").arg(QLatin1String(info.parameters[i].name), Number(*term.values[i]));
        terms << (given.isEmpty() ? QString(QLatin1String(info.name))
                                  : QStringLiteral("%1:%2").arg(QLatin1String(info.name), given.join(u',')));
    }
    return terms.join(u'+');
}

QString SignalRecipeHelp()
{
    // One paragraph, then one line per kind: the caller's layout wraps them.
    QString help = QStringLiteral(
        "RECIPE is KIND or KIND:NAME=VALUE,NAME=VALUE,...; terms joined by + are averaged. x is the column, y the "
        "row, n the sample, N the size (--size); frequencies are in cycles per image (or per signal length); "
        "values are grey levels, 0..255. Parameters shown =? must be given.\n");
    // Goes through the table once per dimension, so the headings hold whatever order the kinds
    // have in it.
    for (int dimensions : {2, 1}) {
        help += dimensions == 2 ? QStringLiteral("2-D signals:\n") : QStringLiteral("1-D signals:\n");
        for (const TSignalKindInfo& info : SignalKinds()) {
            if (info.dimensions != dimensions) continue;
            QStringList parameters;
            // Required is tested first because the default of such a parameter is never used and
            // would mislead. The NaN test must come before Number, which would otherwise print the
            // marker: a blob is listed as "blob:sigma=?,x=N/2,y=N/2".
            for (const TSignalParameter& p : info.parameters)
                parameters << (p.required ? QStringLiteral("%1=?").arg(QLatin1String(p.name))
                               : std::isnan(p.defaultValue) ? QStringLiteral("%1=N/2").arg(QLatin1String(p.name))
                                                            : QStringLiteral("%1=%2").arg(QLatin1String(p.name), Number(p.defaultValue)));
            const QString term = parameters.isEmpty() ? QString(QLatin1String(info.name))
                                                       : QStringLiteral("%1:%2").arg(QLatin1String(info.name), parameters.join(u','));
            help += QStringLiteral("  %1  %2.\n").arg(term, QLatin1String(info.meaning));
        }
    }
    return help + QStringLiteral("For instance grating:kx=3,ky=5, impulse:x=10,y=20, sine:f=3+sine:f=7,amp=0.5.");
}

// True as soon as one term of a sum is a photo, wherever it stands; an empty recipe gives false.
bool HasPhotoTerm(const TSignalRecipe& recipe)
{
    for (const TSignalTerm& term : recipe.terms)
        if (term.kind == TSignalKind::Photo) return true;
    return false;
}
