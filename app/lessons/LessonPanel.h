// Help > Lessons: a panel under the images that teaches one lesson at a
// time (core/lessons/Lessons.h) in three steps: a run and what it shows; a
// question about a change to it, with a few answers to choose from; the
// changed run, whether the choice was right, why, and what was measured.
// The lessons' runs are asked of the window as the examples' are.
//
// Keys while the panel has the focus: A to D choose, Return goes on.
#pragma once

#include <QFrame>
#include <functional>
#include <memory>

#include "core/run/RunSettings.h"
#include "run/RunController.h"

class QAbstractButton;
class QAction;
class QButtonGroup;
class QLabel;
class QListWidget;
class QPushButton;
class TRememberedSettings;
class TWindowPanels;
struct TLessonRun;

class TLessonPanel : public QFrame {
    Q_OBJECT

public:
    enum class TStep { First, Question, Answer };

    TLessonPanel(QWidget* window, TWindowPanels* panels, TRememberedSettings* remembered);

    // Help > Lessons…: the list of lessons.
    QAction* Action() const { return ActLessons; }
    // The lesson shown (-1 on the list) and its step.
    int Lesson() const { return FLesson; }
    TStep Step() const { return FStep; }

signals:
    // A lesson's run: the settings the controls show after `adjust`, then `made`.
    void runRequested(const std::function<void(TRunSettings&)>& adjust, const TMadeRun& made);
    // A lesson takes the place of an example's explanation.
    void started();

public slots:
    void ShowList();
    void Start(int lesson);
    // The next step: from the question only once an answer is chosen.
    void Next();
    void Back();
    void Choose(int choice);
    void Close();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* MakeListPage();
    QWidget* MakeLessonPage();
    void ShowStep();
    void Run(const TLessonRun& run, bool answer);
    void ShowClaim(const QString& photograph);
    void Fit();

    QWidget* FWindow;
    TWindowPanels* FPanels;
    TRememberedSettings* FRemembered;
    QAction* ActLessons;
    QWidget* FListPage;
    QWidget* FLessonPage;
    QListWidget* FList;
    QLabel* LTitle;
    QLabel* LStep;
    QLabel* LText;
    QButtonGroup* FChoices;
    QLabel* LVerdict;
    QLabel* LClaim;
    QPushButton* BBack;
    QPushButton* BNext;
    int FLesson = -1;
    TStep FStep = TStep::First;
    int FChoice = -1;
    // The last run asked for: a claim is shown for the answer's run only.
    int FRunRequest = 0;
    int FFittedWidth = 0;
};
