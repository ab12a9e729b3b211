/*
 * Asks for a line of text and refuses to close while the given check objects to it. Ask runs the
 * dialog modally; accepting and cancelling both arrive in done, which consults FCheck only on
 * acceptance. A refusal shows the reason and returns without calling the base class, so exec keeps
 * running.
 */
#include "dialogs/CheckedInputDialog.h"

#include <QLabel>
#include <QLayout>
#include <QLineEdit>

#include "dialogs/FieldProblem.h"

TCheckedInputDialog::TCheckedInputDialog(QWidget* parent, const QString& title, const QString& label,
                                         const QString& text, std::function<QString(const QString&)> check)
    : QInputDialog(parent), FCheck(std::move(check))
{
    setWindowTitle(title);
    setLabelText(label);
    setTextValue(text);
    // QInputDialog lays out its label, field and buttons when first shown;
    // the reason goes under them.
    FProblem = MakeProblemLabel(this);
}

std::optional<QString> TCheckedInputDialog::Ask(QWidget* parent, const QString& title, const QString& label,
                                                const QString& text, std::function<QString(const QString&)> check)
{
    TCheckedInputDialog dialog(parent, title, label, text, std::move(check));
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.textValue();
}

void TCheckedInputDialog::done(int result)
{
    // QInputDialog creates its line edit itself, so it has to be looked up among the children.
    auto* field = findChild<QLineEdit*>();
    if (result == QDialog::Accepted && FCheck && field) {
        const QString reason = FCheck(textValue());
        if (!reason.isEmpty()) {
            // Above the buttons, where QInputDialog's column ends.
            if (auto* column = qobject_cast<QBoxLayout*>(layout()); column && column->indexOf(FProblem) < 0)
                column->insertWidget(column->count() - 1, FProblem);
            ShowFieldProblem(field, FProblem, reason);
            return;  // open, with what was typed
        }
    }
    QInputDialog::done(result);
}
