// The Signal menu (the signal generator) and the Transform menu (the window
// and the padding before the forward transform): each fills its part of a
// run's settings. The built-in pulse and square take neither.
#pragma once

#include <QObject>

#include "core/run/RunSettings.h"
#include "core/signals/SignalRecipe.h"

class QAction;
class QActionGroup;
class QMenu;
class QWidget;
class TPrompts;
class TRememberedSettings;

class TSignalMenus : public QObject {
    Q_OBJECT

public:
    // Asks through `prompts`; the signal, its size, the window and the
    // padding are remembered by `remembered`.
    TSignalMenus(QWidget* window, TPrompts* prompts, TRememberedSettings* remembered);

    QMenu* SignalMenu() const { return FSignalMenu; }
    QMenu* TransformMenu() const { return FTransformMenu; }

    // The signal, its size, and unless `builtIn` the window and the padding.
    void FillSettings(TRunSettings& settings, bool builtIn) const;
    // Shows a run's settings, starting nothing.
    void ShowSettings(const TRunSettings& settings);
    // The window and the padding are not for the built-in pulse and square.
    void UpdateActions(bool builtIn);

    // Signal > Generate signal's dialog: true when a signal that can be
    // made was chosen. Raises EConvertError for one that cannot; a refused
    // signal leaves everything as it was.
    bool AskSignal();

signals:
    // Signal > Generate signal chosen.
    void signalRequested();
    // The window or the padding changed: the demo shown runs again.
    void transformChanged();

private:
    void WindowClick(QAction* action);
    void PaddingClick(QAction* action);
    void ShowTransformChecks();

    TPrompts* FPrompts;
    QMenu* FSignalMenu = nullptr;
    QMenu* FTransformMenu = nullptr;
    QAction* ActSignal = nullptr;
    QMenu* WindowMenu = nullptr;
    QMenu* PaddingMenu = nullptr;
    QActionGroup* WindowActions = nullptr;
    QActionGroup* PaddingActions = nullptr;
    QAction* ActPadPow2 = nullptr;
    TSignalRecipe FSignal;
    int FSignalSize = 256;
    TWindowChoice FWindow;
    TPadChoice FPadding;
};
