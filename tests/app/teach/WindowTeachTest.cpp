// View > Teach mode: a bin clicked on the spectrum shown as its grating,
// with the period, direction, amplitude and phase of the grating in the
// picture; "Remove it" and "Keep only it" filter the picture by that pair.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <numbers>

#include "FormControls.h"
#include "PictureFiles.h"
#include "filter/FilterMode.h"
#include "teach/TeachMode.h"

namespace {

constexpr int cSide = 64;

class WindowTeach : public testing::Test {
protected:
    TForm1 form;
    QTemporaryDir dir;
    QStringList errors;

    void SetUp() override
    {
        form.Prompts()->ShowErrorBox = [this](const QString&, const QString& text) { errors << text; };
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    }

    void Settle()
    {
        ASSERT_TRUE(QTest::qWaitFor([this] { return !form.PictureRunPending() && !form.Filter()->FilterPending(); }, 60000));
    }

    // A click on the spectrum view's pixel (column, row).
    void Click(int column, int row)
    {
        TImageView* view = Image2(form);
        const QPointF at = view->ImageRect().topLeft() + QPointF(column + 0.5, row + 0.5) * view->Scale();
        QMouseEvent press(QEvent::MouseButtonPress, at, view->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, {});
        QApplication::sendEvent(view, &press);
    }
};

// Two gratings on mid-grey: each bin clicked is its own, read as made.
TEST_F(WindowTeach, ABinClickedIsTheGratingItStandsFor)
{
    struct Grating {
        int kx, ky;
        double amplitude, phase;
    };
    const Grating gratings[] = {{5, 3, 40, 0.7}, {-2, 9, 25, -1.2}};
    const QString picture = SavePicture(ColourPicture(cSide, cSide,
                                                      [&](int x, int y) {
                                                          double v = 128;
                                                          for (const Grating& g : gratings)
                                                              v += g.amplitude * std::cos(2 * std::numbers::pi *
                                                                                              (g.kx * x + g.ky * y) / cSide +
                                                                                          g.phase);
                                                          const int grey = static_cast<int>(std::lround(v));
                                                          return qRgb(grey, grey, grey);
                                                      }),
                                        dir.filePath(QStringLiteral("gratings.png")));
    form.OpenPicture(picture);
    Settle();
    CBReorder(form)->click();
    Settle();
    FormControls::Find<QAction>(form, "ActTeach")->trigger();
    for (const Grating& g : gratings) {
        // Centred: frequency 0 at (32, 32).
        Click(cSide / 2 + g.kx, cSide / 2 + g.ky);
        const auto& shown = form.Teach()->Shown();
        ASSERT_TRUE(shown.has_value());
        EXPECT_EQ(shown->kx, g.kx);
        EXPECT_EQ(shown->ky, g.ky);
        EXPECT_NEAR(shown->amplitude, g.amplitude, 0.3) << "rounding the picture to grey levels moves it a little";
        EXPECT_NEAR(shown->phase, g.phase, 0.02);
        EXPECT_NEAR(shown->periodPixels, cSide / std::hypot(g.kx, g.ky), 1e-9);
        EXPECT_NEAR(shown->angleDegrees, std::atan2(g.ky, g.kx) * 180 / std::numbers::pi, 1e-9);
        EXPECT_TRUE(FormControls::Find<QLabel>(form, "LTeachWhat")->text().contains(
            QStringLiteral("Bin kx = %1, ky = %2").arg(g.kx).arg(g.ky)));
    }
    // The centre is the mean, its own mirror, of no period.
    Click(cSide / 2, cSide / 2);
    EXPECT_TRUE(form.Teach()->Shown()->ownMirror);
    EXPECT_NEAR(form.Teach()->Shown()->amplitude, 128, 0.5);

    // Removed, the first grating leaves the second on mid-grey; kept alone,
    // it is all that is left (its negative half clamped to black).
    Click(cSide / 2 + 5, cSide / 2 + 3);
    FormControls::Find<QPushButton>(form, "BTeachRemove")->click();
    Settle();
    ASSERT_TRUE(form.Filter()->InFilterMode());
    const auto at = [&](int x, int y) { return qGray(form.Filter()->FilteredPicture().pixel(x, y)); };
    const auto second = [&](int x, int y) {
        return 128 + 25 * std::cos(2 * std::numbers::pi * (-2 * x + 9 * y) / cSide - 1.2);
    };
    for (const QPoint p : {QPoint(0, 0), QPoint(10, 20), QPoint(33, 7)}) EXPECT_NEAR(at(p.x(), p.y()), second(p.x(), p.y()), 1.5);
    FormControls::Find<QPushButton>(form, "BTeachKeepOnly")->click();
    Settle();
    for (const QPoint p : {QPoint(0, 0), QPoint(10, 20), QPoint(33, 7)}) {
        const double wave = 40 * std::cos(2 * std::numbers::pi * (5 * p.x() + 3 * p.y()) / cSide + 0.7);
        EXPECT_NEAR(at(p.x(), p.y()), std::max(0.0, wave), 1.5);
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
}

}  // namespace
