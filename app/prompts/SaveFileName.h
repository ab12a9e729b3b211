// The file name a save dialog's answer stands for.
#pragma once

#include <QString>

// "bmp" of "BMP (*.bmp)": the first suffix a dialog filter names, if any.
QString FilterSuffix(const QString& filter);

// The name as the user typed it, with the chosen filter's suffix when it has none.
QString WithFilterSuffix(const QString& fileName, const QString& filter);
