// Help > Lessons: every lesson runs through its three steps in the window,
// each step showing the run it speaks of; the answer's verdict follows the
// choice, and its measurement bears the lesson out.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <cmath>

#include "FormControls.h"
#include "core/lessons/Lessons.h"
#include "lessons/LessonPanel.h"

namespace {

// Runs the lessons in a real window and checks that each step shows the run it speaks of. A test
// starts a lesson from the list or on the panel, moves it from step to step by buttons, keys or
// direct calls, and reads the outcome from the panel and the core's last run. Settle has to come
// between a step that starts a run and ExpectShows, which compares that last run with samples made
// afresh from the lesson. Error boxes are replaced by a list of texts, so a failing run neither
// blocks the test nor goes unseen.
class WindowLessons : public testing::Test {
protected:
    TForm1 form;
    QStringList errors;

    void SetUp() override
    {
        // LessonSamples and the lessons' claims are given this same path, so the expected values
        // come from the picture the window itself is told to read.
        form.PhotographFile = QStringLiteral(FFT_TEST_PHOTOGRAPH);
        form.Prompts()->ShowErrorBox = [this](const QString&, const QString& text) { errors << text; };
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    }

    TLessonPanel* Panel() const { return FormControls::Find<TLessonPanel>(form, "LessonPanel"); }
    template <typename T>
    T* Part(const char* name) const
    {
        return FormControls::Find<T>(form, name);
    }

    // Waits up to a minute for the picture run, then handles the events still queued. A timeout
    // counts as a failure but returns only from this helper, so the calling test goes on.
    void Settle()
    {
        ASSERT_TRUE(QTest::qWaitFor([this] { return !form.PictureRunPending(); }, 60000));
        QCoreApplication::processEvents();
    }

    // The shown run transformed the run's samples (a window weights them, so those are left out).
    void ExpectShows(const TLessonRun& run, const QString& where)
    {
        const TRunRecord& record = form.Core().LastRun();
        const TSamples samples = LessonSamples(run, form.PhotographFile);
        // One row of samples means a 1-D run, more rows a 2-D one. These two checks are ASSERTs
        // because the loops below index the record by the sizes of the samples.
        ASSERT_EQ(record.dimensions, samples.size() == 1 ? 1 : 2) << where.toStdString();
        ASSERT_EQ(record.result[0].size(), samples[0].size()) << where.toStdString();
        EXPECT_EQ(record.kind, run.kind) << where.toStdString();
        if (run.window.kind != TWindowKind::None) return;
        double largest = 0;
        for (std::size_t r = 0; r < samples.size(); ++r)
            for (std::size_t c = 0; c < samples[r].size(); ++c)
                largest = std::max(
                    largest, std::abs(InputValue(record, static_cast<int>(r), static_cast<int>(c)) - samples[r][c]));
        // Without exact input the record holds whole bytes, so a sample of 99.6 kept as 100 is 0.4
        // off and still passes; exact values have to agree to 1e-9.
        EXPECT_LE(largest, record.exactInput.empty() ? 0.5 : 1e-9) << where.toStdString();
    }
};

TEST_F(WindowLessons, EveryLessonRunsThroughItsStepsToTheList)
{
    Part<QAction>("ActLessons")->trigger();
    ASSERT_TRUE(Panel()->isVisible());
    EXPECT_EQ(Part<QListWidget>("LessonList")->count(), static_cast<int>(Lessons().size()));
    Part<QPushButton>("BStartLesson")->click();
    QPushButton* next = Part<QPushButton>("BLessonNext");
    for (std::size_t i = 0; i < Lessons().size(); ++i) {
        const TLesson& lesson = Lessons()[i];
        const QString where = lesson.id;
        // The first lesson was started by the button above, each later one by the last click of
        // the pass before.
        ASSERT_EQ(Panel()->Lesson(), static_cast<int>(i));
        EXPECT_EQ(Panel()->Step(), TLessonPanel::TStep::First);
        Settle();
        ExpectShows(lesson.first, where + QStringLiteral(", first"));
        EXPECT_EQ(Part<QLabel>("LLessonText")->text(), lesson.firstText);

        next->click();
        EXPECT_EQ(Panel()->Step(), TLessonPanel::TStep::Question);
        EXPECT_FALSE(next->isEnabled()) << "an answer comes after a choice";
        EXPECT_TRUE(Part<QAbstractButton>("RBLessonChoiceA")->isVisible());
        next->click();
        EXPECT_EQ(Panel()->Step(), TLessonPanel::TStep::Question);
        // Right for even lessons, wrong for odd ones.
        const int right = lesson.question.answer;
        // With three choices and the right one at 2, an odd lesson picks (2 + 1) % 3 = 0, so both
        // verdicts get tested.
        const int chosen = i % 2 == 0 ? right : (right + 1) % static_cast<int>(lesson.question.choices.size());
        Part<QAbstractButton>(QStringLiteral("RBLessonChoice%1").arg(ChoiceLetter(chosen)).toLatin1().constData())
            ->click();
        ASSERT_TRUE(next->isEnabled());
        next->click();
        EXPECT_EQ(Panel()->Step(), TLessonPanel::TStep::Answer);
        Settle();
        ExpectShows(lesson.answer, where + QStringLiteral(", answer"));
        const QString verdict = Part<QLabel>("LLessonVerdict")->text();
        EXPECT_TRUE(verdict.startsWith(chosen == right ? QStringLiteral("Right") : QStringLiteral("Not quite")))
            << verdict.toStdString();
        EXPECT_TRUE(verdict.contains(lesson.question.choices[right])) << verdict.toStdString();
        const QString claim = Part<QLabel>("LLessonClaim")->text();
        EXPECT_EQ(claim, QStringLiteral("Measured: ") + lesson.claim(form.PhotographFile).text);
        EXPECT_FALSE(Part<QAbstractButton>("RBLessonChoiceA")->isVisible());
        next->click();
    }
    // The click after the last answer ends the lessons: -1 stands for no lesson running, and the
    // list is back.
    EXPECT_EQ(Panel()->Lesson(), -1);
    EXPECT_TRUE(Part<QListWidget>("LessonList")->isVisible());
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
}

// Back from the answer to the question shows the first run again; the choice stays.
TEST_F(WindowLessons, BackShowsTheRunTheStepSpeaksOf)
{
    Part<QAction>("ActLessons")->trigger();
    Part<QListWidget>("LessonList")->setCurrentRow(1);
    Part<QPushButton>("BStartLesson")->click();
    const TLesson& lesson = Lessons()[1];
    Settle();
    Panel()->Next();
    Panel()->Choose(lesson.question.answer);
    Panel()->Next();
    Settle();
    ExpectShows(lesson.answer, QStringLiteral("answer"));
    Part<QPushButton>("BLessonBack")->click();
    // Going back starts a run; read too early, the last run could still be the answer's.
    Settle();
    EXPECT_EQ(Panel()->Step(), TLessonPanel::TStep::Question);
    ExpectShows(lesson.first, QStringLiteral("back at the question"));
    EXPECT_TRUE(Part<QAbstractButton>(
                    QStringLiteral("RBLessonChoice%1").arg(ChoiceLetter(lesson.question.answer)).toLatin1().constData())
                    ->isChecked());
    // Closed, the panel gives the window back its height.
    const int height = form.height();
    Part<QAbstractButton>("BCloseLesson")->click();
    EXPECT_FALSE(Panel()->isVisible());
    EXPECT_LT(form.height(), height);
}

// The keys: A to D choose and Return goes on, while the panel has the focus.
TEST_F(WindowLessons, KeysChooseAndGoOn)
{
    form.activateWindow();
    // Without an active window focusWidget() returns null, and the keys below would have no
    // target.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    Part<QAction>("ActLessons")->trigger();
    QTest::keyClick(Part<QListWidget>("LessonList"), Qt::Key_Return);
    ASSERT_EQ(Panel()->Lesson(), 0);
    Settle();
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    QTest::keyClick(focus, Qt::Key_Return);
    EXPECT_EQ(Panel()->Step(), TLessonPanel::TStep::Question);
    // The focus is asked for before each further key, since a step may move it to another control.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(Panel()->Step(), TLessonPanel::TStep::Question) << "no answer chosen yet";
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_B);
    EXPECT_TRUE(Part<QAbstractButton>("RBLessonChoiceB")->isChecked());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(Panel()->Step(), TLessonPanel::TStep::Answer);
    Settle();
    ExpectShows(Lessons()[0].answer, QStringLiteral("answer"));
}

// A lesson's run that fails (no photograph) leaves the window as it was and says why.
TEST_F(WindowLessons, AFailedRunIsReportedAndLeavesTheWindowAsItWas)
{
    // A finished 2-D run gives the window a state to keep; the photograph's path is broken only
    // afterwards.
    But2DFFT(form)->click();
    Settle();
    const QString status = LStatus(form)->text();
    form.PhotographFile = QStringLiteral("/nonexistent/vobix.bmp");
    Part<QAction>("ActLessons")->trigger();
    // Looked up by its signal, so the test holds when the lessons change order.
    const auto photo = std::find_if(Lessons().begin(), Lessons().end(),
                                    [](const TLesson& l) { return l.first.signal == QStringLiteral("photo"); });
    ASSERT_NE(photo, Lessons().end());
    Panel()->Start(static_cast<int>(photo - Lessons().begin()));
    Settle();
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(form.Core().LastRun().dimensions, 2);
    EXPECT_EQ(LStatus(form)->text(), status);
    // The next step asks for its run again, rather than taking it as shown.
    Panel()->Next();
    Settle();
    // One error from the start and one from this step; had the failed run been taken as shown,
    // there would still be one.
    EXPECT_EQ(errors.size(), 2);
    EXPECT_EQ(LStatus(form)->text(), status);
}

}  // namespace
