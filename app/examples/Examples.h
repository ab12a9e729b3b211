// Help > Examples: one click each, with a paragraph under the images that
// says what to look at. An example asks the window for a run of a made
// signal with settings of its own (runRequested); its paragraph and its
// next step (painting on the new spectrum through filter mode) come with
// the run, once it is shown.
#pragma once

#include <QObject>
#include <functional>

#include "core/run/RunSettings.h"
#include "run/RunController.h"

class QAction;
class QMenu;
class QWidget;
class TFilterMode;
class TRememberedSettings;

class TExamples : public QObject {
    Q_OBJECT

public:
    // The filter examples paint through `filter`; `remembered` keeps the
    // user's settings from the examples'.
    TExamples(QWidget* window, TFilterMode* filter, TRememberedSettings* remembered);

    QMenu* Menu() const { return FMenu; }

signals:
    // A run of `made` (a generated signal when it has no `make`), on the
    // settings the controls show after `adjust`.
    void runRequested(const std::function<void(TRunSettings&)>& adjust, const TMadeRun& made);

private:
    // One more item in the menu; `run` usually ends with runRequested.
    QAction* Add(const QString& text, const QString& objectName, std::function<void()> run);
    // A generated signal with the spectrum centred, its modulus on a linear
    // or log scale; `then` runs once it is shown.
    void RunSignal(const char* signal, int size, TWindowChoice window, bool log, const QString& text,
                   std::function<void()> then = {});
    // The phase swap's picture, its spectrum centred on a log scale.
    void RunPhaseSwap(bool photographMagnitudes, const QString& text);
    // The photograph through a preset, the filtered picture on the left.
    void RunPreset(const char* kind, const QString& text);

    TFilterMode* FFilter;
    TRememberedSettings* FRemembered;
    QMenu* FMenu;
};
