// The window's additions driven as a user would: open, drop, log scale,
// readout, save, about, and picture runs on their own thread.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDragEnterEvent>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <QUrl>

#include "BmpFiles.h"
#include "FormControls.h"
#include "core/files/PictureFile.h"
#include "views/ImageView.h"
#include "PictureFiles.h"
#include "cli/RenderCommand.h"
#include "SurfaceProbe.h"
#include "UnitMain_KEP.h"

// Failures name the text rather than its bytes.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace {

// One entry for each call of the window's error prompt, in order. Tests count the entries and
// compare the text, so errors must be cleared before a step whose own messages are counted from
// zero.
struct ShownError {
    QString title, text;
};

// Shows a real TForm1 and puts lambdas in place of its prompts. A test fills toOpen or toSave,
// sends keys or clicks, lets Finish handle the result and then reads the window. Members are
// destroyed in reverse order, so gate, dir and errors go before the form. Nothing on the form's
// thread pool may still use them once TearDown has returned.
class WindowPicture : public testing::Test {
protected:
    TForm1 form;
    std::vector<ShownError> errors;
    QTemporaryDir dir;
    QString toOpen;
    QString toSave;
    QString saveFilter;
    QString suggested;  // the name the save dialog offered
    // Starts with no permits, so the task that Hold starts blocks in acquire until Release adds
    // one.
    QSemaphore gate;
    // Makes Release harmless without a Hold. A permit released for nobody would stay in gate and
    // let the next Hold's task through at once, so the run meant to wait would not.
    bool holding = false;

    void SetUp() override
    {
        // Recorded instead of shown: a modal box would stop the test until somebody closed it.
        form.Prompts()->ShowErrorBox = [this](const QString& title, const QString& text) { errors.push_back({title, text}); };
        // Reads toOpen when the window asks, so a test sets it before triggering the action. An
        // empty name plays the cancelled dialog.
        form.Prompts()->AskPictureToOpen = [this] { return toOpen; };
        // Keeps the name the window proposes, so that tests can check it, and answers with toSave
        // and saveFilter as they are at that moment.
        form.Prompts()->AskFileToSave = [this](const QString&, const QString& offered) {
            suggested = offered;
            return TSaveChoice{toSave, saveFilter};
        };
        form.show();
        // Simulated mouse moves and the visibility checks need a window that is really on screen.
        // An ASSERT that fails in SetUp also skips the test body.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    }
    void TearDown() override
    {
        // Comes before the wait: a test that an ASSERT ended between Hold and Release leaves the
        // task blocked, and waitForDone would then wait for ever.
        Release();
        form.Runs()->Threads().waitForDone();  // the held task uses `gate`, which goes first
    }

    // Keeps the picture thread busy, so that a picture run waits until Release.
    void Hold()
    {
        holding = true;
        // Start this before opening a picture, so that the picture's run queues behind the blocked
        // task. A test must call Release before Finish, which otherwise waits for a task that
        // cannot end.
        form.Runs()->Threads().start([this] { gate.acquire(); });
    }
    void Release()
    {
        if (holding) gate.release();
        holding = false;
    }
    // Until the picture run has finished and its result has been handled.
    void Finish()
    {
        // This wait blocks without handling events, so a finished run's result is still
        // undelivered after it. The qWaitFor below runs the event loop until the window has taken
        // the result. With no run pending it returns at once, so Finish may also follow a step
        // that started nothing.
        form.Runs()->Threads().waitForDone();
        ASSERT_TRUE(QTest::qWaitFor([this] { return !form.PictureRunPending(); }, 120000));
    }

    // Red grows with x, green with y, and shade shifts red and sets blue, so a single grey value
    // tells which pixel of which picture is shown. Pixel (0, 8) with shade 100 is qRgb(100, 8,
    // 100). Values wrap at 256: x = 300 gives red 44. Using a name again replaces the file.
    QString Picture(const QString& name, int width, int height, int shade = 0)
    {
        return SavePicture(ColourPicture(width, height,
                                         [shade](int x, int y) { return qRgb((x + shade) & 0xFF, y & 0xFF, shade); }),
                           dir.filePath(name));
    }
    void OpenWithKeys(const QString& file)
    {
        // Must be set before the key click, because the prompt reads it while the click is being
        // handled.
        toOpen = file;
        QTest::keyClick(&form, Qt::Key_O, Qt::ControlModifier);
    }
    // Clicks near the left edge at half height, where a check box or radio button has its
    // indicator. These react only on indicator and label, so a click in the middle of a wide one
    // could miss.
    void Click(QAbstractButton* button) { QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2)); }
    QString Status() const { return LStatus(form)->text(); }
    // Sends the drag's two events straight to the form. sendEvent returns after the handler has
    // run, so data may live on this function's stack.
    void Drop(const QString& file)
    {
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(file)});
        QDragEnterEvent enter(QPoint(100, 100), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&form, &enter);
        QDropEvent drop(QPointF(100, 100), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&form, &drop);
    }
    // Gives an empty array if the file cannot be opened. Tests keep a picture's bytes with it,
    // spoil the file and later write the good bytes back.
    static QByteArray ReadAll(const QString& file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // What the window shows, apart from error boxes.
    struct Look {
        // Seen fills these with deep copies, so a later drawing on the surfaces cannot change a
        // Look taken earlier.
        QImage input, output;
        TDemo demoMode;
        QString caption, status, picture;
        bool reorder, invFFT, logScale;
        TOutputKind kind;
        // Compares member by member, and the images by their pixels. Two copies of the same
        // drawing are therefore equal, although their cache keys differ.
        bool operator==(const Look&) const = default;
        // Used by failure messages. Images are shown by cache key, which differs for each copy, so
        // different keys in a message do not prove different pixels; compare the other fields
        // first.
        friend void PrintTo(const Look& l, std::ostream* out)
        {
            *out << "mode " << static_cast<int>(l.demoMode) << " \"" << l.caption.toStdString() << "\", status \"" << l.status.toStdString()
                 << "\", picture \"" << l.picture.toStdString() << "\", reorder " << l.reorder << ", invFFT " << l.invFFT
                 << ", log " << l.logScale << ", kind " << int(l.kind) << ", images " << l.input.cacheKey() << "/"
                 << l.output.cacheKey();
        }
    };
    Look Seen() const
    {
        // The values are matched to Look's members by position. Three neighbouring bools and three
        // neighbouring strings would swap without a compile error if either order changed.
        return {form.Core().Image1Bitmap().Picture().copy(), form.Core().Image2Bitmap().Picture().copy(), form.Core().DemoMode(),
                LDemoMode(form)->text(), Status(), form.CurrentPicture(), CBReorder(form)->isChecked(),
                CBInvFFT(form)->isChecked(), ActLogScale(form)->isChecked(), form.SelectedOutputKind()};
    }

    // The tool tip that resting the mouse at `at` brings up; empty for none.
    static QString ToolTipOver(QWidget* widget, QPoint at)
    {
        // Without hiding the old tip and waiting for it to go, the text of an earlier call could
        // be taken for this one's answer. The fallback text below matches no expected tip, so a
        // tip that stays makes the caller's check fail.
        QToolTip::hideText();  // it goes after a delay
        if (!QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 5000)) return QStringLiteral("(not hidden)");
        // Sent directly, so the test does not depend on the delay before a resting mouse brings up
        // a tip.
        QHelpEvent help(QEvent::ToolTip, at, widget->mapToGlobal(at));
        QApplication::sendEvent(widget, &help);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    }
};

// Follows one window from a picture to a changed file, on to the test photograph and then to the
// square, checking that each step shows its own source and leaves nothing of the one before.
TEST_F(WindowPicture, OpenRunsThePhotographDemoOnThePictureAndOptionsReadItAgain)
{
    OpenWithKeys(Picture("mine.png", 300, 200));
    Finish();
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(form.Core().DemoMode(), TDemo::Photograph);
    EXPECT_EQ(LDemoMode(form)->text(), "2D FFT Demo Picture (Vobix runs it)");
    // The transform takes a centred square whose side is the shorter one: 200 of 300 x 200, which
    // leaves out 50 columns on each side.
    EXPECT_EQ(Status(), "mine.png: 300 x 200 pixels, the centred 200 x 200 transformed");
    // Shown scaled from the centred 200 x 200 (columns 50 to 249).
    EXPECT_EQ(Pixel(form.Core().Image1Bitmap(), 255, 255), qGray(qRgb(50 + 199, 199, 0)));

    Picture("mine.png", 64, 80, 100);  // replaced on disk
    Click(CBReorder(form));
    Finish();
    EXPECT_EQ(Status(), "mine.png: 64 x 80 pixels, the centred 64 x 64 transformed");
    // The centred 64 of 80 rows start at row 8, so the first shown pixel is qRgb(100, 8, 100),
    // grey (1100 + 128 + 500) / 32 = 54. A picture kept in memory from the first reading would
    // give another value.
    EXPECT_EQ(Pixel(form.Core().Image1Bitmap(), 0, 0), qGray(qRgb(100, 8, 100)));
    Click(BVobix(form));  // the photograph demo's button runs the picture too
    Finish();
    // The result has one row for each row of the square, so its size is the side that was
    // transformed.
    EXPECT_EQ(form.Core().LastRun().result.size(), 64u);
    EXPECT_TRUE(errors.empty());

    // Back to the test photograph, which runs as before.
    const QString oldDir = QDir::currentPath();
    // The photograph is looked up in the working folder, and the relative name in the next line is
    // written there too. ASSERT stops the test before that file could land in the folder the tests
    // were started from.
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    WriteFile(QStringLiteral("vobix.bmp"), BmpBytes(GreyPatternContent()));
    // This demo runs to its end inside trigger, as the check for no pending run shows, so the
    // working folder can be put back straight after.
    ActTestPhotograph(form)->trigger();
    QDir::setCurrent(oldDir);
    EXPECT_FALSE(form.PictureRunPending());
    EXPECT_EQ(LDemoMode(form)->text(), "2D FFT Demo Vobix");
    EXPECT_EQ(Pixel(form.Core().Image1Bitmap(), 17, 5), Pattern(5, 17));
    EXPECT_EQ(Status(), "");
    EXPECT_TRUE(errors.empty());

    // Empty from here on, so the Ctrl+O below gets no file. The square drawn just before it must
    // stay the current demo.
    toOpen.clear();  // a cancelled dialog changes nothing
    Click(But2DFFT(form));
    QTest::keyClick(&form, Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(form.Core().DemoMode(), TDemo::Square);
    EXPECT_FALSE(form.PictureRunPending());
}

TEST_F(WindowPicture, ADroppedFileAndTheCommandLineOpenToo)
{
    const QString file = Picture("dropped.bmp", 50, 40);
    // Sends the same events as Drop, but written out, because the test must look at the drag
    // event's acceptance before the drop follows.
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(file)});
    QDragEnterEvent enter(QPoint(100, 100), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&form, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(100, 100), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&form, &drop);
    Finish();
    EXPECT_EQ(Status(), "dropped.bmp: 50 x 40 pixels, the centred 40 x 40 transformed");

    // Text without a file address is turned away when it enters, so no drop is sent for it.
    QMimeData text;
    text.setText(QStringLiteral("no file"));
    QDragEnterEvent refused(QPoint(100, 100), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&form, &refused);
    EXPECT_FALSE(refused.isAccepted());

    // picture is what PictureArgument must return, empty for none; render is what HasCommandLine
    // must return.
    struct Case {
        std::vector<const char*> argv;
        QString picture;
        bool render;
    };
    // One plain word is a picture for the window. An option such as --help, or a second file,
    // hands the whole line to the command line.
    const Case cases[] = {
        {{"FFT_Demo_KEP"}, "", false},
        {{"FFT_Demo_KEP", "photo.png"}, "photo.png", false},
        {{"FFT_Demo_KEP", "--help"}, "", true},
        {{"FFT_Demo_KEP", "a.png", "b.png"}, "", true},
    };
    for (const Case& c : cases) {
        // Holds argc pointers and no null pointer after them, unlike main's own array, so the
        // functions called here have to go by argc.
        std::vector<char*> argv;
        for (const char* a : c.argv) argv.push_back(const_cast<char*>(a));
        const int argc = static_cast<int>(argv.size());
        EXPECT_EQ(PictureArgument(argc, argv.data()), c.picture) << argc;
        EXPECT_EQ(HasCommandLine(argc, argv.data()), c.render) << argc;
    }
}

// `FFT_Demo_KEP FILE` takes the view options the window has, before or
// after the file; anything else goes to the command line's own checks.
TEST_F(WindowPicture, TheWindowStartsOnAPictureWithViewOptions)
{
    struct Case {
        std::vector<const char*> argv;
        std::optional<QString> picture;  // none: the command line, not the window
        // The defaults are the window's plain view, so a row names only the settings its arguments
        // change, in this order.
        bool reorder = false, log = false;
        TOutputKind kind = okModule;
        TColourMap colours = TColourMap::Grey;
    };
    // In the viridis row the option takes one word, so the following "phase" is the file, although
    // it is also a value of --show. The rows without a picture each break one rule: options that
    // exclude each other, a bad value, a size without a unit, an option of the command line, no
    // file, two files or an empty name. The row with --pixel-size, --normalise and --db checks
    // that they are accepted; Case has no fields for their values.
    const Case cases[] = {
        {{"FFT_Demo_KEP", "photo.png"}, "photo.png"},
        {{"FFT_Demo_KEP", "photo.png", "--reorder"}, "photo.png", true},
        {{"FFT_Demo_KEP", "--log", "photo.png", "--reorder", "--show", "phase"}, "photo.png", true, true, okPhase},
        {{"FFT_Demo_KEP", "--colormap", "viridis", "phase"}, "phase", false, false, okModule, TColourMap::Viridis},
        {{"FFT_Demo_KEP", "--show=real", "photo.png"}, "photo.png", false, false, okReal},
        {{"FFT_Demo_KEP", "--pixel-size", "2mm", "--normalise", "unitary", "photo.png", "--db"}, "photo.png"},
        {{"FFT_Demo_KEP", "photo.png", "--db", "--log"}, std::nullopt},
        {{"FFT_Demo_KEP", "photo.png", "--normalise", "sqrt"}, std::nullopt},
        {{"FFT_Demo_KEP", "photo.png", "--pixel-size", "2"}, std::nullopt},
        {{"FFT_Demo_KEP", "photo.png", "--render", "photo"}, std::nullopt},
        {{"FFT_Demo_KEP", "photo.png", "--out", "x"}, std::nullopt},
        {{"FFT_Demo_KEP", "photo.png", "--show", "sideways"}, std::nullopt},
        {{"FFT_Demo_KEP", "--reorder"}, std::nullopt},
        {{"FFT_Demo_KEP", "a.png", "b.png", "--log"}, std::nullopt},
        {{"FFT_Demo_KEP", ""}, std::nullopt},
    };
    for (const Case& c : cases) {
        std::vector<char*> argv;
        for (const char* a : c.argv) argv.push_back(const_cast<char*>(a));
        const int argc = static_cast<int>(argv.size());
        const std::optional<TWindowStart> start = WindowStartArguments(argc, argv.data());
        const std::string what = QStringList(QList<QString>(c.argv.begin(), c.argv.end())).join(' ').toStdString();
        // Must be the exact opposite of having a window start: a line that both claimed, or
        // neither, would open the window and render too, or do nothing.
        EXPECT_EQ(HasCommandLine(argc, argv.data()), !c.picture) << what;
        // ASSERT rather than EXPECT, because the lines below dereference both optionals.
        ASSERT_EQ(start.has_value(), c.picture.has_value()) << what;
        if (!start) continue;
        EXPECT_EQ(start->picture, *c.picture) << what;
        EXPECT_EQ(start->reorder, c.reorder) << what;
        EXPECT_EQ(start->log, c.log) << what;
        EXPECT_EQ(start->kind, c.kind) << what;
        EXPECT_EQ(start->colourMap, c.colours) << what;
    }

    // The window shows the picture with those settings.
    const QString path = SavePicture(ColourPicture(40, 40, [](int x, int y) { return qRgb(x * 6, y * 6, 0); }),
                                     dir.filePath(QStringLiteral("start.png")));
    // argv points into this array's bytes, so it must live until StartWith has its arguments. The
    // path is in the local 8-bit encoding, as a real argv would be.
    const QByteArray file = path.toLocal8Bit();
    std::vector<char*> argv{const_cast<char*>("FFT_Demo_KEP"), const_cast<char*>(file.constData()),
                            const_cast<char*>("--reorder"), const_cast<char*>("--log"),
                            const_cast<char*>("--normalise"), const_cast<char*>("amplitude"),
                            const_cast<char*>("--pixel-size"), const_cast<char*>("2mm")};
    form.StartWith(*WindowStartArguments(static_cast<int>(argv.size()), argv.data()));
    Finish();
    EXPECT_TRUE(CBReorder(form)->isChecked());
    EXPECT_TRUE(ActLogScale(form)->isChecked());
    EXPECT_TRUE(FormControls::Find<QAction>(form, "ActNormaliseAmplitude")->isChecked());
    EXPECT_TRUE(form.Core().LastRun().reordered);
    EXPECT_EQ(form.Core().LastRun().mapping, TDisplayMapping::Log);
    EXPECT_EQ(form.Core().LastRun().normalisation, TNormalisation::Amplitude);
    // The single word "2mm" has to be split into the step 2 and the unit mm.
    EXPECT_EQ(form.Core().LastRun().calibration, (TCalibration{2, QStringLiteral("mm")}));
    EXPECT_EQ(form.CurrentPicture(), path);
}

// Each case starts from the drawn square and must end there, with one message and the same pixels
// in both images.
TEST_F(WindowPicture, BadFilesShowAClearMessageAndChangeNoImage)
{
    Click(But2DFFT(form));
    const QImage input = form.Core().Image1Bitmap().Picture().copy(), output = form.Core().Image2Bitmap().Picture().copy();
    TBmpContent huge = GreyPatternContent();
    // Just the two sides are changed. 100000 x 100000 is 10,000,000,000 pixels, more than an
    // unsigned 32-bit count can hold, so the size has to be refused without a product that wraps
    // round to something small.
    huge.width = huge.height = 100000;
    QFile png(Picture("whole.png", 300, 300));
    png.open(QIODevice::ReadOnly);
    // Each pair is a file and a part of its message. An empty part marks the missing file, whose
    // message has another wording and is compared whole.
    const std::pair<QString, QString> cases[] = {
        {WriteFile(dir.filePath("cut.png"), png.readAll().left(500)), "cannot be read: "},
        {WriteFile(dir.filePath("text.jpg"), "plain text"), "cannot be read: not a picture in a format this program reads."},
        {WriteFile(dir.filePath("huge.bmp"), BmpBytes(huge)), "is 100000 x 100000 pixels, too large"},
        {dir.filePath("missing.png"), ""},
    };
    for (const auto& [file, message] : cases) {
        errors.clear();
        OpenWithKeys(file);
        Finish();
        // Guards errors[0] below, and also proves that a bad file is reported once and not twice.
        ASSERT_EQ(errors.size(), 1u) << file.toStdString();
        const QString& text = errors[0].text;
        if (message.isEmpty())
            EXPECT_EQ(text, QStringLiteral("Cannot open file \"%1\". No such file or directory.").arg(file));
        else
            EXPECT_TRUE(text.startsWith(QStringLiteral("Picture \"%1\" ").arg(file)) && text.contains(message))
                << text.toStdString();
        // The square is still what the window shows and repeats.
        EXPECT_EQ(form.Core().DemoMode(), TDemo::Square);
        // The caption, picture name and both images are checked apart, since a failed opening
        // could change one of them and leave the rest.
        EXPECT_EQ(LDemoMode(form)->text(), "2D FFT Demo");
        EXPECT_TRUE(form.CurrentPicture().isEmpty());
        EXPECT_EQ(form.Core().Image1Bitmap().Picture(), input);
        EXPECT_EQ(form.Core().Image2Bitmap().Picture(), output);
    }
    errors.clear();
    Click(But1DFFT(form));  // still usable
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(form.Core().DemoMode(), TDemo::Pulse);
}

// The test photograph's refusal keeps its fixed text in the error box; the
// status line says which file and why.
TEST_F(WindowPicture, ABrokenPhotographSaysWhichFileAndWhyInTheStatusLine)
{
    // The first 4000 bytes keep the start of the file and lose pixel data, so the failure is about
    // its length and not about an unknown format.
    WriteFile(dir.filePath("vobix.bmp"), BmpBytes(GreyPatternContent()).left(4000));
    const QString oldDir = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    Click(BVobix(form));
    // Put back before the ASSERT, which would leave the test at once and keep later tests in a
    // folder that is deleted with the fixture.
    QDir::setCurrent(oldDir);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].text, "Bitmap image is not valid.");
    // Read from the status bar's own message, not from the label that Status() reads.
    EXPECT_EQ(StatusLine(form)->currentMessage(),
              QStringLiteral("Photograph \"%1\" cannot be read: the file is cut short").arg(dir.filePath("vobix.bmp")));
}

TEST_F(WindowPicture, LogScaleIsOffUntilTickedAndReRunsTheDemo)
{
    EXPECT_FALSE(ActLogScale(form)->isChecked());
    Click(But2DFFT(form));
    // A copy, because the same surface is drawn again when the log scale is ticked.
    const QImage linear = form.Core().Image2Bitmap().Picture().copy();
    ActLogScale(form)->trigger();
    EXPECT_TRUE(ActLogScale(form)->isChecked());
    EXPECT_EQ(form.Core().DemoMode(), TDemo::Square);
    EXPECT_NE(form.Core().Image2Bitmap().Picture(), linear);
    // Passes exactly when the pixel is not black. A value of 0 is compared with 255 and fails; a
    // value of 40 is compared with 0 and passes. The log scale must lift this weak value into
    // sight.
    EXPECT_GT(Pixel(form.Core().Image2Bitmap(), 100, 100), Pixel(form.Core().Image2Bitmap(), 100, 100) == 0 ? 255 : 0);
    ActLogScale(form)->trigger();
    // Turning it off has to bring back the same pixels, so the scale changes how values are shown
    // and leaves the values themselves alone.
    EXPECT_EQ(form.Core().Image2Bitmap().Picture(), linear);
    EXPECT_TRUE(errors.empty());
}

TEST_F(WindowPicture, TheStatusLineReadsTheValueUnderTheMouse)
{
    // (QTest takes the point (0, 0) for the widget's centre, so it is not used.)
    Click(But2DFFT(form));
    // The point is (x, y) but the readout names the row first: (2, 1) is row 1, column 2. Without
    // Reorder, small columns and rows are their own frequencies.
    QTest::mouseMove(Image2(form), QPoint(2, 1));
    EXPECT_TRUE(Status().startsWith("Output row 1, column 2, kx 2, ky 1: modulus ")) << Status().toStdString();
    // Row 124 is the square's topmost row: 9 rows centred on 128 reach from 124 to 132. A readout
    // one row off would show the background.
    QTest::mouseMove(Image1(form), QPoint(128, 124));
    EXPECT_EQ(Status(), "Input row 124, column 128: 255");

    Click(CBReorder(form));  // the 9 x 9 square of 255: its sum is 20655
    QTest::mouseMove(Image2(form), QPoint(128, 127));
    QTest::mouseMove(Image2(form), QPoint(128, 128));
    // With Reorder the zero frequency is at (128, 128), so kx is the column less 128 and ky the
    // row less 128. Its value is the plain sum of the input, 81 * 255 = 20655, which is real and
    // positive and so has phase 0.
    EXPECT_EQ(Status(), "Output row 128, column 128, kx 0, ky 0: modulus 20655, phase 0 rad, real 20655, imaginary 0");
    // Parseval's sums below, agreeing to rounding: 81 pixels of 255.
    const QStringList tip = ToolTipOver(Image2(form), QPoint(128, 128)).split(u'\n');
    // The tip has two lines, the exact values and Parseval's sums; the count is asserted before
    // either is indexed.
    ASSERT_EQ(tip.size(), 2);
    EXPECT_EQ(tip[0], "Exact: modulus 20655, phase 0 rad, real 20655, imaginary 0");
    // 81 pixels of 255 squared: 81 * 65025 = 5267025. The spectrum's sum must be divided by N² to
    // match it.
    EXPECT_TRUE(tip[1].startsWith("Parseval: sum x² = 5267025, sum |X|² / N² = 5267025 (relative difference "))
        << tip[1].toStdString();
    // Takes the last word of the line, for example "1.5e-16)", and cuts off the closing bracket
    // before reading it as a number.
    EXPECT_LT(tip[1].section(u' ', -1).chopped(1).toDouble(), 1e-12) << tip[1].toStdString();
    EXPECT_EQ(ToolTipOver(Image1(form), QPoint(128, 128)), "") << "the input's values are whole numbers";
    // The corner shows both ends of the range: column 0 is 0 - 128 = -128 and row 255 is 255 - 128
    // = 127.
    QTest::mouseMove(Image2(form), QPoint(0, 255));
    EXPECT_TRUE(Status().startsWith("Output row 255, column 0, kx -128, ky 127: ")) << Status().toStdString();

    OpenWithKeys(Picture("big.png", 512, 512));
    Finish();
    QTest::mouseMove(Image1(form), QPoint(100, 50));  // each shown pixel is 2 x 2 of the picture
    EXPECT_EQ(Status(), QStringLiteral("Input row 100, column 200: %1").arg(qGray(qRgb(200 & 0xFF, 100, 0))));
    QTest::mouseMove(Image2(form), QPoint(100, 50));
    // Reorder is still ticked, and the centre is now 256, half of 512. Column 200 gives 200 - 256
    // = -56 and row 100 gives 100 - 256 = -156. The frequencies follow the picture's pixels, not
    // the 256 shown ones.
    EXPECT_TRUE(Status().startsWith("Output row 100, column 200, kx -56, ky -156: modulus ")) << Status().toStdString();
}

// Ctrl+S stands for saving the output; the input is saved through its own action. The two names
// differ in suffix, so both formats are written.
TEST_F(WindowPicture, SaveWritesWhatTheImagesShow)
{
    Click(But2DFFT(form));
    toSave = dir.filePath("output.png");
    QTest::keyClick(&form, Qt::Key_S, Qt::ControlModifier);
    toSave = dir.filePath("input.bmp");
    ActSaveInput(form)->trigger();
    EXPECT_TRUE(errors.empty());
    // Files are loaded in whatever format suits them, and QImage treats images of different
    // formats as unequal, so both sides are converted first.
    EXPECT_EQ(QImage(dir.filePath("output.png")).convertToFormat(QImage::Format_RGB32),
              form.Core().Image2Bitmap().Picture().convertToFormat(QImage::Format_RGB32));
    EXPECT_EQ(QImage(dir.filePath("input.bmp")).convertToFormat(QImage::Format_RGB32),
              form.Core().Image1Bitmap().Picture().convertToFormat(QImage::Format_RGB32));

    // The folder does not exist, so the file cannot be created, and the message must name the path
    // that was asked for.
    toSave = dir.filePath("no/such/folder.png");
    ActSaveOutput(form)->trigger();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(errors[0].text.startsWith(QStringLiteral("Cannot create file \"%1\". ").arg(toSave))) << errors[0].text.toStdString();
}

TEST_F(WindowPicture, ALargePictureRunsWhileTheWindowAnswers)
{
    Click(But2DFFT(form));
    const QImage squareOutput = form.Core().Image2Bitmap().Picture().copy();
    // Holding the run makes the busy state last as long as the checks need, however fast the
    // machine is.
    Hold();
    OpenWithKeys(Picture("large.png", 2048, 1536));
    ASSERT_TRUE(form.PictureRunPending());
    // Waits with the event loop running, since the progress bar need not be visible as soon as the
    // run is pending.
    ASSERT_TRUE(QTest::qWaitFor([this] { return PBusy(form)->isVisible(); }, 60000));
    EXPECT_TRUE(LBusy(form)->isVisible());
    EXPECT_EQ(LBusy(form)->text(), "Transforming…");
    EXPECT_EQ(LBusy(form)->toolTip(),
              "Reading and transforming " + QDir::toNativeSeparators(dir.filePath("large.png")) + "…");
    EXPECT_EQ(Status(), "") << "the images still show the square";
    // The window answers: typing, the readout, the images as they were.
    ESize(form)->setFocus();
    ESize(form)->selectAll();
    // Typing replaces the selected size text while the run is held, which shows that the form's
    // thread is free. It must not start a demo, so the output is compared with the square's
    // further down.
    QTest::keyClicks(ESize(form), QStringLiteral("12"));
    EXPECT_EQ(ESize(form)->text(), "12");
    QTest::mouseMove(Image1(form), QPoint(128, 124));
    EXPECT_EQ(Status(), "Input row 124, column 128: 255");
    EXPECT_TRUE(LBusy(form)->isVisible()) << "the readout does not hide that a run is working";
    EXPECT_EQ(form.Core().Image2Bitmap().Picture(), squareOutput);

    Release();
    Finish();
    EXPECT_TRUE(errors.empty());
    EXPECT_FALSE(PBusy(form)->isVisible());
    EXPECT_FALSE(LBusy(form)->isVisible());
    // The shorter side of 2048 x 1536.
    EXPECT_EQ(form.Core().LastRun().result.size(), 1536u);
    EXPECT_NE(form.Core().Image2Bitmap().Picture(), squareOutput);
    // Outside the 256 x 256 image, so no pixel is under the mouse and the line goes back to
    // describing the picture.
    QTest::mouseMove(Image1(form), QPoint(300, 300));  // leaves the images
    EXPECT_EQ(Status(), "large.png: 2048 x 1536 pixels, the centred 1536 x 1536 transformed");
}

TEST_F(WindowPicture, TheBusyMessageAndAReadoutFitSideBySide)
{
    Click(But2DFFT(form));
    // Remembered because a window that widened itself to make room for the texts would pass the
    // two label checks below.
    const int width = form.width();
    Hold();
    OpenWithKeys(Picture("mine.png", 40, 40));
    ASSERT_TRUE(QTest::qWaitFor([this] { return PBusy(form)->isVisible(); }, 60000));
    // A point with a long readout. Without Reorder the upper half stands for negative frequencies:
    // 255 - 256 = -1 and 200 - 256 = -56.
    QTest::mouseMove(Image2(form), QPoint(255, 200));
    // ASSERT, because the width check that follows says nothing about a readout unless one is
    // shown.
    ASSERT_TRUE(Status().startsWith("Output row 200, column 255, kx -1, ky -56: modulus ")) << Status().toStdString();
    EXPECT_TRUE(LBusy(form)->isVisible());
    // Compares the room inside the label with the width of its text in the label's own font; a
    // narrower label would cut off the end.
    EXPECT_GE(LStatus(form)->contentsRect().width(), LStatus(form)->fontMetrics().horizontalAdvance(Status()))
        << "the readout is cut";
    EXPECT_GE(LBusy(form)->contentsRect().width(), LBusy(form)->fontMetrics().horizontalAdvance(LBusy(form)->text()));
    EXPECT_EQ(form.width(), width);
    Release();
    Finish();
}

// Covers both replacements: a demo that runs at once in place of a waiting picture, and a picture
// in place of another waiting picture.
TEST_F(WindowPicture, ANewerRunReplacesAnUnfinishedOne)
{
    Hold();
    OpenWithKeys(Picture("first.png", 300, 300));
    ASSERT_TRUE(QTest::qWaitFor([this] { return PBusy(form)->isVisible(); }, 60000));
    Click(But2DFFT(form));  // the square, at once
    // No longer pending although the held task still blocks the pool, so the window gives up the
    // old run without waiting for it.
    EXPECT_FALSE(form.PictureRunPending());
    EXPECT_FALSE(PBusy(form)->isVisible());
    Release();
    Finish();
    // Finish returns without handling events when nothing is pending. This call delivers whatever
    // the replaced run may still have posted, so a late result would be caught by the checks
    // below.
    QCoreApplication::processEvents();
    EXPECT_EQ(form.Core().DemoMode(), TDemo::Square);
    EXPECT_EQ(LDemoMode(form)->text(), "2D FFT Demo");
    EXPECT_EQ(Pixel(form.Core().Image1Bitmap(), 128, 128), 255);
    EXPECT_EQ(form.Core().LastRun().result.size(), 256u) << "nothing of the replaced run is shown";
    EXPECT_FALSE(PBusy(form)->isVisible());

    Hold();
    OpenWithKeys(Picture("second.png", 300, 300));
    // Both openings wait behind the held task. Different sizes tell the results apart: 90 rows can
    // only come from the third picture, 300 from the second.
    OpenWithKeys(Picture("third.png", 90, 100, 7));
    Release();
    Finish();
    QCoreApplication::processEvents();
    EXPECT_EQ(Status(), "third.png: 90 x 100 pixels, the centred 90 x 90 transformed");
    EXPECT_EQ(form.Core().LastRun().result.size(), 90u);
    EXPECT_TRUE(errors.empty());
}

// Tries four ways to open something bad over a good picture, and after each one asks the demo to
// run again, to find out which file the window really remembers.
TEST_F(WindowPicture, AFailedOpenKeepsThePreviousPictureAndItsName)
{
    const QString mine = Picture("mine.png", 120, 100);
    OpenWithKeys(mine);
    Finish();
    ASSERT_TRUE(errors.empty());
    const Look before = Seen();
    ASSERT_EQ(before.status, "mine.png: 120 x 100 pixels, the centred 100 x 100 transformed");

    TBmpContent huge = GreyPatternContent();
    huge.width = huge.height = 100000;
    const QString text = WriteFile(dir.filePath("notes.txt"), "plain text");
    const QString refused = WriteFile(dir.filePath("huge.bmp"), BmpBytes(huge));
    // The lambdas refer to the file names above, so they may be called only while this test's
    // locals exist, as the loop below does.
    const std::pair<const char*, std::function<void()>> attempts[] = {
        {"a text file", [&] { OpenWithKeys(text); }},
        {"a refused size", [&] { OpenWithKeys(refused); }},
        {"a dropped text file", [&] { Drop(text); }},
        {"a missing file, as from the command line", [&] { form.OpenPicture(dir.filePath("gone.png")); }},
    };
    for (const auto& [what, attempt] : attempts) {
        errors.clear();
        attempt();
        Finish();
        EXPECT_EQ(errors.size(), 1u) << what;
        // The whole look is compared, so a changed caption, status or control fails as well as a
        // changed image.
        EXPECT_EQ(Seen(), before) << what;
        // The picture, not the failed file, is what the demo repeats.
        Click(BVobix(form));
        Finish();
        // Still the one message of the failed opening: running the remembered picture again adds
        // none.
        EXPECT_EQ(errors.size(), 1u) << what;
        EXPECT_EQ(Seen(), before) << what;
    }
    Click(CBReorder(form));
    Finish();
    // The one error is left from the last attempt, as errors is not cleared here. Reorder on the
    // good picture adds none and, as the next lines show, changes the output alone and not the
    // status.
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_EQ(Status(), before.status);
    EXPECT_NE(form.Core().Image2Bitmap().Picture(), before.output);
}

TEST_F(WindowPicture, AFailedFirstPictureLeavesTheWindowAsItStarted)
{
    // Taken before any demo has run, so the images are still blank and the mode is the starting
    // one.
    const Look start = Seen();
    form.OpenPicture(WriteFile(dir.filePath("notes.txt"), "plain text"));  // as from the command line
    Finish();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(Seen(), start);
    EXPECT_EQ(LDemoMode(form)->text(), "Demo mode");
    // A failed opening has drawn nothing, so there is nothing to save.
    EXPECT_FALSE(ActSaveOutput(form)->isEnabled());
    Click(CBReorder(form));  // still no demo to repeat
    EXPECT_FALSE(form.PictureRunPending());
    EXPECT_EQ(errors.size(), 1u);
}

// A picture that opened and then went bad, or went: each change of the
// transform fails, and the control goes back without running anything;
// another view of the spectrum shown (Imag, Phase, Log scale) needs no
// reading and is shown.
TEST_F(WindowPicture, AFailedRunPutsTheControlBackWithoutRunningAgain)
{
    const QString mine = Picture("mine.png", 64, 64);
    // Kept so that the file can be repaired at the end, to show that failures leave the controls
    // usable.
    const QByteArray good = ReadAll(mine);
    OpenWithKeys(mine);
    Finish();
    const Look before = Seen();
    WriteFile(mine, "broken now");

    // readsTheFile decides what is expected: one error and an unchanged look, or no error and a
    // changed look.
    struct Change {
        const char* what;
        std::function<void()> change;
        bool readsTheFile;
    };
    // The order matters. The file is broken up to the last row, which removes it, and the error
    // text checked after the loop is that row's.
    const Change changes[] = {
        {"Reorder", [&] { Click(CBReorder(form)); }, true},
        {"InvFFT", [&] { Click(CBInvFFT(form)); }, true},
        {"Vobix", [&] { Click(BVobix(form)); }, true},  // a run again reads the file again
        {"Phase by keys", [&] { RBModule(form)->setFocus(); QTest::keyClick(RBModule(form), Qt::Key_Down); }, false},
        {"Imag", [&] { Click(RBImag(form)); }, false},
        {"Log scale", [&] { ActLogScale(form)->trigger(); }, false},
        {"Reorder, file gone", [&] { QFile::remove(mine); Click(CBReorder(form)); }, true},
    };
    for (const Change& c : changes) {
        errors.clear();
        // Taken anew for each change, not once before the loop, because Phase, Imag and Log scale
        // leave the window looking different.
        const Look was = Seen();
        c.change();
        // Read after the change, so the run it started is already counted. If putting a control
        // back acted like a click, the count would rise during Finish.
        const std::uint64_t runs = form.RunsStarted();
        Finish();
        QCoreApplication::processEvents();
        EXPECT_EQ(errors.size(), c.readsTheFile ? 1u : 0u) << c.what;
        EXPECT_EQ(form.RunsStarted(), runs) << c.what << ": restoring the control ran the demo";
        EXPECT_FALSE(form.PictureRunPending()) << c.what;
        if (c.readsTheFile) {
            EXPECT_EQ(Seen(), was) << c.what;
        } else {
            EXPECT_NE(Seen(), was) << c.what;
        }
    }
    EXPECT_EQ(errors[0].text, QStringLiteral("Cannot open file \"%1\". No such file or directory.").arg(mine));

    WriteFile(mine, good);
    Click(CBInvFFT(form));
    Finish();
    // The one error is still that of the removed file; the repaired file adds none, and InvFFT now
    // stays ticked.
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_TRUE(CBInvFFT(form)->isChecked());
    EXPECT_NE(form.Core().Image2Bitmap().Picture(), before.output);
}

TEST_F(WindowPicture, AfterAChainOfClicksAFailureGoesBackToWhatTheImagesShow)
{
    const QString mine = Picture("mine.png", 64, 64);
    const QByteArray good = ReadAll(mine);
    OpenWithKeys(mine);
    Finish();
    const Look plain = Seen();

    Hold();
    // Each click asks for a run while the pool is held, so the controls move ahead of the images
    // by three steps.
    Click(CBReorder(form));
    Click(RBPhase(form));
    Click(CBInvFFT(form));
    EXPECT_TRUE(CBReorder(form)->isChecked() && RBPhase(form)->isChecked() && CBInvFFT(form)->isChecked());
    WriteFile(mine, "broken now");
    Release();
    Finish();
    QCoreApplication::processEvents();
    // The runs that later clicks replaced must not report errors of their own, or the user would
    // get three boxes for one bad file.
    EXPECT_EQ(errors.size(), 1u) << "only the last run of the chain ran";
    // All three controls go back, not just the last one clicked: none of the chain was ever shown,
    // so the state before it is the last true one.
    EXPECT_EQ(Seen(), plain);

    // A chain that is shown is what a later failure returns to.
    WriteFile(mine, good);
    Hold();
    Click(CBReorder(form));
    Click(CBInvFFT(form));
    Release();
    Finish();
    // The chain succeeded, so this look takes the place of plain as the one to return to.
    const Look chained = Seen();
    EXPECT_TRUE(chained.reorder && chained.invFFT);
    EXPECT_NE(chained.output, plain.output);
    WriteFile(mine, "broken again");
    Click(CBReorder(form));  // another transform: the file is read again
    Finish();
    // Two in all, one from each broken reading, since errors is not cleared in this test.
    EXPECT_EQ(errors.size(), 2u);
    EXPECT_EQ(Seen(), chained);
}

// Opening a picture takes effect when it is shown. If another demo comes first, the earlier
// picture must still be the one that is remembered.
TEST_F(WindowPicture, APictureWhoseOpeningAnotherDemoCutShortIsNotOpened)
{
    const QString mine = Picture("mine.png", 64, 64);
    OpenWithKeys(mine);
    Finish();
    Hold();
    OpenWithKeys(Picture("other.png", 80, 80, 3));
    Click(But2DFFT(form));  // the square replaces the opening at once
    Release();
    Finish();
    // The name is that of the last picture shown, even though other.png was asked for later and
    // the square is on display.
    EXPECT_EQ(form.CurrentPicture(), mine);
    Click(BVobix(form));
    Finish();
    EXPECT_EQ(Status(), "mine.png: 64 x 64 pixels, the centred 64 x 64 transformed");

    // The test photograph, chosen meanwhile, is a choice of its own.
    Hold();
    OpenWithKeys(Picture("other.png", 80, 80, 3));
    // Naming the file directly avoids changing the working folder, as other tests do for the
    // photograph.
    form.PhotographFile = dir.filePath("vobix.bmp");
    WriteFile(form.PhotographFile, BmpBytes(GreyPatternContent()));
    ActTestPhotograph(form)->trigger();
    Release();
    Finish();
    // Choosing the test photograph drops the remembered picture, unlike the square above, which
    // keeps it. The opening of other.png that it overtook must not bring a name back.
    EXPECT_TRUE(form.CurrentPicture().isEmpty());
    EXPECT_EQ(LDemoMode(form)->text(), "2D FFT Demo Vobix");
    EXPECT_TRUE(errors.empty());
}

TEST_F(WindowPicture, NothingToReadOutOrSaveBeforeADemoHasDrawn)
{
    EXPECT_FALSE(ActSaveInput(form)->isEnabled());
    EXPECT_FALSE(ActSaveOutput(form)->isEnabled());
    toSave = dir.filePath("blank.png");
    // With both save actions disabled, neither the shortcut nor trigger may reach the save prompt
    // and write the file that toSave names.
    QTest::keyClick(&form, Qt::Key_S, Qt::ControlModifier);
    ActSaveInput(form)->trigger();
    EXPECT_FALSE(QFile::exists(toSave));
    for (TImageView* image : {Image1(form), Image2(form)}) {
        QTest::mouseMove(image, QPoint(100, 50));
        EXPECT_EQ(Status(), "");
    }
    EXPECT_EQ(ToolTipOver(Image2(form), QPoint(100, 50)), "");

    // After a first run, what it drew, and only that, can be read and saved.
    struct Case {
        // A pointer to the function that finds the button, not a button, because each case makes a
        // window of its own.
        QPushButton* (*button)(const TForm1&);
        QString size;
        bool input, output;
    };
    // input and output say what the button's run has drawn. The size 300 is refused by both FFT
    // demos, while 8 is accepted.
    const Case cases[] = {
        {&But1DFFT, "300", true, false},  // the pulse clears its input before the size check
        {&But2DFFT, "300", false, false},
        {&BVobix, "8", false, false},  // no such photograph
        {&But1DFFT, "8", true, true},
        {&But2DFFT, "8", true, true},
    };
    form.hide();  // the mouse is to find the new window
    for (const Case& c : cases) {
        // A new window for each case: saving and the readout depend on what has been drawn before,
        // so a used window would hide the difference.
        TForm1 fresh;
        int failures = 0;
        fresh.Prompts()->ShowErrorBox = [&failures](const QString&, const QString&) { ++failures; };
        // Names a file that does not exist, so the photograph demo fails whatever the working
        // folder happens to hold.
        fresh.PhotographFile = dir.filePath("none.bmp");
        fresh.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&fresh));
        ESize(fresh)->setText(c.size);
        Click(c.button(fresh));
        const std::string name = c.button(fresh)->text().toStdString() + " " + c.size.toStdString();
        // A run that leaves no output must say so exactly once, and a full one says nothing.
        EXPECT_EQ(failures, c.output ? 0 : 1) << name;
        EXPECT_EQ(ActSaveInput(fresh)->isEnabled(), c.input) << name;
        EXPECT_EQ(ActSaveOutput(fresh)->isEnabled(), c.output) << name;
        QTest::mouseMove(Image1(fresh), QPoint(100, 50));
        // The readout and the save action must agree about whether an image has been drawn; here
        // an empty label stands for no image.
        EXPECT_EQ(LStatus(fresh)->text().isEmpty(), !c.input) << name;
        QTest::mouseMove(Image2(fresh), QPoint(100, 50));
        EXPECT_EQ(LStatus(fresh)->text().isEmpty(), !c.output) << name;
    }
}

// A picture's input and output are saved as the views show them, one pixel a
// value: the square transformed, not the 256 x 256 surfaces.
TEST_F(WindowPicture, SaveWritesAPicturesSquareAtTheSizeTransformed)
{
    OpenWithKeys(Picture("wide.png", 75, 45));
    Finish();
    ASSERT_TRUE(errors.empty());
    toSave = dir.filePath("input.png");
    ActSaveInput(form)->trigger();
    // The dialog offers a name beside the picture, after it.
    EXPECT_EQ(suggested, dir.filePath("wide-input.png"));
    toSave = dir.filePath("output.png");
    ActSaveOutput(form)->trigger();
    EXPECT_EQ(suggested, dir.filePath("wide-output.png"));
    EXPECT_TRUE(errors.empty());
    // The shorter side of 75 x 45, not the side of the surface that shows it.
    EXPECT_EQ(QImage(dir.filePath("input.png")).size(), QSize(45, 45));
    // Compared with the core's own image at the transformed size; the surface holds a scaled view
    // with a different number of pixels.
    EXPECT_EQ(QImage(dir.filePath("input.png")).convertToFormat(QImage::Format_RGB32),
              form.Core().InputImage().convertToFormat(QImage::Format_RGB32));
    EXPECT_EQ(QImage(dir.filePath("output.png")).convertToFormat(QImage::Format_RGB32),
              form.Core().OutputImage().convertToFormat(QImage::Format_RGB32));
}

TEST_F(WindowPicture, SaveAddsTheChosenFormatsSuffixAndSaysWhereItWent)
{
    Click(But2DFFT(form));
    const QImage shown = form.Core().Image2Bitmap().Picture().convertToFormat(QImage::Format_RGB32);
    // typed and filter are what the dialog returns, written is the file expected on disk, and
    // format is what its content must be.
    struct Case {
        const char* typed;
        const char* filter;
        const char* written;
        const char* format;
    };
    const Case cases[] = {
        {"out", "BMP (*.bmp)", "out.bmp", "bmp"},
        {"named.png", "BMP (*.bmp)", "named.png", "png"},  // a suffix of its own stays
        {"dot.", "BMP (*.bmp)", "dot.bmp", "bmp"},
        {"grey", "Portable grey map (*.pgm *.ppm)", "grey.pgm", "pgm"},
        {"plain", "", "plain", "png"},            // no filter: PNG, as typed
        {"any", "All files (*)", "any", "png"},  // a filter without a suffix
    };
    for (const Case& c : cases) {
        toSave = dir.filePath(c.typed);
        saveFilter = c.filter;
        ActSaveOutput(form)->trigger();
        EXPECT_EQ(suggested, QDir::current().filePath("square-output.png")) << "a demo's name in the working folder";
        const QString written = dir.filePath(c.written);
        // Read back from the file, so a BMP name with PNG content inside would fail.
        EXPECT_EQ(QImageReader(written).format(), c.format) << c.typed;
        EXPECT_EQ(QImage(written).convertToFormat(QImage::Format_RGB32), shown) << c.typed;
        EXPECT_EQ(Status(), "Output saved to " + QDir::toNativeSeparators(written));
    }
    EXPECT_FALSE(QFile::exists(dir.filePath("out"))) << "only the name with the suffix is written";
    toSave = dir.filePath("input");
    saveFilter = "PNG (*.png)";
    ActSaveInput(form)->trigger();
    EXPECT_EQ(Status(), "Input saved to " + QDir::toNativeSeparators(dir.filePath("input.png")));
    EXPECT_TRUE(errors.empty());

    toSave = dir.filePath("no/such/folder");
    ActSaveOutput(form)->trigger();
    EXPECT_EQ(errors.size(), 1u);
    // A failed save leaves the line of the last successful one, so the line does not claim a file
    // that was not written.
    EXPECT_EQ(Status(), "Input saved to " + QDir::toNativeSeparators(dir.filePath("input.png"))) << "nothing was saved";
}

// The window's own dialog, on Qt's offscreen platform.
TEST_F(WindowPicture, TheSaveDialogAddsTheSuffixOfTheChosenFormatItself)
{
    // A second window whose prompts are left alone, so that saving opens the real dialog.
    TForm1 real;
    real.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&real));
    Click(But2DFFT(real));
    QString suffix, suffixForBmp;
    // Must be queued before the action is triggered: the dialog runs its own event loop inside
    // trigger, and the timer fires there.
    QTimer::singleShot(0, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        if (!dialog) {
            // Closes any other modal window that came up, since trigger would otherwise not return
            // and the test would hang. The suffixes then stay empty and the checks fail.
            if (modal) modal->close();
            return;
        }
        suffix = dialog->defaultSuffix();
        dialog->selectNameFilter(QStringLiteral("BMP (*.bmp)"));
        emit dialog->filterSelected(QStringLiteral("BMP (*.bmp)"));  // as choosing it in the list does
        suffixForBmp = dialog->defaultSuffix();
        // Typed without a suffix, so the file can become typed.bmp only through the format chosen
        // above.
        dialog->selectFile(dir.filePath("typed"));
        // The dialog's accept is protected, so it is called by name through the meta-object.
        QMetaObject::invokeMethod(dialog, "accept");
    });
    ActSaveOutput(real)->trigger();
    EXPECT_EQ(suffix, "png");
    EXPECT_EQ(suffixForBmp, "bmp");
    EXPECT_EQ(QImageReader(dir.filePath("typed.bmp")).format(), "bmp");
    EXPECT_EQ(LStatus(real)->text(), "Output saved to " + QDir::toNativeSeparators(dir.filePath("typed.bmp")));
}

TEST_F(WindowPicture, AboutNamesVersionAndLicenceAndTheWindowHasItsIcon)
{
    QString title, text;
    // Queued first for the same reason as with the save dialog: the box blocks inside trigger. If
    // no message box is active, title and text stay empty and the checks below report it.
    QTimer::singleShot(0, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            title = box->windowTitle();
            text = box->text();
            box->accept();
        }
    });
    ActAbout(form)->trigger();
    EXPECT_EQ(title, "About FFT Demo KEP");
    // The version macro is joined to the text by the compiler, so it has to be a string literal.
    EXPECT_TRUE(text.contains(QStringLiteral("FFT Demo KEP " FFT_DEMO_VERSION))) << text.toStdString();
    EXPECT_TRUE(text.contains("MIT licence")) << text.toStdString();
    EXPECT_TRUE(QFile::exists(QStringLiteral(":/icons/fft_demo_kep.svg")));
    EXPECT_FALSE(form.windowIcon().isNull());
}

}  // namespace

namespace {

// Phase for Module, or Log scale, is another view of the spectrum shown:
// the file is not read and transformed again (here it is gone), while
// Reorder is another transform and reads it.
TEST_F(WindowPicture, AnotherViewOfThePictureDoesNotReadItAgain)
{
    const QString file = Picture("gone.png", 60, 50);
    OpenWithKeys(file);
    Finish();
    ASSERT_TRUE(errors.empty());
    ASSERT_TRUE(QFile::remove(file));
    // With the file deleted, a run that read it would leave an error, so the absence of errors
    // proves that the kept spectrum was used.
    Click(RBPhase(form));
    Finish();
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(form.Core().LastRun().kind, okPhase);
    EXPECT_EQ(Status(), "gone.png: 60 x 50 pixels, the centred 50 x 50 transformed");
    ActLogScale(form)->trigger();
    // No Finish comes between the two changes, so the second view may replace the first before it
    // is shown. The final run must still carry both, the log scale and Module.
    Click(RBModule(form));  // while that view may still be under way
    Finish();
    EXPECT_EQ(form.Core().LastRun().mapping, TDisplayMapping::Log);
    EXPECT_EQ(form.Core().LastRun().kind, okModule);
    EXPECT_TRUE(errors.empty());
    Click(CBReorder(form));
    Finish();
    EXPECT_EQ(errors.size(), 1u) << "another transform reads the file again";
}

}  // namespace

namespace {

// A picture over the side the window transforms: the window offers to
// scale it down; declined, it is refused as before.
TEST_F(WindowPicture, APictureTooLargeIsOfferedScaledDown)
{
    // The transform uses the shorter side, so that side must be over the limit: by 54 here, and
    // the longer one by 104.
    const int shorter = cMaxPictureSide + 54;
    QImage large(shorter + 50, shorter, QImage::Format_Grayscale8);
    // Coarse grey blocks of 64 x 64 pixels, not noise, keep the PNG small and quick to write.
    for (int y = 0; y < large.height(); ++y)
        for (int x = 0; x < large.width(); ++x) large.scanLine(y)[x] = static_cast<uchar>((x / 64 * 30 + y / 64 * 10) % 256);
    const QString file = dir.filePath(QStringLiteral("large.png"));
    ASSERT_TRUE(large.save(file, "PNG"));
    QStringList asked;
    bool scale = false;
    // Refers to asked and scale, which end with this test while the form lives on, so each opening
    // has to be finished before the test returns.
    form.Prompts()->AskScaleDown = [&](const QString& question) {
        asked << question;
        return scale;
    };
    form.OpenPicture(file);
    Finish();
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(asked.front().contains(QStringLiteral("%1 x %2 pixels").arg(shorter + 50).arg(shorter))) << asked.front().toStdString();
    // Saying no leads to the ordinary refusal, so the user still learns why nothing is shown.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(errors[0].text.contains(QStringLiteral("too large"))) << errors[0].text.toStdString();

    errors.clear();
    scale = true;
    form.OpenPicture(file);
    Finish();
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(form.Core().LastRun().result.size(), static_cast<std::size_t>(cMaxPictureSide));
    // The shorter side becomes the limit and the longer one keeps the proportion, rounded to a
    // whole pixel. With a limit of 1000, for example, 1104 x 1054 would become 1047 x 1000, since
    // 1104 * 1000 / 1054 = 1047.4.
    EXPECT_EQ(Status(), QStringLiteral("large.png: %1 x %2 pixels, scaled down to %3 x %4, the centred %4 x %4 transformed")
                            .arg(shorter + 50)
                            .arg(shorter)
                            .arg(std::lround(double(shorter + 50) * cMaxPictureSide / shorter))
                            .arg(cMaxPictureSide));
}

}  // namespace
