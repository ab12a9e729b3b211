/*
 * Checks each character by hand, leaving only the 32-bit range to QString::toInt.
 */
#include "core/text/IntegerText.h"

#include "core/run/DemoErrors.h"

std::int32_t StrToInt(const QString& text)
{
    const auto refuse = [&text] {
        return EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(text));
    };
    // Checked by hand because QString::toInt also accepts surrounding blanks.
    qsizetype i = 0;
    if (!text.isEmpty() && (text[0] == u'+' || text[0] == u'-')) i = 1;
    // Catches both an empty text and a lone sign.
    if (i == text.size()) throw refuse();
    for (; i < text.size(); ++i)
        if (text[i] < u'0' || text[i] > u'9') throw refuse();
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    // Digits alone can still overflow: "2147483648" gets this far.
    if (!ok) throw refuse();
    return value;
}
