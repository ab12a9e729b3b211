// View > Colour map and View > Hide phase of small values in the real
// window: what the output view shows, what File > Save writes, what the
// readout says.
#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include "FormControls.h"
#include "views/ImageView.h"
#include "UnitMain_KEP.h"
#include "core/display/DisplayMapping.h"
#include "core/display/ShownImage.h"

namespace {

// Every test gets its own window, whose three prompts are replaced by lambdas that capture the
// fixture and read its fields when called. So a test first sets toSave or threshold and then
// triggers the action; no dialog opens to block the run.
class ColourWindow : public testing::Test {
protected:
    TForm1 form;
    QStringList errors;
    QTemporaryDir dir;
    // Read while the fixture is being built, before SetUp changes directory. TearDown goes back
    // there before the members are destroyed, so dir isn't the current directory when it is
    // removed; some platforms would refuse that.
    QString oldDir = QDir::currentPath();
    QString toSave;
    // Empty stands for a cancelled prompt. A value holding an empty text is different: the user
    // confirmed with nothing typed.
    std::optional<QString> threshold;

    void SetUp() override
    {
        form.Prompts()->ShowErrorBox = [this](const QString&, const QString& text) { errors << text; };
        form.Prompts()->AskFileToSave = [this](const QString&, const QString&) { return TSaveChoice{toSave, QStringLiteral("PNG (*.png)")}; };
        form.Prompts()->AskPhaseThreshold = [this](const QString&) { return threshold; };
        form.show();
        // The tests grab the view and send mouse events, which need a window that is on screen. If
        // it doesn't appear, the failed assertion skips the test body.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        ASSERT_TRUE(QDir::setCurrent(dir.path()));
    }
    void TearDown() override { QDir::setCurrent(oldDir); }

    QAction* Action(const char* name) { return FormControls::Find<QAction>(form, name); }
    // Clicks near the left edge at half height, where a radio button has its indicator. A radio
    // button that is wider than its text doesn't react in the empty space to the right.
    void Click(QAbstractButton* button) { QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2)); }

    // What the output view paints, pixel for pixel.
    QImage OutputView() { return Image2(form)->grab().toImage().convertToFormat(QImage::Format_RGB32).copy(0, 0, 256, 256); }
    // The picture to expect, made from the core's bitmap and last run without going through the
    // view. It is converted to RGB32 like OutputView, because images of different formats don't
    // compare equal.
    QImage Shown(TColourMap map)
    {
        return ShownImage(form.Core().Image2Bitmap(), form.Core().LastRun(), map).convertToFormat(QImage::Format_RGB32);
    }
};

TEST_F(ColourWindow, GreyAndNoHidingAreTheDefaults)
{
    for (const TColourMapName& entry : cColourMapNames) {
        QAction* action = Action(entry.objectName);
        EXPECT_TRUE(action->isCheckable()) << entry.objectName;
        EXPECT_EQ(action->isChecked(), entry.map == TColourMap::Grey) << entry.objectName;
    }
    EXPECT_TRUE(Action("ActHidePhase")->isCheckable());
    EXPECT_FALSE(Action("ActHidePhase")->isChecked());
    // The menu text carries the current threshold in brackets, so the tests read the setting from
    // there.
    EXPECT_TRUE(Action("ActPhaseThreshold")->text().contains(QStringLiteral("(1e-06)")));
}

TEST_F(ColourWindow, AColourMapRecoloursTheOutputWithoutARunAndIsSavedAsShown)
{
    Click(But2DFFT(form));
    Action("ActLogScale")->trigger();
    // Counted after the transform and the switch to the log scale, so that the loop below notices
    // just the runs a colour map would start.
    const std::uint64_t runs = form.RunsStarted();
    const QImage grey = OutputView();
    EXPECT_EQ(grey, form.Core().Image2Bitmap().Picture().convertToFormat(QImage::Format_RGB32));
    for (const TColourMapName& entry : cColourMapNames) {
        Action(entry.objectName)->trigger();
        EXPECT_EQ(form.RunsStarted(), runs) << entry.name;
        EXPECT_EQ(form.SelectedColourMap(), entry.map);
        EXPECT_EQ(OutputView(), Shown(entry.map)) << entry.name;
        // Keeps the comparison above honest: if a map had no effect at all, both of its sides
        // would be the same grey picture.
        if (entry.map != TColourMap::Grey) {
            EXPECT_NE(OutputView(), grey) << entry.name;
        }

        // A file name for each map, so that a save that wrote nothing can't pass on the picture
        // left by the previous map.
        toSave = dir.filePath(QStringLiteral("output-%1.png").arg(QLatin1String(entry.name)));
        Action("ActSaveOutput")->trigger();
        EXPECT_EQ(QImage(toSave).convertToFormat(QImage::Format_RGB32), OutputView()) << entry.name;

        QTest::mouseMove(Image2(form), QPoint(3, 4));
        // Compares two truth values: the readout must name the colour in a colour map and must not
        // do so in grey.
        EXPECT_EQ(LStatus(form)->text().contains(QStringLiteral("colour: ")), entry.map != TColourMap::Grey)
            << LStatus(form)->text().toStdString();
        if (entry.map == TColourMap::Complex) {
            EXPECT_TRUE(LStatus(form)->text().contains(QStringLiteral("hue = phase")));
        }
    }
    // Back to grey: exactly the surface, as before there were colour maps.
    Action("ActColourGrey")->trigger();
    EXPECT_EQ(OutputView(), grey);
    toSave = dir.filePath(QStringLiteral("grey.png"));
    Action("ActSaveOutput")->trigger();
    EXPECT_EQ(QImage(toSave).convertToFormat(QImage::Format_RGB32), grey);
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

TEST_F(ColourWindow, HidingSmallPhasesRepeatsTheDemoAndTheReadoutSaysSo)
{
    Click(But2DFFT(form));
    Click(RBPhase(form));
    // The square's spectrum falls below 1e-3 of its peak between its lobes.
    threshold = QStringLiteral(" 1e-3 ");
    std::uint64_t runs = form.RunsStarted();
    Action("ActPhaseThreshold")->trigger();
    EXPECT_EQ(form.RunsStarted(), runs);  // nothing is hidden yet
    // The typed text had blanks around it; 0.001 in the menu shows that it was still read as a
    // number.
    EXPECT_TRUE(Action("ActPhaseThreshold")->text().contains(QStringLiteral("(0.001)")));

    Action("ActHidePhase")->trigger();
    EXPECT_EQ(form.RunsStarted(), runs + 1);
    const TRunRecord& record = form.Core().LastRun();
    EXPECT_EQ(record.hiddenPhaseThreshold, 1e-3);
    // The first hidden and the first visible bin in row order, kept as view positions for the
    // mouse moves and the pixel checks below.
    std::optional<QPoint> hidden, shown;
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            const bool isHidden = PhaseHidden(record, record.result[y][x]);
            if (isHidden && !hidden) hidden = QPoint(x, y);
            if (!isHidden && !shown) shown = QPoint(x, y);
            if (isHidden) {
                ASSERT_EQ(form.Core().Image2Bitmap().ScanLine(y)[x], cFlatGrey);
            }
        }
    // Both kinds must occur, or the two readout checks would have no bin to point at and would
    // dereference an empty optional.
    ASSERT_TRUE(hidden && shown);
    QTest::mouseMove(Image2(form), *hidden);
    EXPECT_TRUE(LStatus(form)->text().contains(QStringLiteral("phase hidden (modulus below 0.001 x largest)")))
        << LStatus(form)->text().toStdString();
    QTest::mouseMove(Image2(form), *shown);
    EXPECT_TRUE(LStatus(form)->text().contains(QStringLiteral(" rad"))) << LStatus(form)->text().toStdString();
    // In a colour map the hidden bins have the no-data colour.
    Action("ActColourViridis")->trigger();
    EXPECT_EQ(OutputView().pixel(*hidden), cNoDataColour);

    // A text that is no threshold is refused and changes nothing; a cancel neither.
    runs = form.RunsStarted();
    // "small" is no number, -1 and 1.5 are numbers outside the accepted range, and the empty text
    // is a confirmed answer, not a cancel. So four errors are due.
    for (const char* bad : {"small", "-1", "1.5", ""}) {
        threshold = QString::fromLatin1(bad);
        Action("ActPhaseThreshold")->trigger();
    }
    ASSERT_EQ(errors.size(), 4);
    EXPECT_TRUE(errors.front().contains(QStringLiteral("\"small\" is not a phase threshold"))) << errors.front().toStdString();
    // Now the prompt is cancelled: the error count must stay at 4.
    threshold.reset();
    Action("ActPhaseThreshold")->trigger();
    EXPECT_EQ(errors.size(), 4);
    EXPECT_EQ(form.RunsStarted(), runs);
    EXPECT_TRUE(Action("ActPhaseThreshold")->text().contains(QStringLiteral("(0.001)")));

    // Off again: the phase of every bin is shown.
    Action("ActHidePhase")->trigger();
    EXPECT_EQ(form.Core().LastRun().hiddenPhaseThreshold, 0);
    // Looks again at the bin that was flat grey while hidden; it must now have the grey of its own
    // phase.
    EXPECT_NE(form.Core().Image2Bitmap().ScanLine(hidden->y())[hidden->x()], cFlatGrey);
}

}  // namespace

namespace {

// In colour, the phase takes the cyclic map unless one is chosen for it:
// the square's spectrum is real, and its negative values, whose phase
// rounding makes pi or -pi, all look alike.
TEST_F(ColourWindow, InColourThePhaseTakesTheCyclicMapAndKeepsAMapChosenForIt)
{
    Click(RBPhase(form));
    Click(But2DFFT(form));
    EXPECT_EQ(form.SelectedColourMap(), TColourMap::Grey) << "grey stays grey: the demo's own bytes";
    EXPECT_EQ(OutputView(), form.Core().Image2Bitmap().Picture().convertToFormat(QImage::Format_RGB32));

    Click(RBModule(form));
    // Chosen while the modulus is shown, so it must not carry over to the phase on the next click.
    Action("ActColourViridis")->trigger();
    Click(RBPhase(form));
    EXPECT_EQ(form.SelectedColourMap(), TColourMap::Cyclic);
    EXPECT_TRUE(Action("ActColourCyclic")->isChecked());
    EXPECT_FALSE(Action("ActColourViridis")->isChecked());
    const QImage shown = OutputView();
    EXPECT_EQ(shown, Shown(TColourMap::Cyclic));
    const TRunRecord& record = form.Core().LastRun();
    ASSERT_EQ(record.kind, okPhase);
    QSet<QRgb> negative;
    int plus = 0, minus = 0;
    for (int r = 0; r < 256; ++r)
        for (int c = 0; c < 256; ++c) {
            const TComplex z = record.result[r][c];
            // Keeps negative real values whose imaginary part is at most 1e-9 of the largest
            // modulus. For -5 with an imaginary part of 1e-12 the phase is pi, with -1e-12 it is
            // -pi. Hidden bins are skipped because they have the no-data colour.
            if (z.Re >= 0 || std::abs(z.Im) > 1e-9 * record.largestModulus || PhaseHidden(record, z)) continue;
            (z.Im >= 0 ? plus : minus) += 1;
            negative.insert(shown.pixel(c, r));
        }
    // Both signs must occur: with one alone, a single colour would prove nothing about the map
    // being cyclic.
    ASSERT_GT(plus, 0);
    ASSERT_GT(minus, 0) << "rounding gives both pi and -pi";
    // A map with different ends would give two colours here, one for pi and one for -pi.
    EXPECT_EQ(negative.size(), 1);

    // A map chosen while the phase is shown is the phase's; the modulus keeps its own.
    Action("ActColourMagma")->trigger();
    Click(RBModule(form));
    EXPECT_EQ(form.SelectedColourMap(), TColourMap::Viridis);
    EXPECT_TRUE(Action("ActColourViridis")->isChecked());
    Click(RBPhase(form));
    EXPECT_EQ(form.SelectedColourMap(), TColourMap::Magma);
    EXPECT_TRUE(Action("ActColourMagma")->isChecked());
    // Error boxes are just recorded, so this is where one raised by any step above comes to light.
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

}  // namespace
