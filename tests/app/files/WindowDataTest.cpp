// File > Open data in the window: a sound and a text column run as 1-D
// data, their axes in seconds and hertz or samples, a column asked for, and
// a file that is no data refused with the window as it was.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <numbers>

#include "FormControls.h"
#include "ToneWav.h"
#include "views/SpectrogramWindow.h"

namespace {

class WindowData : public testing::Test {
protected:
    TForm1 form;
    QTemporaryDir dir;
    QStringList errors;
    QStringList asked;

    void SetUp() override
    {
        form.Prompts()->ShowErrorBox = [this](const QString&, const QString& text) { errors << text; };
        form.Prompts()->AskDataColumn = [this](const QStringList& columns) {
            asked = columns;
            return columns.last();
        };
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    }

    QString Write(const QString& name, const QByteArray& bytes)
    {
        QFile file(dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    }

    void Open(const QString& file)
    {
        form.Prompts()->AskDataToOpen = [file] { return file; };
        FormControls::Find<QAction>(form, "ActOpenData")->trigger();
        ASSERT_TRUE(QTest::qWaitFor([this] { return !form.PictureRunPending(); }, 120000));
    }
};

TEST_F(WindowData, ASoundAndATextColumnRunAsData)
{
    Open(Write(QStringLiteral("tone.wav"), ToneWav(1031)));
    ASSERT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
    EXPECT_EQ(LDemoMode(form)->text(), "1D FFT Demo Data");
    const QString status = LStatus(form)->text();
    EXPECT_TRUE(status.startsWith("tone.wav: 1031 samples (WAV")) << status.toStdString();
    EXPECT_TRUE(status.contains("the first 1030 were transformed")) << status.toStdString();
    const TRunRecord& run = form.Core().LastRun();
    EXPECT_EQ(run.dimensions, 1);
    EXPECT_EQ(run.input[0].size(), 1030u);
    EXPECT_DOUBLE_EQ(run.calibration.step, 1 / 8000.0);
    ASSERT_TRUE(run.inputRange.has_value());
    EXPECT_NEAR(run.inputRange->max, 16000 / 32768.0, 1e-4);

    // Several columns: which is asked.
    Open(Write(QStringLiteral("columns.csv"), "time,volts\n0,1\n1,2\n2,4\n3,8\n"));
    ASSERT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
    EXPECT_EQ(asked, QStringList({"time", "volts"}));
    EXPECT_EQ(form.Core().LastRun().exactInput[0], std::vector<double>({1, 2, 4, 8}));
    EXPECT_FALSE(form.Core().LastRun().calibration.IsSet());

    // Given as the picture to open (the program's argument, a file dropped), data runs as data.
    form.OpenPicture(Write(QStringLiteral("given.txt"), "3\n1\n4\n1\n"));
    ASSERT_TRUE(QTest::qWaitFor([this] { return !form.PictureRunPending(); }, 120000));
    EXPECT_EQ(form.Core().LastRun().exactInput[0], std::vector<double>({3, 1, 4, 1}));
    Open(Write(QStringLiteral("columns.csv"), "time,volts\n0,1\n1,2\n2,4\n3,8\n"));

    // No data: said, and the window shows what it showed.
    const QString caption = LDemoMode(form)->text();
    Open(Write(QStringLiteral("bad.csv"), "1\n2\nthree\n"));
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors.first().contains("line 3: \"three\" is not a number")) << errors.first().toStdString();
    EXPECT_EQ(LDemoMode(form)->text(), caption);
    EXPECT_EQ(form.Core().LastRun().exactInput[0], std::vector<double>({1, 2, 4, 8}));
}

// View > Spectrogram: frames of the data shown, its axes in the sound's
// units, refused choices said in the window, only for 1-D runs.
TEST_F(WindowData, TheSpectrogramFollowsTheDataShown)
{
    Open(Write(QStringLiteral("tone.wav"), ToneWav(4000)));
    QAction* action = FormControls::Find<QAction>(form, "ActSpectrogram");
    ASSERT_TRUE(action->isEnabled());
    action->trigger();
    TSpectrogramWindow* window = form.Spectrogram();
    ASSERT_TRUE(window->isVisible());
    ASSERT_TRUE(window->Shown().has_value());
    EXPECT_EQ(window->Shown()->frames, 1 + (4000 - 256) / 64);
    EXPECT_EQ(window->Shown()->bins, 129);
    // The tone of 1000 Hz at 8000 Hz is bin 32 of 256 in every frame.
    for (int m = 0; m < window->Shown()->frames; m += 10) {
        int loudest = 0;
        for (int k = 1; k < window->Shown()->bins; ++k)
            if (window->Shown()->At(m, k) > window->Shown()->At(m, loudest)) loudest = k;
        EXPECT_EQ(loudest, 32) << "frame " << m;
    }
    window->Choose(QStringLiteral("1031"), QStringLiteral("64"), QStringLiteral("hann"));
    EXPECT_FALSE(window->Shown().has_value());
    EXPECT_TRUE(FormControls::Find<QLabel>(form, "LSpectrogramProblem")->text().contains("is no length"));
    window->Choose(QStringLiteral("500"), QStringLiteral("500"), QStringLiteral("none"));
    ASSERT_TRUE(window->Shown().has_value());
    EXPECT_EQ(window->Shown()->frames, 8);
    But2DFFT(form)->click();
    EXPECT_FALSE(action->isEnabled());
    EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
}

}  // namespace
