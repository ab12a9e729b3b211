// A paragraph under the images, word-wrapped, with a close button: what an
// example shows. Showing another replaces it.
#pragma once

#include <QFrame>

class QLabel;
class TWindowPanels;

class TExplanationPanel : public QFrame {
    Q_OBJECT

public:
    TExplanationPanel(QWidget* window, TWindowPanels* panels);

public slots:
    void Explain(const QString& text);
    void Close();

private:
    QWidget* FWindow;
    TWindowPanels* FPanels;
    QLabel* LExplanation;
};
