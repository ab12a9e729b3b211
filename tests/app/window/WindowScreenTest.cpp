// The panels that grow the window (profile, filter tool bar, an example's
// explanation) never take it past the screen's free height.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <vector>

#include "FormControls.h"
#include "views/ImageView.h"
#include "UnitMain_KEP.h"

namespace {

QAction* Action(const TForm1& form, const char* name) { return FormControls::Find<QAction>(form, name); }

class WindowScreen : public testing::Test {
protected:
    TForm1 form;
    QStringList errors;

    void SetUp() override
    {
        form.Prompts()->ShowErrorBox = [this](const QString&, const QString& text) { errors << text; };
        form.PhotographFile = QStringLiteral(FFT_TEST_PHOTOGRAPH);
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    }
    int FreeHeight() const { return form.screen()->availableGeometry().height(); }
    void Settle()
    {
        ASSERT_TRUE(QTest::qWaitFor([this] { return !form.PictureRunPending() && !form.Filter()->FilterPending(); }, 120000));
    }
    void ShowPanels(const std::vector<const char*>& actions)
    {
        for (const char* action : actions) {
            Action(form, action)->trigger();
            Settle();
            EXPECT_LE(form.frameGeometry().height(), FreeHeight()) << action;
        }
    }
};

TEST_F(WindowScreen, PanelsGrowTheWindowOnlyAsFarAsTheScreenAllowsAndGiveTheRoomBack)
{
    QTest::mouseClick(But2DFFT(form), Qt::LeftButton, {}, QPoint(6, 8));
    ASSERT_TRUE(errors.isEmpty());
    const int designed = form.height();
    // The example shows its text and starts filter mode.
    const std::vector<const char*> all = {"ActExampleRemoveStripes", "ActProfileRow"};
    struct Case {
        const char* what;
        int startHeight;  // the window's, before any panel
    };
    const Case cases[] = {
        {"at the designed size", designed},
        {"near the bottom of the screen", FreeHeight() - 60},
    };
    ASSERT_GT(FreeHeight() - 60, designed) << "the screen is too small to tell the cases apart";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        form.resize(form.width(), c.startHeight);
        ASSERT_TRUE(QTest::qWaitFor([&] { return form.height() == c.startHeight; }, 5000));
        ShowPanels(all);
        EXPECT_TRUE(FormControls::Find<QWidget>(form, "ProfilePanel")->isVisible());
        EXPECT_TRUE(FormControls::Find<QWidget>(form, "FilterBar")->isVisible());
        EXPECT_TRUE(FormControls::Find<QWidget>(form, "ExplanationPanel")->isVisible());
        EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
        if (c.startHeight > designed) {
            EXPECT_EQ(form.frameGeometry().height(), FreeHeight()) << "as high as the screen lets it be";
        }
        // Each panel gives back what it took.
        Action(form, "ActProfileNone")->trigger();
        Action(form, "ActToolNone")->trigger();
        FormControls::Find<QWidget>(form, "ExplanationPanel")->findChild<QAbstractButton*>()->click();
        Settle();
        EXPECT_EQ(form.height(), c.startHeight);
    }
}

}  // namespace

namespace {

// The rough edges a new user named: no room for axes at the designed size,
// no shortcut for Log scale, no copy of an image, save dialogs that offer
// no name.
TEST_F(WindowScreen, LargerViewsShowTheAxesWithinTheScreen)
{
    QTest::mouseClick(But2DFFT(form), Qt::LeftButton, {}, QPoint(6, 8));
    for (TImageView* view : {Image1(form), Image2(form)}) ASSERT_TRUE(view->Margins().isNull());
    const int before = form.width();
    Action(form, "ActLargerViews")->trigger();
    const int freeWidth = form.screen()->availableGeometry().width();
    // On a screen wide enough the axes show; on a narrower one (Qt's
    // offscreen screen is 800 pixels wide) the window takes all its width.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return !Image2(form)->Margins().isNull() || form.frameGeometry().width() == freeWidth; }, 5000));
    EXPECT_GT(form.width(), before);
    for (TImageView* view : {Image1(form), Image2(form)}) {
        EXPECT_EQ(view->Margins().isNull(), Image2(form)->Margins().isNull()) << "both or neither";
        EXPECT_GE(view->Scale(), 1.0) << "the image no smaller than before";
    }
    EXPECT_LE(form.frameGeometry().height(), FreeHeight());
    EXPECT_LE(form.frameGeometry().width(), freeWidth);
}

TEST_F(WindowScreen, ImagesAreCopiedAsShownAndLogScaleHasAKey)
{
    EXPECT_EQ(Action(form, "ActLogScale")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_L));
    QTest::mouseClick(But2DFFT(form), Qt::LeftButton, {}, QPoint(6, 8));
    Action(form, "ActColourViridis")->trigger();
    Action(form, "ActCopyOutput")->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32),
              Image2(form)->Image().convertToFormat(QImage::Format_RGB32));
    Action(form, "ActCopyInput")->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32),
              Image1(form)->Image().convertToFormat(QImage::Format_RGB32));
}

}  // namespace
