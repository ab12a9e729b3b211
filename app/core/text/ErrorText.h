// The text of the error message box.
#pragma once

#include <QString>

// The message as the box shows it: a full stop is added when the last
// character sorts after '.' (a letter, a digit, a closing bracket...).
QString MessageForErrorBox(const QString& message);
