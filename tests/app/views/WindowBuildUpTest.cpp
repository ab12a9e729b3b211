// View > Build up: the picture shown rebuilt from its K largest
// coefficients, as --build-up K writes it, and its PSNR as buildup.csv says.
#include <gtest/gtest.h>

#include <QFile>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>

#include "../cli/RenderInProcess.h"
#include "FormControls.h"
#include "PictureFiles.h"
#include "views/BuildUpWindow.h"

namespace {

// Runs one synthetic grey picture through two routes, the window and an in-process command-line
// render, and demands the same grey at each pixel for 50 coefficients. The picture must have
// finished its run before the action is enabled, and the window reads that run. The PSNR is then
// checked against the CSV, and the slider at its low end and its middle.
TEST(WindowBuildUp, TheSliderRebuildsThePictureAsTheCommandLineDoes)
{
    TForm1 form;
    QTemporaryDir dir;
    QStringList errors;
    form.Prompts()->ShowErrorBox = [&](const QString&, const QString& text) { errors << text; };
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    const QString picture = SavePicture(ColourPicture(64, 64,
                                                      [](int x, int y) {
                                                          const int g = (x * 7 + y * y * 3 + (x * y) % 23) % 256;
                                                          return qRgb(g, g, g);
                                                      }),
                                        dir.filePath(QStringLiteral("picture.png")));
    QAction* action = FormControls::Find<QAction>(form, "ActBuildUp");
    EXPECT_FALSE(action->isEnabled()) << "nothing to rebuild before a run";
    form.OpenPicture(picture);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !form.PictureRunPending(); }, 60000));
    ASSERT_TRUE(action->isEnabled());
    action->trigger();
    TBuildUpWindow* window = form.BuildUp();
    ASSERT_TRUE(window->isVisible());
    // A real picture's spectrum mirrors itself, so a bin and its mirror count once. Of the 4096
    // bins, 4 are their own mirrors (indices 0 or 32 on both axes) and the other 4092 form 2046
    // pairs, giving 2050.
    EXPECT_EQ(window->Total(), (64 * 64 + 4) / 2);
    ASSERT_EQ(RunRender({"--render", "photo", "--photo", picture, "--build-up", "50", "--out", dir.filePath("k50")}), 0);
    window->SetCount(50);
    const QImage cli(dir.filePath(QStringLiteral("k50/buildup.png")));
    // Must hold before the loop below, which indexes both images by the command line's size.
    ASSERT_EQ(window->Rebuilt().size(), cli.size());
    int different = 0;
    for (int y = 0; y < cli.height(); ++y)
        for (int x = 0; x < cli.width(); ++x) different += qGray(cli.pixel(x, y)) != qGray(window->Rebuilt().pixel(x, y));
    EXPECT_EQ(different, 0);
    QFile csv(dir.filePath(QStringLiteral("k50/buildup.csv")));
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    double listed = 0;
    // The row for K = 50 starts with "50,", so dropping three characters leaves the PSNR. With no
    // such row, listed stays 0 and the comparison fails.
    for (const QByteArray& line : csv.readAll().split('\n'))
        if (line.startsWith("50,")) listed = line.mid(3).toDouble();
    EXPECT_NEAR(window->Psnr(), listed, 1e-9);
    // The slider's ends: one coefficient, all of them; between, evenly on a log scale.
    auto* slider = FormControls::Find<QSlider>(form, "SBuildUp");
    slider->setValue(slider->minimum());
    EXPECT_EQ(window->Count(), 1);
    slider->setValue((slider->minimum() + slider->maximum()) / 2);
    // Halfway on a log scale from 1 to 2050 is the square root, about 45.3; a linear slider would
    // give about 1025.
    EXPECT_NEAR(window->Count(), std::sqrt(window->Total()), 2);
    window->SetCount(window->Total());
    // With every coefficient in use the error is zero, and PSNR divides by it, hence infinity
    // rather than a large number.
    EXPECT_TRUE(std::isinf(window->Psnr()));
    EXPECT_TRUE(FormControls::Find<QLabel>(form, "LBuildUp")->text().contains("the picture itself"));
    EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
}

}  // namespace
