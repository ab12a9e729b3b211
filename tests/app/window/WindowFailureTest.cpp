// A run that fails in the window: what each image shows, its axes, colour
// bar, colour map and readout must still agree with one another.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

#include "FormControls.h"
#include "views/ImageView.h"
#include "UnitMain_KEP.h"
#include "core/display/ColourMap.h"
#include "core/display/ShownImage.h"

namespace {

class WindowFailure : public testing::Test {
public:  // the cases reach the window through the fixture
    TForm1 form;
    QStringList errors;
    QTemporaryDir dir;  // holds no test photograph
    QString oldDir = QDir::currentPath();

    void SetUp() override
    {
        form.Prompts()->ShowErrorBox = [this](const QString&, const QString& text) { errors << text; };
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        // Large enough for axes and colour bars beside both images.
        const QSize around = form.size() - ClientArea(form)->size();
        form.resize(QSize(1241, 845) + around);
        ASSERT_TRUE(QTest::qWaitFor([&] { return ClientArea(form)->width() == 1241; }, 5000));
        ASSERT_TRUE(QDir::setCurrent(dir.path()));
    }
    void TearDown() override { QDir::setCurrent(oldDir); }

    void Click(QAbstractButton* button) { QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2)); }
    QString ReadoutOver(TImageView* view)
    {
        QTest::mouseMove(view, view->ImageRect().center().toPoint());
        return LStatus(form)->text();
    }
    static bool HasAxes(const TImageView* view) { return !view->Margins().isNull() && view->PaintOverlay != nullptr; }
};

// A failure after a run: which image still shows that run.
TEST_F(WindowFailure, EachImageKeepsTheExtrasOfWhatItStillShows)
{
    struct Case {
        const char* what;
        std::function<void(WindowFailure&)> before;  // a run that finishes
        std::function<void(WindowFailure&)> failing;
        bool inputStillShowsTheRun;
    };
    const Case cases[] = {
        // The pulse clears the input before it reads the size (as designed).
        {"a refused pulse after the square",
         [](WindowFailure& t) { t.Click(But2DFFT(t.form)); },
         [](WindowFailure& t) {
             ESize(t.form)->setText(QStringLiteral("300"));
             t.Click(But1DFFT(t.form));
         },
         false},
        {"a refused square after the pulse",
         [](WindowFailure& t) { t.Click(But1DFFT(t.form)); },
         [](WindowFailure& t) {
             ESize(t.form)->setText(QStringLiteral("300"));
             t.Click(But2DFFT(t.form));
         },
         true},
        {"a missing test photograph after the square",
         [](WindowFailure& t) { t.Click(But2DFFT(t.form)); },
         [](WindowFailure& t) { t.Click(BVobix(t.form)); },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ESize(form)->setText(QStringLiteral("8"));
        CBReorder(form)->setChecked(true);
        FormControls::Find<QAction>(form, "ActColourViridis")->trigger();
        c.before(*this);
        ASSERT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
        const int dimensions = form.Core().LastRun().dimensions;
        const QImage outputBefore = Image2(form)->Image();
        const QString outputReadout = ReadoutOver(Image2(form));

        c.failing(*this);
        ASSERT_EQ(errors.size(), 1);
        errors.clear();

        // The output still shows the run, coloured as selected, with its axes and readout.
        EXPECT_EQ(form.Core().LastRun().dimensions, dimensions);
        EXPECT_EQ(Image2(form)->Image(), outputBefore);
        EXPECT_EQ(Image2(form)->Image(),
                  ShownImage(form.Core().OutputImage(), form.Core().LastRun(), TColourMap::Viridis));
        EXPECT_TRUE(HasAxes(Image2(form)));
        EXPECT_EQ(ReadoutOver(Image2(form)), outputReadout);
        EXPECT_TRUE(outputReadout.contains(QStringLiteral("modulus"))) << outputReadout.toStdString();

        // The input has the run's axes and readout only while it shows the run.
        EXPECT_EQ(HasAxes(Image1(form)), c.inputStillShowsTheRun);
        const QString inputReadout = ReadoutOver(Image1(form));
        if (!c.inputStillShowsTheRun) {
            EXPECT_TRUE(inputReadout.endsWith(QStringLiteral(": 0"))) << inputReadout.toStdString();
        }
        EXPECT_EQ(FormControls::Find<QAction>(form, "ActExportData")->isEnabled(), c.inputStillShowsTheRun);
    }
}

// Started away from the test photograph, the window says where it looks.
TEST_F(WindowFailure, AMissingTestPhotographSaysWhereItIsLookedFor)
{
    Click(BVobix(form));
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors.front().contains(QStringLiteral("vobix.bmp"))) << errors.front().toStdString();
    const QString hint = StatusLine(form)->currentMessage();
    EXPECT_TRUE(hint.contains(QDir::toNativeSeparators(dir.path()))) << hint.toStdString();
    EXPECT_TRUE(hint.contains(QStringLiteral("File > Open picture"))) << hint.toStdString();
}

}  // namespace
