// The profile panel: View > Profile, a click or a right-drag in an image,
// the plot under the designed controls and its hover readout.
#include <gtest/gtest.h>

#include <QAction>
#include <QLayout>
#include <QTest>
#include <cmath>
#include <functional>

#include "FormControls.h"
#include "profile/ProfilePlot.h"
#include "core/display/ValueScale.h"

namespace {

// Follows the profile panel from the choice of a row, column or line to the plotted values and the
// mark drawn in the image. Each test runs the 2-D demo before choosing a profile, because the
// values are read from the core's last run; then it sends actions and mouse events to the form and
// compares the plot with that run, or the mark with the grabbed pixels. The fixture turns an error
// box into a failure and keeps the window's size from before a panel was shown, against which the
// panel's growth is measured.
TProfilePlot* ProfilePanel(const TForm1& form) { return FormControls::Find<TProfilePlot>(form, "ProfilePanel"); }
QAction* Action(const TForm1& form, const char* name) { return FormControls::Find<QAction>(form, name); }

class WindowProfile : public testing::Test {
protected:
    TForm1 form;
    QSize designed;

    void SetUp() override
    {
        form.Prompts()->ShowErrorBox = [](const QString& title, const QString& text) {
            ADD_FAILURE() << title.toStdString() << ": " << text.toStdString();
        };
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        designed = form.size();
    }

    // Handles queued events and then forces the layout, so the size returned already counts a
    // panel just shown or hidden.
    QSize Settled()
    {
        QCoreApplication::processEvents();
        form.layout()->activate();
        return form.size();
    }
};

TEST_F(WindowProfile, ARowOfTheSpectrumIsPlottedUnderTheControlsWhileChosen)
{
    EXPECT_FALSE(ProfilePanel(form)->isVisible());
    CBReorder(form)->setChecked(false);
    QTest::mouseClick(But2DFFT(form), Qt::LeftButton);
    EXPECT_FALSE(ProfilePanel(form)->isVisible()) << "no profile chosen yet";
    EXPECT_EQ(Settled(), designed);

    Action(form, "ActProfileRow")->trigger();
    ASSERT_TRUE(ProfilePanel(form)->isVisible());
    EXPECT_EQ(Settled(), designed + QSize(0, ProfilePanel(form)->height()));
    // QRect::bottom() is the last row inside the rectangle, top + height - 1, so the next row down
    // is one more.
    EXPECT_EQ(ProfilePanel(form)->geometry().top(), ClientArea(form)->geometry().bottom() + 1);

    // A click on the output picks the row under it.
    QTest::mouseClick(Image2(form), Qt::LeftButton, {}, QPoint(40, 70));
    const TRunRecord& record = form.Core().LastRun();
    const TProfile& profile = ProfilePanel(form)->Profile();
    ASSERT_EQ(profile.values.size(), record.result[70].size());
    // Compared exactly: the plot has to hold the modulus itself, not a value scaled or rounded for
    // display.
    for (std::size_t c = 0; c < profile.values.size(); ++c)
        EXPECT_EQ(profile.values[c], std::hypot(record.result[70][c].Re, record.result[70][c].Im)) << c;
    EXPECT_EQ(profile.scale.Caption(), OutputScale(record).Caption());

    // The value under the mouse on the plot.
    TProfilePlot* plot = ProfilePanel(form);
    const QPoint over(plot->width() / 2, plot->height() / 2);
    QTest::mouseMove(plot, over);
    const int sample = plot->SampleAt(over);
    ASSERT_GE(sample, 0);
    EXPECT_TRUE(plot->HoverText().endsWith(QStringLiteral("modulus ") + AxisNumber(profile.values[sample], 5)))
        << plot->HoverText().toStdString();
    EXPECT_TRUE(plot->HoverText().contains(QStringLiteral("row 70, column %1").arg(sample)))
        << plot->HoverText().toStdString();

    // A column through the same click, then none: back to the designed size.
    Action(form, "ActProfileColumn")->trigger();
    EXPECT_EQ(ProfilePanel(form)->Profile().bins.front(), QPoint(40, 0));
    Action(form, "ActProfileNone")->trigger();
    EXPECT_FALSE(ProfilePanel(form)->isVisible());
    EXPECT_EQ(Settled(), designed);
}

TEST_F(WindowProfile, ARightDragDrawsTheLineAndTheNextRunKeepsIt)
{
    QTest::mouseClick(But2DFFT(form), Qt::LeftButton);
    TImageView* input = Image1(form);
    QTest::mousePress(input, Qt::RightButton, {}, QPoint(10, 20));
    // Built by hand so that it carries the right button as held down, which sets a drag apart from
    // a hover; sendEvent delivers it before the release below.
    QMouseEvent move(QEvent::MouseMove, QPointF(60, 45), input->mapToGlobal(QPointF(60, 45)), Qt::NoButton,
                     Qt::RightButton, {});
    QCoreApplication::sendEvent(input, &move);
    QTest::mouseRelease(input, Qt::RightButton, {}, QPoint(60, 45));
    EXPECT_TRUE(Action(form, "ActProfileLine")->isChecked());
    ASSERT_TRUE(ProfilePanel(form)->isVisible());
    const TProfile& profile = ProfilePanel(form)->Profile();
    // From x = 10 to 60 is 50 steps and from y = 20 to 45 only 25; one bin per step of the longer
    // side, both ends counted, makes 51.
    ASSERT_EQ(profile.bins.size(), 51u);
    EXPECT_EQ(profile.bins.front(), QPoint(10, 20));
    EXPECT_EQ(profile.bins.back(), QPoint(60, 45));
    for (std::size_t i = 0; i < profile.bins.size(); ++i)
        EXPECT_EQ(profile.values[i], form.Core().LastRun().input[profile.bins[i].y()][profile.bins[i].x()]);

    // A new run shows the same line through its own input.
    RBPhase(form)->click();
    EXPECT_TRUE(ProfilePanel(form)->isVisible());
    EXPECT_EQ(ProfilePanel(form)->Profile().bins.back(), QPoint(60, 45));
}

}  // namespace

// The row of the view where the profile's mark is drawn most: its dashes
// are orange and black, and no spectrum pixel is orange.
int MarkedRow(const QImage& view)
{
    // Stays -1 when no pixel is orange, since a row must beat 0; of equal rows the topmost wins.
    int best = -1, most = 0;
    for (int y = 0; y < view.height(); ++y) {
        int orange = 0;
        for (int x = 0; x < view.width(); ++x) {
            const QRgb p = view.pixel(x, y);
            // Orange, also half-covered by an antialiased edge; grey has r = g = b.
            const int r = qRed(p), g = qGreen(p), b = qBlue(p);
            // A full orange of 255, 165, 0 passes: 0 < 255, and 1650 lies between 1020 and 2040. A
            // grey of 128 fails, as 384 is not below 128.
            orange += r > 60 && 3 * b < r && 10 * g > 4 * r && 10 * g < 8 * r;
        }
        if (orange > most) most = orange, best = y;
    }
    return best;
}

TEST_F(WindowProfile, TheMarkFollowsItsRowThroughZoomAndResize)
{
    QTest::mouseClick(But2DFFT(form), Qt::LeftButton);
    Action(form, "ActProfileRow")->trigger();
    QTest::mouseClick(Image2(form), Qt::LeftButton, {}, QPoint(40, 70));
    // 70.5 is the middle of row 70: at scale 2 with the image's top at 0 it falls on 141, within
    // the row's 140 to 141.
    const auto expected = [this] {
        TImageView* view = Image2(form);
        return static_cast<int>(std::floor(view->ImageRect().top() + 70.5 * view->Scale()));
    };
    const auto marked = [this] { return MarkedRow(Image2(form)->grab().toImage().convertToFormat(QImage::Format_RGB32)); };
    EXPECT_NEAR(marked(), expected(), 1);
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"zoomed in", [this] { ActZoomIn(form)->trigger(); }},
        {"the window made larger", [this] { form.resize(form.width() + 300, form.height() + 300); }},
    };
    for (const auto& [what, change] : changes) {
        const int before = expected();
        change();
        Settled();
        // Had the row not moved, a mark left at its old place would pass the next check.
        ASSERT_NE(expected(), before) << what << ": the row moved on the screen";
        EXPECT_NEAR(marked(), expected(), 1) << what;
    }
}
