// --lessons: the lessons of Help > Lessons checked without a window. Each
// lesson's signals are made and its measurement taken, as the window shows
// it after the lesson's answer.
#pragma once

#include <QString>

// Prints a line per lesson to stdout ("3. Rotation: ...: holds: The
// spectrum's arms ..."); 0 when every measurement bears its lesson out,
// 1 otherwise (the lessons that do not named on stderr), 2 when a lesson's
// signal cannot be made (a missing photograph; the others are still checked).
int RunLessonsCheck(const QString& photograph);
