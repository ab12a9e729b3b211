// Filter mode on a 1-D signal: a preset or a click on the spectrum's plot
// filters the data's own values, the left plot shows what is kept or
// removed, and File > Save filtered data writes the values by suffix.
#include <gtest/gtest.h>

#include <QAction>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <numbers>

#include "FormControls.h"
#include "ToneWav.h"
#include "core/files/DataFile.h"
#include "filter/FilterMode.h"
#include "noise/NoisePanel.h"
#include "views/ImageView.h"

namespace {

constexpr int cLength = 64;
constexpr int cLow = 5;  // cycles per signal
constexpr int cHigh = 20;

double Low(int n)
{
    return std::sin(2 * std::numbers::pi * cLow * n / cLength);
}

double High(int n)
{
    return 0.5 * std::sin(2 * std::numbers::pi * cHigh * n / cLength);
}

class WindowSignalFilter : public testing::Test {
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
        ASSERT_TRUE(
            QTest::qWaitFor([this] { return !form.PictureRunPending() && !form.Filter()->FilterPending(); }, 60000));
    }

    // A data file of these bytes, opened with File > Open data; its name.
    QString OpenData(const QString& name, const QByteArray& bytes)
    {
        QFile file(dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        form.Prompts()->AskDataToOpen = [fileName = file.fileName()] { return fileName; };
        FormControls::Find<QAction>(form, "ActOpenData")->trigger();
        Settle();
        return file.fileName();
    }

    // Two tones as a column of numbers, opened as data, in filter mode.
    void StartFiltering(const char* tool)
    {
        QByteArray text("volts\n");
        for (int n = 0; n < cLength; ++n) text += QByteArray::number(Low(n) + High(n), 'g', 17) + '\n';
        OpenData(QStringLiteral("tones.csv"), text);
        FormControls::Find<QAction>(form, tool)->trigger();
        Settle();
        ASSERT_TRUE(form.Filter()->InFilterMode());
        ASSERT_EQ(form.Filter()->FilterMask().Width(), cLength);
        ASSERT_EQ(form.Filter()->FilterMask().Height(), 1);
        ASSERT_TRUE(CBReorder(form)->isChecked());
    }

    // The largest difference of the filtered values from the low tone.
    double FromLowTone() const
    {
        const std::span<const double> values = form.Filter()->FilteredValues();
        EXPECT_EQ(values.size(), static_cast<std::size_t>(cLength));
        double largest = 0;
        for (int n = 0; n < static_cast<int>(values.size()); ++n)
            largest = std::max(largest, std::abs(values[n] - Low(n)));
        return largest;
    }
};

TEST_F(WindowSignalFilter, APresetAndAClickOnThePlotFilterTheValues)
{
    StartFiltering("ActToolSpotPair");
    EXPECT_NEAR(FromLowTone(), 0.5, 1e-9) << "all kept: the high tone is still there";
    EXPECT_EQ(Label1(form)->text(), "Filtered signal");

    // The spot pair on the high tone's column of the centred plot (frequency 0 at column 32).
    TImageView* view = Image2(form);
    ASSERT_TRUE(view->IsPlot());
    const QPointF at = view->ImageRect().topLeft() +
                       QPointF((cLength / 2 + cHigh + 0.5) * view->PixelSize().width(), view->ImageRect().height() / 2);
    QTest::mouseClick(view, Qt::LeftButton, {}, at.toPoint());
    Settle();
    EXPECT_EQ(form.Filter()->FilterMask().At(0, cHigh), 0.0);
    EXPECT_EQ(form.Filter()->FilterMask().At(0, cLength - cHigh), 0.0) << "and its mirror";
    EXPECT_EQ(form.Filter()->FilterMask().At(0, cLow), 1.0);
    EXPECT_LT(FromLowTone(), 1e-12);

    // Undone, then a low-pass between the tones.
    FormControls::Find<QAction>(form, "ActUndo")->trigger();
    Settle();
    EXPECT_NEAR(FromLowTone(), 0.5, 1e-9);
    form.Filter()->ApplyPreset(QStringLiteral("lowpass:12"));
    Settle();
    EXPECT_LT(FromLowTone(), 1e-12);
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
}

TEST_F(WindowSignalFilter, SaveFilteredDataWritesTheValuesByTheirSuffix)
{
    StartFiltering("ActToolBrushRemove");
    form.Filter()->ApplyPreset(QStringLiteral("highpass:12"));
    Settle();
    QAction* save = FormControls::Find<QAction>(form, "ActSaveFiltered");
    ASSERT_TRUE(save->isEnabled());
    EXPECT_EQ(save->text(), "Save &filtered data…");
    const std::vector<double> filtered(form.Filter()->FilteredValues().begin(), form.Filter()->FilteredValues().end());

    QString chosen = dir.filePath(QStringLiteral("kept.csv"));
    bool offeredSound = true;
    form.Prompts()->AskFilteredDataToSave = [&](const QString&, bool sound) {
        offeredSound = sound;
        return chosen;
    };
    save->trigger();
    EXPECT_FALSE(offeredSound) << "a column of numbers is no sound";
    // Read back as data: every digit kept.
    EXPECT_EQ(ReadDataFile(chosen).samples, filtered);

    chosen = dir.filePath(QStringLiteral("kept.npy"));
    save->trigger();
    QFile npy(chosen);
    ASSERT_TRUE(npy.open(QIODevice::ReadOnly));
    const QByteArray bytes = npy.readAll();
    ASSERT_GE(bytes.size(), cLength * 8);
    EXPECT_TRUE(bytes.startsWith("\x93NUMPY"));
    EXPECT_TRUE(bytes.contains("'shape': (64,)"));
    EXPECT_EQ(std::memcmp(bytes.constData() + bytes.size() - cLength * 8, filtered.data(), cLength * 8), 0);

    // Not a sound: no .wav; another suffix neither. Both said, nothing written.
    ASSERT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
    for (const char* name : {"kept.wav", "kept.txt"}) {
        chosen = dir.filePath(QString::fromLatin1(name));
        save->trigger();
        EXPECT_FALSE(QFile::exists(chosen)) << name;
    }
    ASSERT_EQ(errors.size(), 2);
    EXPECT_TRUE(errors[0].contains("Only a sound's filtered signal")) << errors[0].toStdString();
    EXPECT_TRUE(errors[1].contains(".csv, .npy")) << errors[1].toStdString();
}

// A sound's filtered signal is a sound again: at its rate, to be heard.
TEST_F(WindowSignalFilter, ASoundFilteredIsSavedAsASound)
{
    const QString sound = OpenData(QStringLiteral("tone.wav"), ToneWav(4000));
    FormControls::Find<QAction>(form, "ActToolBrushRemove")->trigger();
    Settle();
    // The tone is 1000 Hz, 500 cycles in the 4000 samples: a high-pass above it removes it.
    form.Filter()->ApplyPreset(QStringLiteral("highpass:600"));
    Settle();
    bool offeredSound = false;
    const QString chosen = dir.filePath(QStringLiteral("quiet.wav"));
    form.Prompts()->AskFilteredDataToSave = [&](const QString&, bool sound) {
        offeredSound = sound;
        return chosen;
    };
    FormControls::Find<QAction>(form, "ActSaveFiltered")->trigger();
    EXPECT_TRUE(offeredSound);
    ASSERT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
    const TDataFile saved = ReadDataFile(chosen);
    EXPECT_EQ(saved.rate, 8000);
    EXPECT_EQ(saved.soundFormat, ReadDataFile(sound).soundFormat) << "its sample format kept";
    ASSERT_EQ(saved.samples.size(), 4000u);
    // What is left is a 16-bit sound's rounding: within a few steps of silence.
    for (const double sample : saved.samples) EXPECT_LE(std::abs(sample), 4 / 32768.0);
}

// Filter > Find periodic noise on a signal: a hum on a random walk is found
// at its frequency and taken off, the walk left as it was.
TEST_F(WindowSignalFilter, PeriodicNoiseIsFoundInASignalAndTakenOff)
{
    constexpr int cSamples = 1024;
    constexpr double cHum = 50.3;  // cycles per signal, between two bins
    std::vector<double> walk(cSamples);
    std::uint32_t seed = 12345;
    double level = 0;
    for (double& value : walk) {
        seed = seed * 1664525u + 1013904223u;
        level += (seed >> 8) / double(1u << 24) - 0.5;
        value = level;
    }
    QByteArray text;
    for (int n = 0; n < cSamples; ++n)
        text += QByteArray::number(walk[n] + 2 * std::cos(2 * std::numbers::pi * cHum * n / cSamples + 0.4), 'g', 17) +
                '\n';
    OpenData(QStringLiteral("hum.csv"), text);
    FormControls::Find<QAction>(form, "ActFindNoise")->trigger();
    ASSERT_TRUE(QTest::qWaitFor([this] { return !form.PictureRunPending() && !form.Noise()->Searching(); }, 60000));
    Settle();
    ASSERT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
    const auto& pairs = form.Noise()->State().pairs;
    ASSERT_FALSE(pairs.empty());
    EXPECT_NEAR(pairs.front().kx, cHum, 0.05);
    EXPECT_NEAR(pairs.front().amplitude, 2, 0.1);
    // Fitted and subtracted, not notched: the walk stays, within a little of the hum's size.
    const std::span<const double> values = form.Filter()->FilteredValues();
    ASSERT_EQ(values.size(), walk.size());
    double largest = 0;
    for (std::size_t n = 0; n < walk.size(); ++n) largest = std::max(largest, std::abs(values[n] - walk[n]));
    EXPECT_LT(largest, 0.3);
}

// A generated signal of finer values than grey levels is filtered as
// transformed, not as its rounded display bytes.
TEST_F(WindowSignalFilter, AGeneratedSignalIsFilteredAsTransformed)
{
    form.Prompts()->AskSignal = [](const TSignalChoice&) -> std::optional<TSignalChoice> {
        return TSignalChoice{QStringLiteral("sine:f=3+sine:f=20,amp=0.5"), QStringLiteral("64")};
    };
    FormControls::Find<QAction>(form, "ActSignal")->trigger();
    Settle();
    FormControls::Find<QAction>(form, "ActToolBrushRemove")->trigger();
    Settle();
    form.Filter()->ApplyPreset(QStringLiteral("lowpass:10"));
    Settle();
    // The terms are averaged: what a low-pass keeps is the mean and the slow sine, halved.
    const std::span<const double> values = form.Filter()->FilteredValues();
    ASSERT_EQ(values.size(), 64u);
    double largest = 0;
    for (int n = 0; n < 64; ++n)
        largest =
            std::max(largest, std::abs(values[n] - (127.5 + 63.75 * std::sin(2 * std::numbers::pi * 3 * n / 64))));
    EXPECT_LT(largest, 1e-9);
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
}

// The pulse, which only the command line could filter before.
TEST_F(WindowSignalFilter, ThePulseIsFilteredToo)
{
    But1DFFT(form)->click();
    Settle();
    FormControls::Find<QAction>(form, "ActToolBrushRemove")->trigger();
    Settle();
    ASSERT_TRUE(form.Filter()->InFilterMode());
    const int length = form.Filter()->FilterMask().Width();
    ASSERT_EQ(form.Filter()->FilterMask().Height(), 1);
    form.Filter()->ApplyPreset(QStringLiteral("lowpass:3"));
    Settle();
    const std::span<const double> values = form.Filter()->FilteredValues();
    ASSERT_EQ(values.size(), static_cast<std::size_t>(length));
    // The pulse's mean survives a low-pass; its edges are blurred below 255.
    double sum = 0, input = 0;
    for (int n = 0; n < length; ++n) {
        sum += values[n];
        input += form.Core().LastRun().input[0][n];
    }
    EXPECT_NEAR(sum, input, 1e-9 * input);
    EXPECT_LT(*std::max_element(values.begin(), values.end()), 255);
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
}

}  // namespace
