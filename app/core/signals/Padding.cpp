/*
 * Turns a padding choice into text and back, and extends complex values to a larger size.
 * PaddedLength picks the size and PadToSize fills it, rows first and then columns, with
 * PaddedSource as the one rule for both axes. The signal keeps its place at the start; all padding
 * goes after it.
 */
#include "core/signals/Padding.h"

#include "core/signals/EngineLengths.h"

namespace {

struct TPadName {
    const char* name;
    TPadMode mode;
};
constexpr TPadName cPadNames[] = {
    {"none", TPadMode::None}, {"zeros", TPadMode::Zeros}, {"mirror", TPadMode::Mirror}, {"edge", TPadMode::Edge}};

// The row padded to `size` values by the mode.
void PadRow(TComplexArray& row, int size, TPadMode mode)
{
    const int length = static_cast<int>(row.size());
    row.resize(static_cast<std::size_t>(size));
    for (int i = length; i < size; ++i) {
        // The source is an index below the old length, so only original values are copied, not
        // ones just added.
        const int source = PaddedSource(mode, i, length);
        row[i] = source < 0 ? MakeComplex(0, 0) : row[source];
    }
}

}  // namespace

TParsed<TPadChoice> ParsePadChoice(const QString& given)
{
    QString text = given.trimmed();
    TPadChoice padding;
    if (text.endsWith(u":pow2")) {
        padding.target = TPadTarget::PowerOfTwo;
        text.chop(5);
    }
    for (const TPadName& name : cPadNames)
        if (text == QLatin1String(name.name)) padding.mode = name.mode;
    // An unknown name leaves the mode at its default None, so the text itself must tell it from a
    // real "none". "none:pow2" is refused too, having nothing to pad.
    const bool known = padding.mode != TPadMode::None || text == u"none";
    if (!known || (padding.mode == TPadMode::None && padding.target == TPadTarget::PowerOfTwo))
        return TParsed<TPadChoice>::Failed(
            QStringLiteral("unknown padding \"%1\": none, or zeros, mirror or edge, each with an optional :pow2")
                .arg(given));
    return {padding, {}};
}

QString PadChoiceText(const TPadChoice& padding)
{
    QString text;
    for (const TPadName& name : cPadNames)
        if (name.mode == padding.mode) text = QLatin1String(name.name);
    if (padding.mode != TPadMode::None && padding.target == TPadTarget::PowerOfTwo) text += QStringLiteral(":pow2");
    return text;
}

QString PadDescription(const TPadChoice& padding)
{
    switch (padding.mode) {
    case TPadMode::None: break;
    case TPadMode::Zeros: return QStringLiteral("padded with zeros");
    case TPadMode::Mirror: return QStringLiteral("padded with its mirror image");
    case TPadMode::Edge: return QStringLiteral("padded with its edge values");
    }
    return QStringLiteral("not padded");
}

int PaddedLength(const TPadChoice& padding, int length)
{
    if (padding.mode == TPadMode::None) return length;
    // A length that already qualifies is kept; for powers of two, 256 stays 256 and 300 becomes
    // 512.
    return padding.target == TPadTarget::PowerOfTwo ? NextPowerOfTwo(length) : NextAcceptedLength(length);
}

// Gives the index of the original value to repeat at `index`, or -1 where a zero belongs. Mirror
// needs a length of at least 1, as it divides by twice the length.
int PaddedSource(TPadMode mode, int index, int length)
{
    if (index < length) return index;
    switch (mode) {
    case TPadMode::None:
    case TPadMode::Zeros: break;
    case TPadMode::Edge: return length - 1;
    case TPadMode::Mirror: {
        // The signal and its reversal repeat with period 2 * length, the edge value doubled. For
        // length 3, indices 3, 4, 5 give 2, 1, 0, and 6 starts again at 0.
        const int j = index % (2 * length);
        return j < length ? j : 2 * length - 1 - j;
    }
    }
    return -1;
}

void PadToSize(TComplex2DArray& values, int dimensions, int size, TPadMode mode)
{
    if (values.empty()) return;
    // Rows are widened first, so the whole rows copied below already have their full width and the
    // corner is padded along both axes.
    for (TComplexArray& row : values) PadRow(row, size, mode);
    if (dimensions != 2) return;
    const int rows = static_cast<int>(values.size());
    values.resize(static_cast<std::size_t>(size));
    for (int r = rows; r < size; ++r) {
        const int source = PaddedSource(mode, r, rows);
        values[r] = source < 0 ? TComplexArray(static_cast<std::size_t>(size), MakeComplex(0, 0)) : values[source];
    }
}
