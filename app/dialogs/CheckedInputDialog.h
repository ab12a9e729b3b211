// QInputDialog for one line of text that stays open while the text cannot
// be used: the field is marked and the reason shown (FieldProblem.h).
#pragma once

#include <QInputDialog>
#include <functional>
#include <optional>

class QLabel;

class TCheckedInputDialog : public QInputDialog {
public:
    // `check` gives the reason a text cannot be used, or an empty string.
    TCheckedInputDialog(QWidget* parent, const QString& title, const QString& label, const QString& text,
                        std::function<QString(const QString&)> check);
    // The text accepted, or nothing when cancelled.
    static std::optional<QString> Ask(QWidget* parent, const QString& title, const QString& label, const QString& text,
                                      std::function<QString(const QString&)> check);

    void done(int result) override;

private:
    std::function<QString(const QString&)> FCheck;
    QLabel* FProblem = nullptr;
};
