// Help > Lessons: short lessons that ask before they show. Each runs a
// signal, asks what a change to it will do to the spectrum (one of a few
// answers), then runs the changed signal and says why, with a measurement
// on the numbers shown that bears the claim out.
//
// A lesson is a row of Lessons(): a new lesson is one more row, its
// pictures (LessonSamples) and its measurement (LessonClaim).
#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "core/run/RunSettings.h"
#include "core/signals/Samples.h"

// A run a lesson shows: a generated signal (the controls then show its
// text, to be played with), or samples made from such signals.
struct TLessonRun {
    QString signal;  // core/signals/SignalRecipe.h; empty when `make` makes the samples
    int size = 128;  // samples per axis
    // The samples at `size` per axis; `photograph` is the test photograph's file.
    std::function<TSamples(int size, const QString& photograph)> make;
    QString caption;  // what the left picture is, for the status line
    TDisplayMapping mapping = TDisplayMapping::Linear;
    TWindowChoice window;
    TOutputKind kind = okModule;
};

struct TLessonQuestion {
    QString text;
    QStringList choices;
    int answer = 0;  // the right choice's index
};

// What a lesson measured, in words with its numbers, and whether the
// numbers bear the lesson's claim out.
struct TLessonClaim {
    QString text;
    bool holds = false;
};

struct TLesson {
    QString id;     // short, for object names and tests
    QString title;  // in the list of lessons
    TLessonRun first;
    QString firstText;  // what the first run shows
    TLessonQuestion question;
    TLessonRun answer;
    QString answerText;  // why the answer is what it is
    // Measured on the lesson's own samples, made from the test photograph's file.
    std::function<TLessonClaim(const QString& photograph)> claim;
};

// Every lesson, in the order they are taught.
const std::vector<TLesson>& Lessons();

// The samples the run shows: its signal generated (the photo term from
// `photograph`), or made. Raises what GenerateSignal raises.
TSamples LessonSamples(const TLessonRun& run, const QString& photograph);

// The letter of a choice, "A" for 0.
QString ChoiceLetter(int choice);
