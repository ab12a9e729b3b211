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
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include "BmpFiles.h"
#include "ImageView.h"
#include "PictureFiles.h"
#include "RenderCommand.h"
#include "SurfaceProbe.h"
#include "UnitMain_KEP.h"

namespace {

struct ShownError {
    QString title, text;
};

class WindowPicture : public testing::Test {
protected:
    TForm1 form;
    std::vector<ShownError> errors;
    QTemporaryDir dir;
    QString toOpen;
    QString toSave;
    QSemaphore gate;
    bool holding = false;

    void SetUp() override
    {
        form.ShowErrorBox = [this](const QString& title, const QString& text) { errors.push_back({title, text}); };
        form.AskPictureToOpen = [this] { return toOpen; };
        form.AskFileToSave = [this](const QString&) { return toSave; };
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    }
    void TearDown() override
    {
        Release();
        form.PictureThreads.waitForDone();  // the held task uses `gate`, which goes first
    }

    // Keeps the picture thread busy, so that a picture run waits until Release.
    void Hold()
    {
        holding = true;
        form.PictureThreads.start([this] { gate.acquire(); });
    }
    void Release()
    {
        if (holding) gate.release();
        holding = false;
    }
    // Until the picture run has finished and its result has been handled.
    void Finish()
    {
        form.PictureThreads.waitForDone();
        ASSERT_TRUE(QTest::qWaitFor([this] { return !form.PictureRunPending(); }, 120000));
    }

    QString Picture(const QString& name, int width, int height, int shade = 0)
    {
        return SavePicture(ColourPicture(width, height,
                                         [shade](int x, int y) { return qRgb((x + shade) & 0xFF, y & 0xFF, shade); }),
                           dir.filePath(name));
    }
    void OpenWithKeys(const QString& file)
    {
        toOpen = file;
        QTest::keyClick(&form, Qt::Key_O, Qt::ControlModifier);
    }
    void Click(QAbstractButton* button) { QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2)); }
    QString Status() const { return form.LStatus->text(); }
};

TEST_F(WindowPicture, OpenRunsThePhotographDemoOnThePictureAndOptionsReadItAgain)
{
    OpenWithKeys(Picture("mine.png", 300, 200));
    Finish();
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(form.FDemoMode, 3);
    EXPECT_EQ(form.LDemoMode->text(), "2D FFT Demo Picture");
    EXPECT_EQ(Status(), "mine.png: 300 x 200 pixels, the centred 200 x 200 transformed");
    // Shown scaled from the centred 200 x 200 (columns 50 to 249).
    EXPECT_EQ(Pixel(form.Image1Bitmap, 255, 255), qGray(qRgb(50 + 199, 199, 0)));

    Picture("mine.png", 64, 80, 100);  // replaced on disk
    Click(form.CBReorder);
    Finish();
    EXPECT_EQ(Status(), "mine.png: 64 x 80 pixels, the centred 64 x 64 transformed");
    EXPECT_EQ(Pixel(form.Image1Bitmap, 0, 0), qGray(qRgb(100, 8, 100)));
    Click(form.BVobix);  // the photograph demo's button runs the picture too
    Finish();
    EXPECT_EQ(form.LastRun.result.size(), 64u);
    EXPECT_TRUE(errors.empty());

    // Back to the test photograph, which runs as before.
    const QString oldDir = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    WriteFile(QStringLiteral("vobix.bmp"), BmpBytes(GreyPatternContent()));
    form.ActTestPhotograph->trigger();
    QDir::setCurrent(oldDir);
    EXPECT_FALSE(form.PictureRunPending());
    EXPECT_EQ(form.LDemoMode->text(), "2D FFT Demo Vobix");
    EXPECT_EQ(Pixel(form.Image1Bitmap, 17, 5), Pattern(5, 17));
    EXPECT_EQ(Status(), "");
    EXPECT_TRUE(errors.empty());

    toOpen.clear();  // a cancelled dialog changes nothing
    Click(form.But2DFFT);
    QTest::keyClick(&form, Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(form.FDemoMode, 2);
    EXPECT_FALSE(form.PictureRunPending());
}

TEST_F(WindowPicture, ADroppedFileAndTheCommandLineOpenToo)
{
    const QString file = Picture("dropped.bmp", 50, 40);
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(file)});
    QDragEnterEvent enter(QPoint(100, 100), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&form, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(100, 100), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&form, &drop);
    Finish();
    EXPECT_EQ(Status(), "dropped.bmp: 50 x 40 pixels, the centred 40 x 40 transformed");

    QMimeData text;
    text.setText(QStringLiteral("no file"));
    QDragEnterEvent refused(QPoint(100, 100), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&form, &refused);
    EXPECT_FALSE(refused.isAccepted());

    struct Case {
        std::vector<const char*> argv;
        QString picture;
        bool render;
    };
    const Case cases[] = {
        {{"FFT_Demo_KEP"}, "", false},
        {{"FFT_Demo_KEP", "photo.png"}, "photo.png", false},
        {{"FFT_Demo_KEP", "--help"}, "", true},
        {{"FFT_Demo_KEP", "a.png", "b.png"}, "", true},
    };
    for (const Case& c : cases) {
        std::vector<char*> argv;
        for (const char* a : c.argv) argv.push_back(const_cast<char*>(a));
        const int argc = static_cast<int>(argv.size());
        EXPECT_EQ(PictureArgument(argc, argv.data()), c.picture) << argc;
        EXPECT_EQ(HasCommandLine(argc, argv.data()), c.render) << argc;
    }
}

TEST_F(WindowPicture, BadFilesShowAClearMessageAndChangeNoImage)
{
    Click(form.But2DFFT);
    const QImage input = form.Image1Bitmap.Picture().copy(), output = form.Image2Bitmap.Picture().copy();
    TBmpContent huge = GreyPatternContent();
    huge.width = huge.height = 100000;
    QFile png(Picture("whole.png", 300, 300));
    png.open(QIODevice::ReadOnly);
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
        ASSERT_EQ(errors.size(), 1u) << file.toStdString();
        const QString& text = errors[0].text;
        if (message.isEmpty())
            EXPECT_EQ(text, QStringLiteral("Cannot open file \"%1\". No such file or directory.").arg(file));
        else
            EXPECT_TRUE(text.startsWith(QStringLiteral("Picture \"%1\" ").arg(file)) && text.contains(message))
                << text.toStdString();
        EXPECT_EQ(form.FDemoMode, 3);
        EXPECT_EQ(form.Image1Bitmap.Picture(), input);
        EXPECT_EQ(form.Image2Bitmap.Picture(), output);
    }
    errors.clear();
    Click(form.But1DFFT);  // still usable
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(form.FDemoMode, 1);
}

TEST_F(WindowPicture, LogScaleIsOffUntilTickedAndReRunsTheDemo)
{
    EXPECT_FALSE(form.ActLogScale->isChecked());
    Click(form.But2DFFT);
    const QImage linear = form.Image2Bitmap.Picture().copy();
    form.ActLogScale->trigger();
    EXPECT_TRUE(form.ActLogScale->isChecked());
    EXPECT_EQ(form.FDemoMode, 2);
    EXPECT_NE(form.Image2Bitmap.Picture(), linear);
    EXPECT_GT(Pixel(form.Image2Bitmap, 100, 100), Pixel(form.Image2Bitmap, 100, 100) == 0 ? 255 : 0);
    form.ActLogScale->trigger();
    EXPECT_EQ(form.Image2Bitmap.Picture(), linear);
    EXPECT_TRUE(errors.empty());
}

TEST_F(WindowPicture, TheStatusLineReadsTheValueUnderTheMouse)
{
    // (QTest takes the point (0, 0) for the widget's centre, so it is not used.)
    Click(form.But2DFFT);
    QTest::mouseMove(form.Image2, QPoint(2, 1));
    EXPECT_TRUE(Status().startsWith("Output row 1, column 2, kx 2, ky 1: modulus ")) << Status().toStdString();
    QTest::mouseMove(form.Image1, QPoint(128, 124));
    EXPECT_EQ(Status(), "Input row 124, column 128: 255");

    Click(form.CBReorder);  // the 9 x 9 square of 255: its sum is 20655
    QTest::mouseMove(form.Image2, QPoint(128, 127));
    QTest::mouseMove(form.Image2, QPoint(128, 128));
    EXPECT_EQ(Status(), "Output row 128, column 128, kx 0, ky 0: modulus 20655, phase 0 rad, real 20655, imaginary 0");
    QTest::mouseMove(form.Image2, QPoint(0, 255));
    EXPECT_TRUE(Status().startsWith("Output row 255, column 0, kx -128, ky 127: ")) << Status().toStdString();

    OpenWithKeys(Picture("big.png", 512, 512));
    Finish();
    QTest::mouseMove(form.Image1, QPoint(100, 50));  // each shown pixel is 2 x 2 of the picture
    EXPECT_EQ(Status(), QStringLiteral("Input row 100, column 200: %1").arg(qGray(qRgb(200 & 0xFF, 100, 0))));
    QTest::mouseMove(form.Image2, QPoint(100, 50));
    EXPECT_TRUE(Status().startsWith("Output row 100, column 200, kx -56, ky -156: modulus ")) << Status().toStdString();
}

TEST_F(WindowPicture, SaveWritesWhatTheImagesShow)
{
    Click(form.But2DFFT);
    toSave = dir.filePath("output.png");
    QTest::keyClick(&form, Qt::Key_S, Qt::ControlModifier);
    toSave = dir.filePath("input.bmp");
    form.ActSaveInput->trigger();
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(QImage(dir.filePath("output.png")).convertToFormat(QImage::Format_RGB32),
              form.Image2Bitmap.Picture().convertToFormat(QImage::Format_RGB32));
    EXPECT_EQ(QImage(dir.filePath("input.bmp")).convertToFormat(QImage::Format_RGB32),
              form.Image1Bitmap.Picture().convertToFormat(QImage::Format_RGB32));

    toSave = dir.filePath("no/such/folder.png");
    form.ActSaveOutput->trigger();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(errors[0].text.startsWith(QStringLiteral("Cannot create file \"%1\". ").arg(toSave))) << errors[0].text.toStdString();
}

TEST_F(WindowPicture, ALargePictureRunsWhileTheWindowAnswers)
{
    Click(form.But2DFFT);
    const QImage squareOutput = form.Image2Bitmap.Picture().copy();
    Hold();
    OpenWithKeys(Picture("large.png", 2048, 1536));
    ASSERT_TRUE(form.PictureRunPending());
    ASSERT_TRUE(QTest::qWaitFor([this] { return form.PBusy->isVisible(); }, 60000));
    EXPECT_EQ(Status(), "Reading and transforming large.png…");
    // The window answers: typing, the readout, the images as they were.
    form.ESize->setFocus();
    form.ESize->selectAll();
    QTest::keyClicks(form.ESize, QStringLiteral("12"));
    EXPECT_EQ(form.ESize->text(), "12");
    QTest::mouseMove(form.Image1, QPoint(128, 124));
    EXPECT_EQ(Status(), "Input row 124, column 128: 255");
    EXPECT_EQ(form.Image2Bitmap.Picture(), squareOutput);

    Release();
    Finish();
    EXPECT_TRUE(errors.empty());
    EXPECT_FALSE(form.PBusy->isVisible());
    EXPECT_EQ(form.LastRun.result.size(), 1536u);
    EXPECT_NE(form.Image2Bitmap.Picture(), squareOutput);
    QTest::mouseMove(form.Image1, QPoint(300, 300));  // leaves the images
    EXPECT_EQ(Status(), "large.png: 2048 x 1536 pixels, the centred 1536 x 1536 transformed");
}

TEST_F(WindowPicture, ANewerRunReplacesAnUnfinishedOne)
{
    Hold();
    OpenWithKeys(Picture("first.png", 300, 300));
    ASSERT_TRUE(QTest::qWaitFor([this] { return form.PBusy->isVisible(); }, 60000));
    Click(form.But2DFFT);  // the square, at once
    EXPECT_FALSE(form.PictureRunPending());
    EXPECT_FALSE(form.PBusy->isVisible());
    Release();
    Finish();
    QCoreApplication::processEvents();
    EXPECT_EQ(form.FDemoMode, 2);
    EXPECT_EQ(form.LDemoMode->text(), "2D FFT Demo");
    EXPECT_EQ(Pixel(form.Image1Bitmap, 128, 128), 255);
    EXPECT_EQ(form.LastRun.result.size(), 256u) << "nothing of the replaced run is shown";
    EXPECT_FALSE(form.PBusy->isVisible());

    Hold();
    OpenWithKeys(Picture("second.png", 300, 300));
    OpenWithKeys(Picture("third.png", 90, 100, 7));
    Release();
    Finish();
    QCoreApplication::processEvents();
    EXPECT_EQ(Status(), "third.png: 90 x 100 pixels, the centred 90 x 90 transformed");
    EXPECT_EQ(form.LastRun.result.size(), 90u);
    EXPECT_TRUE(errors.empty());
}

TEST_F(WindowPicture, AboutNamesVersionAndLicenceAndTheWindowHasItsIcon)
{
    QString title, text;
    QTimer::singleShot(0, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            title = box->windowTitle();
            text = box->text();
            box->accept();
        }
    });
    form.ActAbout->trigger();
    EXPECT_EQ(title, "About FFT Demo KEP");
    EXPECT_TRUE(text.contains(QStringLiteral("FFT Demo KEP " FFT_DEMO_VERSION))) << text.toStdString();
    EXPECT_TRUE(text.contains("MIT licence")) << text.toStdString();
    EXPECT_TRUE(QFile::exists(QStringLiteral(":/icons/fft_demo_kep.svg")));
    EXPECT_FALSE(form.windowIcon().isNull());
}

}  // namespace
