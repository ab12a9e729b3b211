/*
 * Finds the suffix in a dialog filter's text and adds it to a bare name.
 */
#include "prompts/SaveFileName.h"

#include <QFileInfo>
#include <QRegularExpression>

QString FilterSuffix(const QString& filter)
{
    static const QRegularExpression pattern(QStringLiteral(R"(\*\.(\w+))"));
    return pattern.match(filter).captured(1);
}

QString WithFilterSuffix(const QString& fileName, const QString& filter)
{
    const QString suffix = FilterSuffix(filter);
    if (suffix.isEmpty() || !QFileInfo(fileName).suffix().isEmpty()) return fileName;
    // "a" and "a." both become "a.bmp", without a second dot.
    return fileName + (fileName.endsWith(QLatin1Char('.')) ? suffix : QLatin1Char('.') + suffix);
}
