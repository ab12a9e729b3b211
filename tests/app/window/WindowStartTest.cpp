// The window's start: the status line and tool tips that say what to do, the
// log-scale hint, Return in the size box, and what it remembers between starts.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDir>
#include <QDirIterator>
#include <QLineEdit>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <memory>

#include "BmpFiles.h"
#include "FormControls.h"
#include "settings/RememberedSettings.h"
#include "PictureFiles.h"
#include "UnitMain_KEP.h"
#include "WindowSettings.h"

namespace {

const QString cStartMessage = QStringLiteral("Choose a demo: 1D FFT, 2D FFT or Vobix, or open a picture");

class WindowStart : public testing::Test {
protected:
    std::unique_ptr<TForm1> form = NewForm();
    int errorCount = 0;
    QTemporaryDir dir;

    std::unique_ptr<TForm1> NewForm()
    {
        auto window = std::make_unique<TForm1>();
        window->Prompts()->ShowErrorBox = [this](const QString&, const QString&) { ++errorCount; };
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        return window;
    }
    void Click(QAbstractButton* button) { QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2)); }
    void TypeSizeAndReturn(const QString& text)
    {
        ESize(*form)->setFocus();
        ESize(*form)->selectAll();
        QTest::keyClicks(ESize(*form), text);
        QTest::keyClick(ESize(*form), Qt::Key_Return);
    }
    QString Message() const { return StatusLine(*form)->currentMessage(); }
    void Finish()
    {
        form->Runs()->Threads().waitForDone();
        ASSERT_TRUE(QTest::qWaitFor([this] { return !form->PictureRunPending(); }, 120000));
    }
    // How many of the signal's values are the pulse's or square's 255.
    std::size_t Lit() const
    {
        std::size_t count = 0;
        for (const TByteDynArray& row : form->Core().LastRun().input) count += std::count(row.begin(), row.end(), 255);
        return count;
    }
};

TEST_F(WindowStart, TheStatusLineSaysWhatToDoUntilTheFirstAction)
{
    EXPECT_EQ(Message(), cStartMessage);
    EXPECT_EQ(LStatus(*form)->text(), "");
    // Blank images have no readout to give way to.
    QTest::mouseMove(Image2(*form), QPoint(100, 50));
    EXPECT_EQ(Message(), cStartMessage);
    Click(But1DFFT(*form));
    EXPECT_EQ(Message(), "");
}

TEST_F(WindowStart, EveryControlSaysWhatItDoesInOneSentence)
{
    const std::pair<QWidget*, QString> exact[] = {
        {CBReorder(*form), "Swap the quadrants so that frequency 0 is in the centre."},
        {CBInvFFT(*form), "Transform back to the signal; with Reorder ticked the result is the input times a "
                          "checkerboard of +1 and -1."},
    };
    for (const auto& [control, tip] : exact) EXPECT_EQ(control->toolTip(), tip) << control->objectName().toStdString();
    // Every button and the size box, also those added later.
    QList<QWidget*> controls;
    for (QAbstractButton* button : ClientArea(*form)->findChildren<QAbstractButton*>()) controls << button;
    controls << ESize(*form);
    EXPECT_EQ(controls.size(), 10);
    for (QWidget* control : controls) {
        const QString tip = control->toolTip();
        EXPECT_TRUE(tip.endsWith('.') && !tip.chopped(1).contains(QStringLiteral(". ")))
            << control->objectName().toStdString() << ": \"" << tip.toStdString() << "\" is not one sentence";
    }
}

// What the InvFFT tool tip promises is what the demo computes.
TEST_F(WindowStart, InvFFTWithReorderGivesTheInputTimesACheckerboard)
{
    Click(CBReorder(*form));
    Click(CBInvFFT(*form));
    Click(But2DFFT(*form));
    const TRunRecord& run = form->Core().LastRun();
    ASSERT_EQ(run.result.size(), run.input.size());
    double worst = 0;
    for (std::size_t r = 0; r < run.input.size(); ++r)
        for (std::size_t c = 0; c < run.input.size(); ++c) {
            const double sign = (r + c) % 2 == 0 ? 1.0 : -1.0;
            worst = std::max({worst, std::abs(run.result[r][c].Re - sign * run.input[r][c]), std::abs(run.result[r][c].Im)});
        }
    EXPECT_LT(worst, 1e-9);
    EXPECT_GT(Lit(), 0u);
}

TEST_F(WindowStart, ReturnInTheSizeBoxRunsTheLastDemoWithTheNewSize)
{
    TypeSizeAndReturn(QStringLiteral("20"));
    EXPECT_EQ(form->RunsStarted(), 0u) << "no demo yet: nothing to repeat";
    EXPECT_EQ(errorCount, 0);
    struct Case {
        QPushButton* (*button)(const TForm1&);
        QString size;
        int dimensions;
        std::size_t lit;  // the pulse is 2 * (size div 2) + 1 wide, the square as high
    };
    const Case cases[] = {{&But1DFFT, "30", 1, 31}, {&But2DFFT, "20", 2, 21 * 21}, {&But2DFFT, "7", 2, 7 * 7}};
    for (const Case& c : cases) {
        ESize(*form)->setText(QStringLiteral("8"));
        Click(c.button(*form));
        const std::uint64_t runs = form->RunsStarted();
        TypeSizeAndReturn(c.size);
        EXPECT_EQ(form->RunsStarted(), runs + 1) << c.size.toStdString();
        EXPECT_EQ(form->Core().LastRun().dimensions, c.dimensions) << c.size.toStdString();
        EXPECT_EQ(Lit(), c.lit) << c.size.toStdString();
    }
    EXPECT_EQ(errorCount, 0);
}

// The modulus spans more than 1e4 in the photograph (its mean grey times
// 65536 at frequency 0) and the square (20655 at size 8), not in the pulse
// (2295); the log scale, another kind or the transform back (the signal's
// 0..255) need no hint.
TEST_F(WindowStart, AWideLinearModulusSuggestsTheLogScale)
{
    WriteFile(dir.filePath("vobix.bmp"), BmpBytes(GreyPatternContent()));
    form->PhotographFile = dir.filePath("vobix.bmp");
    struct Case {
        const char* name;
        QPushButton* (*button)(const TForm1&);
        QAbstractButton* (*option)(const TForm1&);  // ticked for the run, or none
        bool log;
        bool hint;
    };
    const auto invFFT = [](const TForm1& f) -> QAbstractButton* { return CBInvFFT(f); };
    const auto phase = [](const TForm1& f) -> QAbstractButton* { return RBPhase(f); };
    const Case cases[] = {
        {"photograph", &BVobix, nullptr, false, true},
        {"square", &But2DFFT, nullptr, false, true},
        {"pulse", &But1DFFT, nullptr, false, false},
        {"photograph, log scale", &BVobix, nullptr, true, false},
        {"photograph, phase", &BVobix, phase, false, false},
        {"photograph, transformed back", &BVobix, invFFT, false, false},
    };
    for (const Case& c : cases) {
        form = NewForm();
        form->PhotographFile = dir.filePath("vobix.bmp");
        if (c.log) ActLogScale(*form)->trigger();
        if (c.option) c.option(*form)->setChecked(true);
        Click(c.button(*form));
        EXPECT_EQ(Message().contains("try View > Log scale"), c.hint) << c.name << ": " << Message().toStdString();
    }
    EXPECT_EQ(errorCount, 0);
    // The readout takes its place, and so does the next action.
    form = NewForm();
    Click(But2DFFT(*form));
    ASSERT_FALSE(Message().isEmpty());
    QTest::mouseMove(Image1(*form), QPoint(10, 10));  // from wherever an earlier test left the mouse
    QTest::mouseMove(Image2(*form), QPoint(100, 50));
    EXPECT_EQ(Message(), "");
    EXPECT_TRUE(LStatus(*form)->text().startsWith("Output row 50, column 100")) << LStatus(*form)->text().toStdString();
}

TEST_F(WindowStart, APictureKeepsItsSummaryBesideTheHint)
{
    const QString file = SavePicture(ColourPicture(60, 40, [](int x, int y) { return qRgb(x * 4, y * 6, 90); }),
                                     dir.filePath("mine.png"));
    form->OpenPicture(file);
    Finish();
    EXPECT_TRUE(Message().startsWith("mine.png: 60 x 40 pixels, the centred 40 x 40 transformed; ")) << Message().toStdString();
    EXPECT_TRUE(Message().endsWith("try View > Log scale")) << Message().toStdString();
    EXPECT_EQ(LStatus(*form)->text(), "mine.png: 60 x 40 pixels, the centred 40 x 40 transformed");
}

// The View menu's checkable actions, the window's place and the values
// others add to the registry, all from one start to the next.
TEST_F(WindowStart, ViewSettingsAndGeometryAreRememberedFromOneStartToTheNext)
{
    // A first start shows the defaults.
    EXPECT_FALSE(ActLogScale(*form)->isChecked());
    EXPECT_EQ(form->geometry().topLeft(), QPoint(290, 245));
    int restored = -1;
    form->Remembered()->Remember(QStringLiteral("test/number"), [] { return 7; }, [&](const QVariant& v) { restored = v.toInt(); });
    EXPECT_EQ(restored, -1) << "nothing to put back on a first start";

    ActLogScale(*form)->trigger();
    form->move(100, 120);
    const QRect place = form->frameGeometry();
    ASSERT_NE(place.topLeft(), QPoint(290, 245));
    form->close();
    form = NewForm();

    EXPECT_TRUE(ActLogScale(*form)->isChecked());
    EXPECT_EQ(form->frameGeometry(), place);
    EXPECT_EQ(form->RunsStarted(), 0u) << "putting the settings back runs nothing";
    form->Remembered()->Remember(QStringLiteral("test/number"), [] { return 7; }, [&](const QVariant& v) { restored = v.toInt(); });
    EXPECT_EQ(restored, 7);
    form->Remembered()->Remember(QStringLiteral("test/never-saved"), [] { return 1; }, [&](const QVariant&) { restored = 0; });
    EXPECT_EQ(restored, 7);
    // The first demo uses what was put back.
    Click(But2DFFT(*form));
    EXPECT_EQ(form->Core().LastRun().dimensions, 2);
    EXPECT_EQ(Message().contains("Log scale"), false) << "the log scale is on already";

    // Unticking is remembered as well.
    ActLogScale(*form)->trigger();
    form->close();
    form = NewForm();
    EXPECT_FALSE(ActLogScale(*form)->isChecked());

    // Written where the tests keep their settings, not the user's.
    QDirIterator files(TestSettingsFolder(), {QStringLiteral("*.conf")}, QDir::Files, QDirIterator::Subdirectories);
    EXPECT_TRUE(files.hasNext()) << "no settings file in " << TestSettingsFolder().toStdString();
}

// The colour map (one of an exclusive group), hiding small phases, the
// threshold and the zoom mode come back as they were left.
TEST_F(WindowStart, TheOtherViewSettingsAreRememberedToo)
{
    auto action = [&](const char* name) { return form->findChild<QAction*>(QString::fromLatin1(name)); };
    ASSERT_TRUE(action("ActColourGrey")->isChecked());
    form->Prompts()->AskPhaseThreshold = [](const QString&) { return std::optional<QString>(QStringLiteral("0.001")); };
    action("ActColourMagma")->trigger();
    action("ActHidePhase")->trigger();
    action("ActPhaseThreshold")->trigger();
    Click(But2DFFT(*form));
    action("ActZoom100")->trigger();
    form->close();
    form = NewForm();

    EXPECT_TRUE(action("ActColourMagma")->isChecked());
    EXPECT_FALSE(action("ActColourGrey")->isChecked());
    EXPECT_TRUE(action("ActHidePhase")->isChecked());
    EXPECT_TRUE(action("ActPhaseThreshold")->text().contains("0.001")) << action("ActPhaseThreshold")->text().toStdString();
    EXPECT_TRUE(action("ActZoom100")->isChecked());
    EXPECT_EQ(form->RunsStarted(), 0u);
}

}  // namespace

namespace {

// An example shows what it needs (a linear scale, its own signal) without
// taking the user's settings: they come back at the user's next run and are
// what is remembered, unless the user changed them meanwhile.
TEST_F(WindowStart, ExamplesLeaveTheUsersOwnSettingsAsTheyWere)
{
    auto action = [&](const char* name) { return form->findChild<QAction*>(QString::fromLatin1(name)); };
    QString offered;
    const auto askedSignal = [&offered](const TSignalChoice& current) {
        offered = current.recipe;
        return std::optional<TSignalChoice>();
    };
    form->Prompts()->AskSignal = askedSignal;
    action("ActSignal")->trigger();
    const QString usersSignal = offered;
    action("ActLogScale")->trigger();
    ASSERT_TRUE(action("ActLogScale")->isChecked());

    action("ActExampleLeakageOnBin")->trigger();
    Finish();
    EXPECT_FALSE(action("ActLogScale")->isChecked()) << "the example shows a linear scale";
    Click(But2DFFT(*form));
    EXPECT_TRUE(action("ActLogScale")->isChecked()) << "the user's next run has the user's scale";
    EXPECT_EQ(form->Core().LastRun().mapping, TDisplayMapping::Log);
    action("ActSignal")->trigger();
    EXPECT_EQ(offered, usersSignal);

    // Changed by the user while the example is shown: that stays.
    action("ActExampleLeakageOnBin")->trigger();
    Finish();
    action("ActColourMagma")->trigger();
    action("ActLogScale")->trigger();  // on again, by the user
    Finish();
    action("ActExampleLeakageBetweenBins")->trigger();
    Finish();
    // Closed while an example is shown: the user's settings are remembered.
    form->close();
    form = NewForm();
    form->Prompts()->AskSignal = askedSignal;
    EXPECT_TRUE(action("ActLogScale")->isChecked());
    EXPECT_TRUE(action("ActColourMagma")->isChecked());
    action("ActSignal")->trigger();
    EXPECT_EQ(offered, usersSignal);
    EXPECT_EQ(errorCount, 0);
}

}  // namespace
