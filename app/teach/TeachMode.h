// View > Teach mode: a click on a bin of a picture's spectrum shows, in a
// window of its own, that bin and its mirror as the grating they stand for
// (core/display/BinGrating.h), alone and drawn over the picture, with its
// period, direction, amplitude and phase. "Remove it" and "Keep only it"
// ask the window to filter the picture by that pair at once.
#pragma once

#include <QDialog>
#include <optional>

#include "core/display/BinGrating.h"
#include "core/filters/FilterMask.h"

class QAction;
class QLabel;
class QPushButton;
class TDemoCore;
class TImageView;

class TTeachMode : public QDialog {
    Q_OBJECT

public:
    // Clicks on `spectrum` are taken while the mode is on; `core` is the run shown.
    TTeachMode(QWidget* window, TImageView* spectrum, const TDemoCore& core);

    QAction* Action() const { return ActTeach; }
    // The bin at (row, column) of the run shown, as a click on it shows it.
    void ShowBin(int row, int column);
    const std::optional<TBinGrating>& Shown() const { return FGrating; }

signals:
    void removeRequested(TFrequency at);
    void keepOnlyRequested(TFrequency at);
    void statusMessage(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TImageView* FSpectrum;
    const TDemoCore& FCore;
    QAction* ActTeach;
    QLabel* LAlone;
    QLabel* LOver;
    QLabel* LWhat;
    QPushButton* BRemove;
    QPushButton* BKeepOnly;
    std::optional<TBinGrating> FGrating;
};
