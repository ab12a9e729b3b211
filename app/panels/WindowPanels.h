// The panels of the window's column (the filter bar, an example's
// explanation, the profile): the window grows by a panel's height as far as
// the screen's free height allows (the images give up the rest), and gives
// back exactly what it grew once the panel hides.
#pragma once

#include <QHash>
#include <QObject>

class QColor;
class QFrame;
class QWidget;

// A panel of the column that stands out from the form: framed, on a light
// background of its own, in black text.
void ColourPanel(QFrame* panel, const QColor& background);

class TWindowPanels : public QObject {
    Q_OBJECT

public:
    explicit TWindowPanels(QWidget* window);

    // Shows `panel` at `height`; 0 hides it.
    void Show(QWidget* panel, int height);

private:
    QWidget* FWindow;
    QHash<QWidget*, int> FGrowth;
};
