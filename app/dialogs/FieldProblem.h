// A dialog's typed value that cannot be used: the field is marked and the
// reason shown under it, and the dialog stays open with what was typed.
#pragma once

#include <QString>

class QLabel;
class QLineEdit;
class QWidget;

// Marks `field` (a red frame), shows `reason` in `message` and puts the
// cursor in the field; an empty reason clears the mark and the message.
void ShowFieldProblem(QLineEdit* field, QLabel* message, const QString& reason);

// A label for such reasons: red, word-wrapped, hidden until there is one.
QLabel* MakeProblemLabel(QWidget* parent);
