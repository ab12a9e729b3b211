/*
 * Linear searches of the two name tables, exact and case-sensitive; the first matching entry wins.
 */
#include "core/run/RunNames.h"

std::optional<TSignalSource> DemoNamed(const QString& name)
{
    for (const TDemoName& entry : cDemoNames)
        if (name == QLatin1String(entry.name)) return entry.source;
    return std::nullopt;
}

QString DemoName(TSignalSource source)
{
    for (const TDemoName& entry : cDemoNames)
        if (entry.source == source) return QLatin1String(entry.name);
    // Picture has no table entry, so it ends here and is written as the photo demo.
    return QStringLiteral("photo");
}

std::optional<TOutputKind> OutputKindNamed(const QString& name)
{
    for (const TOutputKindName& entry : cOutputKindNames)
        if (name == QLatin1String(entry.name)) return entry.kind;
    return std::nullopt;
}

QString OutputKindName(TOutputKind kind)
{
    // okModule yields "module", since that entry stands before "modulus".
    for (const TOutputKindName& entry : cOutputKindNames)
        if (entry.kind == kind) return QLatin1String(entry.name);
    return {};
}
