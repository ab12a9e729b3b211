/*
 * Drives a real TForm1 with simulated mouse clicks and key strokes and checks the outcome in the
 * widgets, in the pixel surfaces held by Core() and in grabs of the client area. The fixture puts
 * a recorder in place of the error box and makes an empty temporary folder the current one, so the
 * photograph demo finds no vobix.bmp until a test writes it. Some tests type a bad pulse size on
 * purpose: a failing run then leaves one recorded error, and the length of the list counts the
 * runs. A demo has to be chosen first there, since options run nothing before it.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>

#include "BmpFiles.h"
#include "FormControls.h"
#include "views/ImageView.h"
#include "SurfaceProbe.h"
#include "UnitMain_KEP.h"

namespace {

// Has one plain signature for all widget classes, so its instances can be stored as function
// pointers in a table. A derived class also passes, and a null object gives false.
template <class Type>
bool IsA(const QObject* object)
{
    return dynamic_cast<const Type*>(object) != nullptr;
}

struct ShownError {
    QString title, text;
};

// GoogleTest builds a new fixture for each test, so the form, the error list and the folder start
// fresh and no test depends on another.
class Window : public testing::Test {
protected:
    TForm1 form;
    std::vector<ShownError> errors;
    QTemporaryDir dir;
    // Read while the fixture is constructed, before SetUp changes the current folder.
    QString oldDir = QDir::currentPath();

    void SetUp() override
    {
        // Set before the window is shown, so that errors from then on land in the list instead of
        // waiting for someone to close a box.
        form.Prompts()->ShowErrorBox = [this](const QString& title, const QString& text) { errors.push_back({title, text}); };
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        // The photograph is looked up by its bare name in the current folder; an empty one makes
        // its absence certain.
        ASSERT_TRUE(QDir::setCurrent(dir.path()));
    }
    // Runs before the members are destroyed, so the process has left the temporary folder by the
    // time QTemporaryDir removes it.
    void TearDown() override { QDir::setCurrent(oldDir); }

    // Six pixels from the left edge and at half height the click hits the indicator of a check box
    // or radio button, even where the control is wider than its caption.
    void Click(QAbstractButton* button) { QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2)); }

    // Replaces the whole text and sends no Return, so the new size waits for the next run instead
    // of starting one.
    void TypeSize(const QString& text)
    {
        ESize(form)->setFocus();
        ESize(form)->selectAll();
        QTest::keyClick(ESize(form), Qt::Key_Delete);
        QTest::keyClicks(ESize(form), text);
    }

    // A deep copy, so that a later run drawing on the same surface cannot change a picture kept
    // for comparison.
    QImage Output() const { return form.Core().Image2Bitmap().Picture().copy(); }
};

TEST_F(Window, LooksAsDesigned)
{
    EXPECT_EQ(form.windowTitle(), "FFT Demo KEP");
    // The designed 641 x 325 lies below the menu bar and above the status line.
    EXPECT_EQ(form.geometry().topLeft(), QPoint(290, 245));
    // Widget geometry is relative to the parent, so the client area starts at y = menu height, not
    // 0.
    EXPECT_EQ(ClientArea(form)->geometry(), QRect(0, MainMenu(form)->height(), 641, 325));
    EXPECT_EQ(form.geometry().size(), QSize(641, MainMenu(form)->height() + 325 + StatusLine(form)->height()));
    // QRect::bottom() is top + height - 1, the last row inside; the status line starts one further
    // down.
    EXPECT_EQ(StatusLine(form)->geometry().top(), ClientArea(form)->geometry().bottom() + 1);
    EXPECT_EQ(ClientArea(form)->palette().color(QPalette::Window), QColor(0, 128, 128));
    EXPECT_EQ(form.font().pixelSize(), 11);

    // The rectangle is left, top, width and height within the client area. An empty caption marks
    // the two images.
    struct Control {
        QWidget* widget;
        QString caption;
        QRect designed;
    };
    const Control controls[] = {
        {Image1(form), "", {8, 24, 257, 257}},
        {Image2(form), "", {272, 24, 257, 257}},
        {Label1(form), "Input Signal", {112, 8, 56, 13}},
        {Label2(form), "Output Signal", {368, 8, 64, 13}},
        {Label3(form), "Show Output:", {544, 192, 65, 13}},
        {Label4(form), "Quadrants:", {544, 96, 52, 13}},
        {Label5(form), "Restore with:", {544, 144, 62, 13}},
        {Label6(form), "Pulse size:", {544, 8, 50, 13}},
        {But2DFFT(form), "2D FFT", {540, 60, 43, 21}},
        {But1DFFT(form), "1D FFT", {540, 36, 89, 21}},
        {CBReorder(form), "Reorder", {544, 112, 59, 17}},
        {CBInvFFT(form), "InvFFT", {544, 160, 59, 17}},
        {RBModule(form), "Module", {544, 208, 58, 17}},
        {RBPhase(form), "Phase", {544, 224, 58, 17}},
        {RBReal(form), "Real", {544, 240, 58, 17}},
        {RBImag(form), "Imag", {544, 256, 58, 17}},
        {ESize(form), "8", {596, 6, 26, 21}},
        {BVobix(form), "Vobix", {586, 60, 43, 21}},
    };
    for (const Control& c : controls) {
        // The designed positions can be compared with geometry() only if the client area is the
        // direct parent.
        EXPECT_EQ(c.widget->parentWidget(), ClientArea(form));
        const QRect g = c.widget->geometry();
        const QString name = c.caption.isEmpty() ? QStringLiteral("image") : c.caption;
        EXPECT_EQ(g.topLeft(), c.designed.topLeft()) << name.toStdString();
        EXPECT_EQ(g.height(), c.designed.height()) << name.toStdString();
        // Captions may need more room in this font; a control is never narrower.
        EXPECT_GE(g.width(), c.designed.width()) << name.toStdString();
        // The cast gives null for the images and the size box, so their caption is not compared
        // here; the size box's text is checked after the loop.
        if (auto* label = qobject_cast<QLabel*>(c.widget)) {
            EXPECT_EQ(label->text(), c.caption);
        }
        if (auto* button = qobject_cast<QAbstractButton*>(c.widget)) {
            EXPECT_EQ(button->text(), c.caption);
            EXPECT_GE(g.width(), button->fontMetrics().horizontalAdvance(c.caption)) << name.toStdString();
        }
    }
    EXPECT_EQ(ESize(form)->text(), "8");
    // Labels on the right do not run into the controls beside them.
    EXPECT_LE(Label6(form)->geometry().right(), ESize(form)->geometry().left() - 1);
}

// Tests and accessibility tools find the controls by their field names.
TEST_F(Window, EveryControlHasItsFieldNameAsObjectName)
{
    // The type name serves the failure message alone; the function pointer does the checking.
    struct Named {
        const char* name;
        const char* type;
        bool (*isOfType)(const QObject*);
    };
    const Named controls[] = {
        {"But1DFFT", "QPushButton", IsA<QPushButton>},
        {"But2DFFT", "QPushButton", IsA<QPushButton>},
        {"BVobix", "QPushButton", IsA<QPushButton>},
        {"Image1", "TImageView", IsA<TImageView>},
        {"Image2", "TImageView", IsA<TImageView>},
        {"CBReorder", "QCheckBox", IsA<QCheckBox>},
        {"CBInvFFT", "QCheckBox", IsA<QCheckBox>},
        {"RBModule", "QRadioButton", IsA<QRadioButton>},
        {"RBPhase", "QRadioButton", IsA<QRadioButton>},
        {"RBReal", "QRadioButton", IsA<QRadioButton>},
        {"RBImag", "QRadioButton", IsA<QRadioButton>},
        {"Label1", "QLabel", IsA<QLabel>},
        {"Label2", "QLabel", IsA<QLabel>},
        {"Label3", "QLabel", IsA<QLabel>},
        {"Label4", "QLabel", IsA<QLabel>},
        {"Label5", "QLabel", IsA<QLabel>},
        {"Label6", "QLabel", IsA<QLabel>},
        {"ESize", "QLineEdit", IsA<QLineEdit>},
        {"LDemoMode", "QLabel", IsA<QLabel>},
        {"MainMenu", "QMenuBar", IsA<QMenuBar>},
        {"ClientArea", "QWidget", IsA<QWidget>},
        {"StatusLine", "QStatusBar", IsA<QStatusBar>},
        {"LStatus", "QLabel", IsA<QLabel>},
        {"LBusy", "QLabel", IsA<QLabel>},
        {"PBusy", "QProgressBar", IsA<QProgressBar>},
        {"ActOpenPicture", "QAction", IsA<QAction>},
        {"ActTestPhotograph", "QAction", IsA<QAction>},
        {"ActSaveInput", "QAction", IsA<QAction>},
        {"ActSaveOutput", "QAction", IsA<QAction>},
        {"ActQuit", "QAction", IsA<QAction>},
        {"ActLogScale", "QAction", IsA<QAction>},
        {"ActAbout", "QAction", IsA<QAction>},
    };
    for (const Named& c : controls) {
        // The search is recursive and asks for plain QObjects, so a second object of the same name
        // is found whatever its class or depth.
        const QList<QObject*> found = form.findChildren<QObject*>(QString::fromLatin1(c.name));
        EXPECT_EQ(found.size(), 1) << c.name;
        // EXPECT_EQ lets the loop go on after a failure, and front() on an empty list would be
        // undefined.
        if (!found.isEmpty()) {
            EXPECT_TRUE(c.isOfType(found.front())) << c.name << " is not a " << c.type;
        }
    }
}

TEST_F(Window, StartsWithNoDemoWhiteImagesAndDefaultOptions)
{
    EXPECT_EQ(form.Core().DemoMode(), TDemo::None);
    EXPECT_EQ(LDemoMode(form)->text(), "Demo mode");
    EXPECT_TRUE(RBModule(form)->isChecked());
    EXPECT_FALSE(RBPhase(form)->isChecked() || RBReal(form)->isChecked() || RBImag(form)->isChecked());
    EXPECT_FALSE(CBReorder(form)->isChecked());
    EXPECT_FALSE(CBInvFFT(form)->isChecked());
    for (const TGreySurface* s : {&form.Core().Image1Bitmap(), &form.Core().Image2Bitmap()}) {
        EXPECT_EQ(s->Width(), 256);
        EXPECT_EQ(CountOf(*s, 255), 256 * 256);
    }
    // The images show their surfaces, white on the teal window.
    const QImage shot = ClientArea(form)->grab().toImage();
    // Control positions are added to image positions: column 100 of the first image is 8 + 100 =
    // 108 in the client area.
    EXPECT_EQ(shot.pixelColor(8 + 100, 24 + 100), QColor(Qt::white));
    EXPECT_EQ(shot.pixelColor(272 + 255, 24 + 255), QColor(Qt::white));
    // The control is 257 wide, columns 8 to 264, but the picture is 256 wide and ends at 263, so
    // the window's colour shows at 264.
    EXPECT_EQ(shot.pixelColor(8 + 256, 24 + 100), QColor(0, 128, 128)) << "the control's last column is not painted";
    EXPECT_EQ(shot.pixelColor(2, 300), QColor(0, 128, 128));
}

TEST_F(Window, TabOrderFollowsTheDesign)
{
    const std::vector<QWidget*> order = {But1DFFT(form), But2DFFT(form), CBReorder(form), CBInvFFT(form),
                                         RBModule(form), RBPhase(form),  RBReal(form),    RBImag(form),
                                         ESize(form),    BVobix(form)};
    std::vector<QWidget*> chain;
    QWidget* w = order.front();
    // The focus chain is a ring that also holds labels and other widgets that take no focus. The
    // walk skips those and stops after as many steps as there are expected controls; an unexpected
    // focusable widget would take a place in the list and fail the comparison.
    for (std::size_t i = 0; i < order.size(); ++i, w = w->nextInFocusChain()) {
        while (w->focusPolicy() == Qt::NoFocus) w = w->nextInFocusChain();
        chain.push_back(w);
    }
    EXPECT_EQ(chain, order);
    EXPECT_EQ(form.focusWidget(), But1DFFT(form));
}

TEST_F(Window, ButtonsRunTheirDemos)
{
    Click(But1DFFT(form));
    EXPECT_EQ(form.Core().DemoMode(), TDemo::Pulse);
    EXPECT_EQ(LDemoMode(form)->text(), "1D FFT Demo");
    EXPECT_EQ(ColumnsAtTop(form.Core().Image2Bitmap()), std::vector<int>{0});

    Click(But2DFFT(form));
    EXPECT_EQ(form.Core().DemoMode(), TDemo::Square);
    EXPECT_EQ(LDemoMode(form)->text(), "2D FFT Demo");
    EXPECT_EQ(Pixel(form.Core().Image1Bitmap(), 128, 128), 255);
    // Without Reorder frequency 0 is in the corner, and it is the brightest value of the square's
    // modulus.
    EXPECT_EQ(Pixel(form.Core().Image2Bitmap(), 0, 0), 255);

    // Must come before the click, which reads the file from the current folder.
    WriteFile(QStringLiteral("vobix.bmp"), BmpBytes(GreyPatternContent()));
    Click(BVobix(form));
    EXPECT_EQ(form.Core().DemoMode(), TDemo::Photograph);
    EXPECT_EQ(LDemoMode(form)->text(), "2D FFT Demo Vobix");
    // Pixel and Pattern take their two coordinates in opposite order.
    EXPECT_EQ(Pixel(form.Core().Image1Bitmap(), 17, 5), Pattern(5, 17));
    EXPECT_TRUE(errors.empty());
    // The caption stays centred between the two images as it grows.
    const QRect caption = LDemoMode(form)->geometry();
    // The sum of left and right is twice the centre, which avoids halves: 536 means 268, the
    // middle of the gap between the images (columns 265 to 271). One unit of slack allows for an
    // odd width.
    EXPECT_NEAR(caption.left() + caption.right(), 235 + 301, 1);
    EXPECT_GE(caption.width(), LDemoMode(form)->fontMetrics().horizontalAdvance(LDemoMode(form)->text()));
}

TEST_F(Window, OptionsChangeNothingBeforeTheFirstDemo)
{
    Click(CBReorder(form));
    Click(CBInvFFT(form));
    Click(RBReal(form));
    EXPECT_EQ(form.Core().DemoMode(), TDemo::None);
    EXPECT_EQ(LDemoMode(form)->text(), "Demo mode");
    // A surface has 65536 pixels at most to count, so the sum reaches 131072 only if both are
    // still entirely white.
    EXPECT_EQ(CountOf(form.Core().Image1Bitmap(), 255) + CountOf(form.Core().Image2Bitmap(), 255), 2 * 256 * 256);
    EXPECT_TRUE(errors.empty());
}

// Each run that fails shows one error box, so the boxes count the runs.
TEST_F(Window, OptionControlsRepeatTheLastDemoOncePerChange)
{
    // Runs with the default size and succeeds, which gives the options a demo to repeat.
    Click(But1DFFT(form));
    TypeSize(QStringLiteral("x1"));
    EXPECT_TRUE(errors.empty()) << "editing the size runs nothing";

    // The numbers are running totals, not runs per click. Selecting Phase also clears Module, yet
    // the total rises just from 3 to 4; clicking Phase again leaves it at 4.
    const std::pair<QAbstractButton*, std::size_t> steps[] = {
        {CBReorder(form), 1}, {CBReorder(form), 2},  // ticking and clearing
        {CBInvFFT(form), 3},  {RBPhase(form), 4},    // a radio button becoming selected
        {RBPhase(form), 4},                         // the selected one clicked again
        {RBModule(form), 5},  {RBImag(form), 6},
    };
    for (const auto& [control, runs] : steps) {
        Click(control);
        EXPECT_EQ(errors.size(), runs) << control->text().toStdString();
    }
    for (const ShownError& e : errors) EXPECT_EQ(e.text, "'x1' is not a valid integer value.");
}

TEST_F(Window, ArrowKeysMoveTheSelectionAndRunOnce)
{
    Click(But2DFFT(form));
    // A number, but below the allowed range, so a run fails and can be counted.
    TypeSize(QStringLiteral("1"));
    RBModule(form)->setFocus();
    QTest::keyClick(RBModule(form), Qt::Key_Down);
    EXPECT_TRUE(RBPhase(form)->isChecked());
    // Two buttons change state, Module off and Phase on, but one run may follow. ASSERT stops here
    // on an empty list, before errors[0] is read.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].text, "Pulse size is out of range [2,255].");
}

TEST_F(Window, ErrorsAreShownTitledWithTheApplicationAndTheWindowStaysUsable)
{
    TypeSize(QStringLiteral("300"));
    Click(But1DFFT(form));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].title, QCoreApplication::applicationName());
    EXPECT_EQ(errors[0].text, "Pulse size is out of range [2,255].");
    // The failed run still becomes the current demo, so a later option change repeats it.
    EXPECT_EQ(form.Core().DemoMode(), TDemo::Pulse);
    EXPECT_EQ(LDemoMode(form)->text(), "1D FFT Demo");
    EXPECT_EQ(CountOf(form.Core().Image1Bitmap(), 0), 256 * 256) << "the pulse cleared its input before the size check";
    // The output keeps its white from the start, because the run failed before drawing it.
    EXPECT_EQ(CountOf(form.Core().Image2Bitmap(), 255), 256 * 256);
    EXPECT_EQ(ClientArea(form)->grab().toImage().pixelColor(8 + 100, 24 + 100), QColor(Qt::black))
        << "the cleared input is shown";

    TypeSize(QStringLiteral("2"));
    Click(But1DFFT(form));
    EXPECT_EQ(errors.size(), 1u);
    // Size 2 gives 2 * (2 div 2) + 1 = 3 columns centred on 128.
    EXPECT_EQ(ColumnsAtTop(form.Core().Image1Bitmap()), (std::vector<int>{127, 128, 129}));
}

TEST_F(Window, AMissingPhotographIsReportedAgainAtEveryOptionChange)
{
    Click(BVobix(form));
    Click(CBInvFFT(form));
    Click(RBReal(form));
    ASSERT_EQ(errors.size(), 3u);
    // The message names the absolute path although the demo asks for a bare file name.
    const QString expected = QStringLiteral("Cannot open file \"%1\". No such file or directory.")
                                 .arg(QDir(dir.path()).absoluteFilePath(QStringLiteral("vobix.bmp")));
    for (const ShownError& e : errors) EXPECT_EQ(e.text, expected);
    EXPECT_EQ(form.Core().DemoMode(), TDemo::Photograph);

    WriteFile(QStringLiteral("vobix.bmp"), BmpBytes(GreyPatternContent()));
    // The same kind of click now succeeds, since a run looks for the file again; the count stays
    // at 3.
    Click(CBInvFFT(form));
    EXPECT_EQ(errors.size(), 3u);
    EXPECT_EQ(Pixel(form.Core().Image1Bitmap(), 9, 200), Pattern(200, 9));
}

TEST_F(Window, TheSelectedOutputKindIsTheFirstSelectedButton)
{
    // Module comes last because it is selected at the start: clicking it first would change
    // nothing and prove little.
    const std::pair<QRadioButton*, TOutputKind> cases[] = {
        {RBPhase(form), okPhase}, {RBReal(form), okReal}, {RBImag(form), okImag}, {RBModule(form), okModule}};
    for (const auto& [button, kind] : cases) {
        Click(button);
        EXPECT_EQ(form.SelectedOutputKind(), kind) << button->text().toStdString();
    }
}

TEST_F(Window, ReorderMovesTheSquaresPeakToTheCentre)
{
    Click(But2DFFT(form));
    const QImage plain = Output();
    Click(CBReorder(form));
    EXPECT_EQ(form.Core().DemoMode(), TDemo::Square);
    EXPECT_NE(Output(), plain);
    // Swapping the quadrants of a 256 x 256 picture moves a point by half its side, so the peak
    // goes from 0, 0 to 128, 128.
    EXPECT_EQ(Pixel(form.Core().Image2Bitmap(), 128, 128), 255);
    EXPECT_LT(Pixel(form.Core().Image2Bitmap(), 0, 0), 255);
    const QImage shot = ClientArea(form)->grab().toImage();
    EXPECT_EQ(shot.pixelColor(272 + 128, 24 + 128), QColor(Qt::white)) << "the new output is shown";
}

}  // namespace
