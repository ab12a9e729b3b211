// The sizes a generated signal may take: kept apart from the recipes' text,
// which needs nothing of the engine.
#include "core/signals/EngineLengths.h"
#include "core/signals/SignalRecipe.h"
#include "core/run/EngineNames.h"

namespace {

// Both a typed size and the size a recipe is to be made at come through here, so they are refused
// in the same words. An empty result means the size is accepted.
QString SizeError(int size)
{
    // The range comes first, so the engine's length functions below are only asked about 1 to
    // cMaxSignalSize.
    if (size < 1 || size > cMaxSignalSize)
        return QStringLiteral("the signal's size must be from 1 to %1, not %2").arg(cMaxSignalSize).arg(size);
    if (!FFTLengthAccepted(size))
        return QStringLiteral("the signal's size %1 has a prime factor above 1021, which the engine does not "
                              "transform: %2 or %3 would do")
            .arg(size)
            .arg(LargestAcceptedFFTLength(size))
            .arg(NextAcceptedLength(size));
    return {};
}

}  // namespace

QString SignalSizeError(const TSignalRecipe& recipe, int size)
{
    if (recipe.terms.empty()) return QStringLiteral("no signal given");
    // Checked before the terms, because ParameterValue works out defaults from the size.
    if (const QString error = SizeError(size); !error.isEmpty()) return error;
    for (const TSignalTerm& term : recipe.terms) {
        if (term.kind == TSignalKind::Impulse) {
            const double x = ParameterValue(term, "x", size), y = ParameterValue(term, "y", size);
            // Samples count from 0: at size 512 an x of 511 is the last inside and 512 is refused.
            if (x >= size || y >= size)
                return QStringLiteral("the impulse at (%1, %2) lies outside the %3 x %3 signal: x and y go up to %4")
                    .arg(x)
                    .arg(y)
                    .arg(size)
                    .arg(size - 1);
        }
        // A pulse exactly as wide as the signal passes; it fills the signal.
        if (term.kind == TSignalKind::Pulse && ParameterValue(term, "width", size) > size)
            return QStringLiteral("the pulse is %1 samples wide, more than the signal's %2")
                .arg(ParameterValue(term, "width", size))
                .arg(size);
    }
    return {};
}

TParsed<int> ParseSignalSize(const QString& text)
{
    bool ok = false;
    const int size = text.trimmed().toInt(&ok);
    // The message quotes the text as typed, blanks included, though the number is read from the
    // trimmed text.
    if (!ok) return TParsed<int>::Failed(QStringLiteral("the signal's size must be a whole number, not \"%1\"").arg(text));
    if (const QString error = SizeError(size); !error.isEmpty()) return TParsed<int>::Failed(error);
    return {size, {}};
}

