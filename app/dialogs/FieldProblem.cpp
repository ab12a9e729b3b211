/*
 * Shows or clears the complaint about a typed value, with the reason text as the only switch:
 * empty means no problem.
 */
#include "dialogs/FieldProblem.h"

#include <QLabel>
#include <QLineEdit>

void ShowFieldProblem(QLineEdit* field, QLabel* message, const QString& reason)
{
    field->setStyleSheet(reason.isEmpty() ? QString() : QStringLiteral("QLineEdit { border: 2px solid #c0392b; }"));
    message->setText(reason);
    message->setVisible(!reason.isEmpty());
    // Room for the reason, so that the other rows are not squeezed.
    if (!reason.isEmpty()) message->window()->adjustSize();
    if (!reason.isEmpty()) {
        field->setFocus();
        // With everything selected, the next key typed replaces the refused value.
        field->selectAll();
    }
}

QLabel* MakeProblemLabel(QWidget* parent)
{
    // The parent owns the label and deletes it.
    auto* label = new QLabel(parent);
    label->setObjectName(QStringLiteral("LFieldProblem"));
    label->setWordWrap(true);
    label->setStyleSheet(QStringLiteral("QLabel { color: #c0392b; }"));
    label->hide();
    return label;
}
