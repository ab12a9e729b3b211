// View > Profile: the values along a row, a column or a dragged line of
// either image, plotted in a panel under the designed controls while a
// profile is chosen, with the line marked on its image.
#pragma once

#include <QObject>
#include <QPoint>

class QAction;
class QMenu;
class QMouseEvent;
class QWidget;
class TDemoCore;
class TImageView;
class TProfilePlot;
class TWindowPanels;

class TLineProfile : public QObject {
    Q_OBJECT

public:
    // Follows the run `core` shows in `input` and `output`; all outlive it.
    TLineProfile(QWidget* window, TImageView* input, TImageView* output, const TDemoCore& core,
                 TWindowPanels* panels);

    QMenu* Menu() const { return FMenu; }
    TProfilePlot* Panel() const { return FPanel; }

public slots:
    // The panel and the mark for the shown run and the chosen profile.
    void Update();

protected:
    // A click picks the row or column, a right-drag draws the line.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateMenu(QWidget* window);
    void Mouse(TImageView* image, const QMouseEvent& event);
    void ShowPanel(bool visible);

    TImageView* FInput;
    TImageView* FOutput;
    const TDemoCore& FCore;
    TWindowPanels* FPanels;
    QMenu* FMenu = nullptr;
    TProfilePlot* FPanel = nullptr;
    QAction* ActProfileNone = nullptr;
    QAction* ActProfileRow = nullptr;
    QAction* ActProfileColumn = nullptr;
    QAction* ActProfileLine = nullptr;
    struct TLine {
        TImageView* image = nullptr;  // none yet: the output's middle row or column
        QPoint from, to;              // bins; a row or column goes through `to`
        bool dragging = false;
    } FLine;
    QWidget* FMarks[2] = {};
};
