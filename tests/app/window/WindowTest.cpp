#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>

#include "BmpFiles.h"
#include "ImageView.h"
#include "SurfaceProbe.h"
#include "UnitMain_KEP.h"

namespace {

struct ShownError {
    QString title, text;
};

class Window : public testing::Test {
protected:
    TForm1 form;
    std::vector<ShownError> errors;
    QTemporaryDir dir;
    QString oldDir = QDir::currentPath();

    void SetUp() override
    {
        form.ShowErrorBox = [this](const QString& title, const QString& text) { errors.push_back({title, text}); };
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        ASSERT_TRUE(QDir::setCurrent(dir.path()));
    }
    void TearDown() override { QDir::setCurrent(oldDir); }

    void Click(QAbstractButton* button) { QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2)); }

    void TypeSize(const QString& text)
    {
        form.ESize->setFocus();
        form.ESize->selectAll();
        QTest::keyClick(form.ESize, Qt::Key_Delete);
        QTest::keyClicks(form.ESize, text);
    }

    QImage Output() const { return form.Image2Bitmap.Picture().copy(); }
};

TEST_F(Window, LooksAsDesigned)
{
    EXPECT_EQ(form.windowTitle(), "FFT Demo KEP");
    // The designed 641 x 325 lies below the menu bar and above the status line.
    EXPECT_EQ(form.geometry().topLeft(), QPoint(290, 245));
    EXPECT_EQ(form.ClientArea->geometry(), QRect(0, form.MainMenu->height(), 641, 325));
    EXPECT_EQ(form.geometry().size(), QSize(641, form.MainMenu->height() + 325 + form.StatusLine->height()));
    EXPECT_EQ(form.StatusLine->geometry().top(), form.ClientArea->geometry().bottom() + 1);
    EXPECT_EQ(form.ClientArea->palette().color(QPalette::Window), QColor(0, 128, 128));
    EXPECT_EQ(form.font().pixelSize(), 11);

    struct Control {
        QWidget* widget;
        QString caption;
        QRect designed;
    };
    const Control controls[] = {
        {form.Image1, "", {8, 24, 257, 257}},
        {form.Image2, "", {272, 24, 257, 257}},
        {form.Label1, "Input Signal", {112, 8, 56, 13}},
        {form.Label2, "Output Signal", {368, 8, 64, 13}},
        {form.Label3, "Show Output:", {544, 192, 65, 13}},
        {form.Label4, "Quadrants:", {544, 96, 52, 13}},
        {form.Label5, "Restore with:", {544, 144, 62, 13}},
        {form.Label6, "Pulse size:", {544, 8, 50, 13}},
        {form.But2DFFT, "2D FFT", {540, 60, 43, 21}},
        {form.But1DFFT, "1D FFT", {540, 36, 89, 21}},
        {form.CBReorder, "Reorder", {544, 112, 59, 17}},
        {form.CBInvFFT, "InvFFT", {544, 160, 59, 17}},
        {form.RBModule, "Module", {544, 208, 58, 17}},
        {form.RBPhase, "Phase", {544, 224, 58, 17}},
        {form.RBReal, "Real", {544, 240, 58, 17}},
        {form.RBImag, "Imag", {544, 256, 58, 17}},
        {form.ESize, "8", {596, 6, 26, 21}},
        {form.BVobix, "Vobix", {586, 60, 43, 21}},
    };
    for (const Control& c : controls) {
        EXPECT_EQ(c.widget->parentWidget(), form.ClientArea);
        const QRect g = c.widget->geometry();
        const QString name = c.caption.isEmpty() ? QStringLiteral("image") : c.caption;
        EXPECT_EQ(g.topLeft(), c.designed.topLeft()) << name.toStdString();
        EXPECT_EQ(g.height(), c.designed.height()) << name.toStdString();
        // Captions may need more room in this font; a control is never narrower.
        EXPECT_GE(g.width(), c.designed.width()) << name.toStdString();
        if (auto* label = qobject_cast<QLabel*>(c.widget)) {
            EXPECT_EQ(label->text(), c.caption);
        }
        if (auto* button = qobject_cast<QAbstractButton*>(c.widget)) {
            EXPECT_EQ(button->text(), c.caption);
            EXPECT_GE(g.width(), button->fontMetrics().horizontalAdvance(c.caption)) << name.toStdString();
        }
    }
    EXPECT_EQ(form.ESize->text(), "8");
    // Labels on the right do not run into the controls beside them.
    EXPECT_LE(form.Label6->geometry().right(), form.ESize->geometry().left() - 1);
}

TEST_F(Window, StartsWithNoDemoWhiteImagesAndDefaultOptions)
{
    EXPECT_EQ(form.FDemoMode, 0);
    EXPECT_EQ(form.LDemoMode->text(), "Demo mode");
    EXPECT_TRUE(form.RBModule->isChecked());
    EXPECT_FALSE(form.RBPhase->isChecked() || form.RBReal->isChecked() || form.RBImag->isChecked());
    EXPECT_FALSE(form.CBReorder->isChecked());
    EXPECT_FALSE(form.CBInvFFT->isChecked());
    for (const TGreySurface* s : {&form.Image1Bitmap, &form.Image2Bitmap}) {
        EXPECT_EQ(s->Width(), 256);
        EXPECT_EQ(CountOf(*s, 255), 256 * 256);
    }
    // The images show their surfaces, white on the teal window.
    const QImage shot = form.ClientArea->grab().toImage();
    EXPECT_EQ(shot.pixelColor(8 + 100, 24 + 100), QColor(Qt::white));
    EXPECT_EQ(shot.pixelColor(272 + 255, 24 + 255), QColor(Qt::white));
    EXPECT_EQ(shot.pixelColor(8 + 256, 24 + 100), QColor(0, 128, 128)) << "the control's last column is not painted";
    EXPECT_EQ(shot.pixelColor(2, 300), QColor(0, 128, 128));
}

TEST_F(Window, TabOrderFollowsTheDesign)
{
    const std::vector<QWidget*> order = {form.But1DFFT, form.But2DFFT, form.CBReorder, form.CBInvFFT, form.RBModule,
                                         form.RBPhase,  form.RBReal,   form.RBImag,    form.ESize,    form.BVobix};
    std::vector<QWidget*> chain;
    QWidget* w = order.front();
    for (std::size_t i = 0; i < order.size(); ++i, w = w->nextInFocusChain()) {
        while (w->focusPolicy() == Qt::NoFocus) w = w->nextInFocusChain();
        chain.push_back(w);
    }
    EXPECT_EQ(chain, order);
    EXPECT_EQ(form.focusWidget(), form.But1DFFT);
}

TEST_F(Window, ButtonsRunTheirDemos)
{
    Click(form.But1DFFT);
    EXPECT_EQ(form.FDemoMode, 1);
    EXPECT_EQ(form.LDemoMode->text(), "1D FFT Demo");
    EXPECT_EQ(ColumnsAtTop(form.Image2Bitmap), std::vector<int>{0});

    Click(form.But2DFFT);
    EXPECT_EQ(form.FDemoMode, 2);
    EXPECT_EQ(form.LDemoMode->text(), "2D FFT Demo");
    EXPECT_EQ(Pixel(form.Image1Bitmap, 128, 128), 255);
    EXPECT_EQ(Pixel(form.Image2Bitmap, 0, 0), 255);

    WriteFile(QStringLiteral("vobix.bmp"), BmpBytes(GreyPatternContent()));
    Click(form.BVobix);
    EXPECT_EQ(form.FDemoMode, 3);
    EXPECT_EQ(form.LDemoMode->text(), "2D FFT Demo Vobix");
    EXPECT_EQ(Pixel(form.Image1Bitmap, 17, 5), Pattern(5, 17));
    EXPECT_TRUE(errors.empty());
    // The caption stays centred between the two images as it grows.
    const QRect caption = form.LDemoMode->geometry();
    EXPECT_NEAR(caption.left() + caption.right(), 235 + 301, 1);
    EXPECT_GE(caption.width(), form.LDemoMode->fontMetrics().horizontalAdvance(form.LDemoMode->text()));
}

TEST_F(Window, OptionsChangeNothingBeforeTheFirstDemo)
{
    Click(form.CBReorder);
    Click(form.CBInvFFT);
    Click(form.RBReal);
    EXPECT_EQ(form.FDemoMode, 0);
    EXPECT_EQ(form.LDemoMode->text(), "Demo mode");
    EXPECT_EQ(CountOf(form.Image1Bitmap, 255) + CountOf(form.Image2Bitmap, 255), 2 * 256 * 256);
    EXPECT_TRUE(errors.empty());
}

// Each run that fails shows one error box, so the boxes count the runs.
TEST_F(Window, OptionControlsRepeatTheLastDemoOncePerChange)
{
    Click(form.But1DFFT);
    TypeSize(QStringLiteral("x1"));
    EXPECT_TRUE(errors.empty()) << "editing the size runs nothing";

    const std::pair<QAbstractButton*, std::size_t> steps[] = {
        {form.CBReorder, 1}, {form.CBReorder, 2},  // ticking and clearing
        {form.CBInvFFT, 3},  {form.RBPhase, 4},    // a radio button becoming selected
        {form.RBPhase, 4},                         // the selected one clicked again
        {form.RBModule, 5},  {form.RBImag, 6},
    };
    for (const auto& [control, runs] : steps) {
        Click(control);
        EXPECT_EQ(errors.size(), runs) << control->text().toStdString();
    }
    for (const ShownError& e : errors) EXPECT_EQ(e.text, "'x1' is not a valid integer value.");
}

TEST_F(Window, ArrowKeysMoveTheSelectionAndRunOnce)
{
    Click(form.But2DFFT);
    TypeSize(QStringLiteral("1"));
    form.RBModule->setFocus();
    QTest::keyClick(form.RBModule, Qt::Key_Down);
    EXPECT_TRUE(form.RBPhase->isChecked());
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].text, "Pulse size is out of range [2,255].");
}

TEST_F(Window, ErrorsAreShownTitledWithTheApplicationAndTheWindowStaysUsable)
{
    TypeSize(QStringLiteral("300"));
    Click(form.But1DFFT);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].title, QCoreApplication::applicationName());
    EXPECT_EQ(errors[0].text, "Pulse size is out of range [2,255].");
    EXPECT_EQ(form.FDemoMode, 1);
    EXPECT_EQ(form.LDemoMode->text(), "1D FFT Demo");
    EXPECT_EQ(CountOf(form.Image1Bitmap, 0), 256 * 256) << "the pulse cleared its input before the size check";
    EXPECT_EQ(CountOf(form.Image2Bitmap, 255), 256 * 256);
    EXPECT_EQ(form.ClientArea->grab().toImage().pixelColor(8 + 100, 24 + 100), QColor(Qt::black)) << "the cleared input is shown";

    TypeSize(QStringLiteral("2"));
    Click(form.But1DFFT);
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_EQ(ColumnsAtTop(form.Image1Bitmap), (std::vector<int>{127, 128, 129}));
}

TEST_F(Window, AMissingPhotographIsReportedAgainAtEveryOptionChange)
{
    Click(form.BVobix);
    Click(form.CBInvFFT);
    Click(form.RBReal);
    ASSERT_EQ(errors.size(), 3u);
    const QString expected = QStringLiteral("Cannot open file \"%1\". No such file or directory.")
                                 .arg(QDir(dir.path()).absoluteFilePath(QStringLiteral("vobix.bmp")));
    for (const ShownError& e : errors) EXPECT_EQ(e.text, expected);
    EXPECT_EQ(form.FDemoMode, 3);

    WriteFile(QStringLiteral("vobix.bmp"), BmpBytes(GreyPatternContent()));
    Click(form.CBInvFFT);
    EXPECT_EQ(errors.size(), 3u);
    EXPECT_EQ(Pixel(form.Image1Bitmap, 9, 200), Pattern(200, 9));
}

TEST_F(Window, TheSelectedOutputKindIsTheFirstSelectedButton)
{
    const std::pair<QRadioButton*, TOutputKind> cases[] = {
        {form.RBPhase, okPhase}, {form.RBReal, okReal}, {form.RBImag, okImag}, {form.RBModule, okModule}};
    for (const auto& [button, kind] : cases) {
        Click(button);
        EXPECT_EQ(form.SelectedOutputKind(), kind) << button->text().toStdString();
    }
}

TEST_F(Window, ReorderMovesTheSquaresPeakToTheCentre)
{
    Click(form.But2DFFT);
    const QImage plain = Output();
    Click(form.CBReorder);
    EXPECT_EQ(form.FDemoMode, 2);
    EXPECT_NE(Output(), plain);
    EXPECT_EQ(Pixel(form.Image2Bitmap, 128, 128), 255);
    EXPECT_LT(Pixel(form.Image2Bitmap, 0, 0), 255);
    const QImage shot = form.ClientArea->grab().toImage();
    EXPECT_EQ(shot.pixelColor(272 + 128, 24 + 128), QColor(Qt::white)) << "the new output is shown";
}

}  // namespace
