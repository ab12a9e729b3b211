// File > Save recipe and Open recipe: what the window shows, replayed by the
// command line with the window's bytes, and a recipe opened in the window.
#include <gtest/gtest.h>

#include <QFile>
#include <QMenu>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QUndoStack>
#include <cmath>
#include <numbers>

#include "FormControls.h"
#include "PictureFiles.h"
#include "../cli/RenderInProcess.h"
#include "filter/FilterMode.h"
#include "noise/NoisePanel.h"

namespace {

constexpr int cSide = 96;

QAction* Action(const TForm1& form, const char* name) { return FormControls::Find<QAction>(form, name); }

QByteArray Bytes(const QString& file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The grey levels of a picture, row by row; a colour picture's red, green
// and blue.
std::vector<int> Greys(const QImage& picture)
{
    std::vector<int> greys;
    const bool colour = !picture.allGray();
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb pixel = picture.pixel(x, y);
            if (colour)
                greys.insert(greys.end(), {qRed(pixel), qGreen(pixel), qBlue(pixel)});
            else
                greys.push_back(qGray(pixel));
        }
    return greys;
}

class WindowRecipe : public testing::Test {
protected:
    TForm1 form;
    QTemporaryDir dir;
    QStringList errors;
    QString picture;

    void SetUp() override
    {
        form.Prompts()->ShowErrorBox = [this](const QString&, const QString& text) { errors << text; };
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        // A grating between bins on a ramp, and a finer pattern a filter takes away.
        picture = SavePicture(ColourPicture(cSide, cSide,
                                            [](int x, int y) {
                                                const double wave = 40 * std::cos(2 * std::numbers::pi *
                                                                                  (9.37 * x - 4.61 * y) / cSide + 0.3);
                                                const double fine = 20 * std::cos(2 * std::numbers::pi * 30 * y / cSide);
                                                const int grey = static_cast<int>(
                                                    std::lround(90 + 40.0 * (x + y) / cSide + wave + fine));
                                                return qRgb(grey, grey, grey);
                                            }),
                              dir.filePath(QStringLiteral("grating.png")));
    }

    void Settle()
    {
        ASSERT_TRUE(QTest::qWaitFor(
            [this] { return !form.PictureRunPending() && !form.Filter()->FilterPending() && !form.Noise()->Searching(); },
            120000));
    }

    QString Path(const QString& name) const { return dir.filePath(name); }

    void SaveRecipe(const QString& name)
    {
        form.Prompts()->AskRecipeToSave = [this, name](const QString&) { return Path(name); };
        Action(form, "ActSaveRecipe")->trigger();
    }

    // The recipe replayed by the command line: its filtered.pgm equals the
    // window's filtered picture, grey level for grey level.
    void ExpectTheWindowsBytes(const QString& recipe, const char* what)
    {
        const QString out = Path(QStringLiteral("out-") + QFileInfo(recipe).completeBaseName());
        ASSERT_EQ(RunRender({"--recipe", recipe, "--out", out}), 0) << what;
        const bool colour = QFile::exists(out + QStringLiteral("/filtered.ppm"));
        const QImage filtered(out + (colour ? QStringLiteral("/filtered.ppm") : QStringLiteral("/filtered.pgm")));
        ASSERT_FALSE(filtered.isNull()) << what;
        EXPECT_EQ(Greys(filtered), Greys(form.Filter()->FilteredPicture())) << what;
    }
};

TEST_F(WindowRecipe, APresetAPaintedMaskAndFoundNoiseReplayWithTheWindowsBytes)
{
    form.OpenPicture(picture);
    Settle();
    form.EnterFilterMode();
    Settle();
    form.ApplyFilterPreset(QStringLiteral("lowpass:20"), QStringLiteral("gauss"));
    Settle();
    SaveRecipe(QStringLiteral("preset.json"));
    ASSERT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
    const QByteArray preset = Bytes(Path("preset.json"));
    EXPECT_TRUE(preset.contains("\"filter\": \"lowpass:20\"") && preset.contains("\"edge\": \"gauss\"")) << preset.constData();
    EXPECT_TRUE(preset.contains("\"photo\": \"grating.png\"")) << preset.constData();
    ExpectTheWindowsBytes(Path("preset.json"), "preset");

    // Painted over the preset: no preset any more, the mask's own weights beside the recipe.
    form.AddSpotPair(cSide / 2 + 9, cSide / 2 - 5, 2.5);
    Settle();
    SaveRecipe(QStringLiteral("painted.json"));
    ASSERT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
    const QByteArray painted = Bytes(Path("painted.json"));
    EXPECT_TRUE(painted.contains("\"mask\": \"painted-mask.npy\"")) << painted.constData();
    EXPECT_FALSE(painted.contains("\"filter\"")) << painted.constData();
    EXPECT_TRUE(QFile::exists(Path("painted-mask.npy")));
    ExpectTheWindowsBytes(Path("painted.json"), "painted");
    // Undone back to the preset, the recipe is the preset's again.
    form.Filter()->FilterUndo()->undo();
    Settle();
    SaveRecipe(QStringLiteral("undone.json"));
    EXPECT_TRUE(Bytes(Path("undone.json")).contains("\"filter\": \"lowpass:20\""));

    // The periodic noise found, every pair removed; with a pair kept, or a
    // mask beside it, no recipe can say it and none is written.
    Action(form, "ActClearMask")->trigger();
    Action(form, "ActFindNoise")->trigger();
    Settle();
    ASSERT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
    auto* table = FormControls::Find<QTableWidget>(form, "NoiseTable");
    ASSERT_GE(table->rowCount(), 1);
    SaveRecipe(QStringLiteral("noise.json"));
    ASSERT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
    EXPECT_TRUE(Bytes(Path("noise.json")).contains("\"find-noise\": \"subtract\""));
    ExpectTheWindowsBytes(Path("noise.json"), "noise");
    table->item(0, 0)->setCheckState(Qt::Unchecked);
    if (table->rowCount() > 1) {
        Settle();
        SaveRecipe(QStringLiteral("partly.json"));
        EXPECT_FALSE(QFile::exists(Path("partly.json")));
        ASSERT_EQ(errors.size(), 1);
        EXPECT_TRUE(errors.takeFirst().contains("every pair of peaks found, or none"));
    }
    table->item(0, 0)->setCheckState(Qt::Checked);
    form.AddSpotPair(cSide / 2 + 20, cSide / 2, 2);
    Settle();
    SaveRecipe(QStringLiteral("both.json"));
    EXPECT_FALSE(QFile::exists(Path("both.json")));
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors.first().contains("one filter")) << errors.first().toStdString();
}

// A recipe opened shows its settings, runs its picture and applies its
// filter, as the command line does; one that is refused changes nothing.
TEST_F(WindowRecipe, OpeningARecipeShowsItsRunAndFilterAndARefusedOneChangesNothing)
{
    ASSERT_EQ(RunRender({"--render", "photo", "--photo", picture, "--filter", "highpass:6", "--edge", "butterworth:2",
                      "--colormap", "viridis", "--normalise", "amplitude", "--save-recipe", Path("r.json")}),
              0);
    form.Prompts()->AskRecipeToOpen = [this] { return Path("r.json"); };
    Action(form, "ActOpenRecipe")->trigger();
    Settle();
    ASSERT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
    EXPECT_TRUE(form.Filter()->InFilterMode());
    EXPECT_TRUE(CBReorder(form)->isChecked());
    EXPECT_TRUE(Action(form, "ActNormaliseAmplitude")->isChecked());
    ASSERT_TRUE(form.Filter()->PresetShown().has_value());
    EXPECT_EQ(FilterText(*form.Filter()->PresetShown()), "highpass:6");
    EXPECT_EQ(form.Filter()->FilterMask().Width(), cSide);
    ExpectTheWindowsBytes(Path("r.json"), "opened");

    // The square, then recipes the program cannot take: the window stays as it was.
    But2DFFT(form)->click();
    Settle();
    const QString caption = LDemoMode(form)->text();
    const bool filtering = form.Filter()->InFilterMode();
    const std::vector<double> mask = form.Filter()->FilterMask().Values();
    const QByteArray shown = Bytes(Path("r.json"));
    struct Case {
        QByteArray json;
        const char* message;
    };
    const Case refused[] = {
        {QByteArray(shown).replace("\"edge\"", "\"edges\""), "unknown key \"options.edges\""},
        {QByteArray(shown).replace("highpass:6", "highpass:0"), "highpass"},
        {QByteArray(shown).replace("\"version\": 1", "\"version\": 7"), "made by a newer version"},
    };
    for (const Case& c : refused) {
        QFile file(Path("bad.json"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.json);
        file.close();
        errors.clear();
        form.Prompts()->AskRecipeToOpen = [this] { return Path("bad.json"); };
        Action(form, "ActOpenRecipe")->trigger();
        Settle();
        ASSERT_EQ(errors.size(), 1) << c.message;
        EXPECT_TRUE(errors.first().contains(QString::fromUtf8(c.message))) << errors.first().toStdString();
        EXPECT_EQ(LDemoMode(form)->text(), caption) << c.message;
        EXPECT_EQ(form.Filter()->InFilterMode(), filtering) << c.message;
        EXPECT_EQ(form.Filter()->FilterMask().Values(), mask) << c.message;
    }
}

// A colour picture channel by channel: the input in colour, the spectrum of
// the channel chosen, every channel filtered and cleared of found noise (each
// channel's own grating, found in the luminance) as the command line does it.
TEST_F(WindowRecipe, AColourPictureIsShownFilteredAndReplayedChannelByChannel)
{
    const QString colour = SavePicture(
        ColourPicture(cSide + 16, cSide,
                      [](int x, int y) {
                          const auto wave = [](double kx, double ky, int x, int y) {
                              return 50 * std::cos(2 * std::numbers::pi * (kx * x + ky * y) / cSide);
                          };
                          const int red = static_cast<int>(std::lround(120 + wave(7.3, 2.1, x, y) + 0.3 * x));
                          const int green = static_cast<int>(std::lround(110 + wave(-3.2, 8.6, x, y) + 0.3 * y));
                          const int blue = static_cast<int>(std::lround(100 + wave(12, 0, x, y) + 0.2 * (x + y)));
                          return qRgb(red, green, blue);
                      }),
        dir.filePath(QStringLiteral("colour.png")));
    form.OpenPicture(colour);
    Settle();
    ASSERT_TRUE(FormControls::Find<QMenu>(form, "MenuChannels")->isEnabled());
    Action(form, "ActChannelsRgb")->trigger();
    Settle();
    Action(form, "ActChannelGreen")->trigger();
    Settle();
    ASSERT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
    // The centred square in colour on the left, the green channel's spectrum on the right.
    const QImage square = QImage(colour).copy(8, 0, cSide, cSide).convertToFormat(QImage::Format_RGB888);
    EXPECT_EQ(Greys(Image1(form)->Image()), Greys(square));
    ASSERT_EQ(RunRender({"--render", "photo", "--photo", colour, "--channel", "green", "--out", Path("green")}), 0);
    EXPECT_EQ(Greys(Image2(form)->Image()), Greys(QImage(Path("green/output.pgm"))));

    form.EnterFilterMode();
    Settle();
    form.ApplyFilterPreset(QStringLiteral("lowpass:12"), QStringLiteral("gauss"));
    Settle();
    EXPECT_FALSE(form.Filter()->FilteredPicture().allGray());
    SaveRecipe(QStringLiteral("colour.json"));
    ASSERT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
    EXPECT_TRUE(Bytes(Path("colour.json")).contains("\"channels\": \"rgb\""));
    ExpectTheWindowsBytes(Path("colour.json"), "colour preset");

    Action(form, "ActClearMask")->trigger();
    Action(form, "ActFindNoise")->trigger();
    Settle();
    ASSERT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
    EXPECT_EQ(FormControls::Find<QTableWidget>(form, "NoiseTable")->rowCount(), 3);
    SaveRecipe(QStringLiteral("colour-noise.json"));
    ASSERT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
    ExpectTheWindowsBytes(Path("colour-noise.json"), "colour noise");
}

}  // namespace
