// Signal > Generate signal's dialog: a kind, its parameters and a size,
// built from the generator's table of kinds (core/signals/SignalRecipe.h), and the
// signal's text, which may also be typed, for sums of terms.
#pragma once

#include <QDialog>
#include <vector>

#include "core/signals/SignalRecipe.h"
#include "prompts/Prompts.h"

class QComboBox;
class QFormLayout;
class QLabel;
class QLineEdit;

class TSignalDialog : public QDialog {
public:
    TSignalDialog(const TSignalChoice& current, QWidget* parent = nullptr);
    TSignalChoice Choice() const;
    // Closes only on a signal that can be made; otherwise the field at
    // fault is marked and the reason shown.
    void accept() override;

private:
    // The parameters' boxes for the chosen kind, filled from `term` when it is of that kind.
    void ShowKind(int index, const TSignalTerm* term);
    // The signal's text from the kind and its parameters' boxes.
    void ComposeRecipe();

    QComboBox* FKind;
    QLabel* FMeaning;
    QFormLayout* FParameters;
    std::vector<QLineEdit*> FValues;
    QLineEdit* FRecipe;
    QLineEdit* FSize;
    QLabel* FProblem;
};
