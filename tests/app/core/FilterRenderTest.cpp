// --render with --filter, --edge and --mask, run as a user would run it.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include "DemoUnderTest.h"
#include "PictureFiles.h"
#include "core/filters/FilterFiles.h"
#include "core/filters/FilterPresets.h"
#include "core/filters/FilteredRun.h"
#include "ProgramUnderTest.h"
#include "core/filters/MaskPicture.h"
#include "core/filters/MaskTools.h"

namespace {

// Each test starts the real program through Run and looks at its exit code, its error text and the
// files it leaves in the fixture's directory.
class FilterRender : public ProgramUnderTest {
protected:
    // The picture is wider than high, so the photo demo has to cut 5 columns from each side to get
    // its 40 x 40. Its three channels follow different formulas, which makes a shifted or mirrored
    // crop visible.
    QString Picture()
    {
        return SavePicture(ColourPicture(50, 40, [](int x, int y) { return qRgb((x * x + y * 3) & 0xFF, y * 6, x); }),
                           dir.filePath("picture.png"));
    }
};

// What the core computes for the demo's run and the mask.
TFilterResult Expected(TDemoUnderTest& demo, const std::function<TFilterMask(int, int)>& mask)
{
    // The demo must have run before this, as the source is built from its last run. The mask comes
    // as a function because its size is known only once the source exists.
    const TFilterSource source = MakeFilterSource(demo.LastRun(), demo.Image1Bitmap().Palette());
    TFilterResult result;
    RunFilterStages(source, mask(source.Width(), source.Height()), result);
    return result;
}

TEST_F(FilterRender, WritesTheFilteredPictureAndWhatWasRemovedAsTheCoreComputesThem)
{
    const QString picture = Picture();
    // Both demos run once in the test's own process, and the cases below share them as the
    // reference for what the started program writes.
    TDemoUnderTest photo;
    photo.OpenedPicture = picture;
    photo.RunPhotographDemo();  // the centred 40 x 40
    TDemoUnderTest pulse;
    pulse.RunPulseDemo();
    // A painted mask, saved as the window's File > Save mask would.
    TFilterMask painted(40, 40);
    PaintSpotPair(painted, {3, -4}, 2);
    // The outer radius lies far beyond the corner of a 40 x 40 mask, about 28 from the centre, so
    // everything from radius 15 outward is removed.
    PaintRing(painted, {15, 1e9}, TPaint::Remove);
    SaveMaskPicture(painted, dir.filePath("painted.png"));

    struct Case {
        QStringList arguments;
        TDemoUnderTest* demo;
        std::function<TFilterMask(int, int)> mask;
    };
    // Parsing waits until the size is passed in. The lambda copies only the two pointers, which is
    // enough because they point to string literals.
    const auto preset = [](const char* filter, const char* edge) {
        return [=](int w, int h) { return PresetMask(ParseFilterPreset(filter, edge), w, h); };
    };
    // The options --reorder and --show phase are not passed to Expected, so these cases also
    // demand that they leave the filtered result alone. The painted mask ignores the size it is
    // asked for, being 40 x 40 already.
    const Case cases[] = {
        {{"photo", "--photo", picture, "--filter", "lowpass:6"}, &photo, preset("lowpass:6", "hard")},
        {{"photo", "--photo", picture, "--filter", "highpass:3", "--edge", "butterworth:2", "--reorder"}, &photo,
         preset("highpass:3", "butterworth:2")},
        {{"photo", "--photo", picture, "--mask", "painted.png", "--show", "phase"}, &photo,
         [&](int, int) { return painted; }},
        {{"pulse", "--filter", "notch:3:0:1"}, &pulse, preset("notch:3:0:1", "hard")},
    };
    for (const Case& test : cases) {
        const std::string name = test.arguments.join(' ').toStdString();
        const Result result = Run(QStringList{"--render"} + test.arguments + QStringList{"--out", "out"});
        // A failed run leaves no files worth comparing, so the test stops here with the program's
        // own error text.
        ASSERT_EQ(result.exitCode, 0) << name << ": " << result.errors.toStdString();
        const TFilterResult expected = Expected(*test.demo, test.mask);
        EXPECT_EQ(Read("out/filtered.pgm"), Pgm(expected.filtered)) << name;
        EXPECT_EQ(Read("out/difference.pgm"), Pgm(expected.difference)) << name;
        // Both sides are brought to one format first, since a PNG may be read back in another
        // format than the one it was saved from and QImage's comparison would then fail on equal
        // pixels.
        EXPECT_EQ(QImage(dir.filePath("out/filtered.png")).convertToFormat(QImage::Format_RGB32),
                  expected.filtered.convertToFormat(QImage::Format_RGB32))
            << name;
        EXPECT_EQ(QImage(dir.filePath("out/difference.png")).convertToFormat(QImage::Format_RGB32),
                  expected.difference.convertToFormat(QImage::Format_RGB32))
            << name;
        // Without --save-data, no data.
        EXPECT_FALSE(QFile::exists(dir.filePath("out/filtered.npy"))) << name;
        // The folder is emptied between cases, so that a run which writes nothing cannot pass on
        // the files of the one before.
        QDir(dir.filePath("out")).removeRecursively();
    }
}

TEST_F(FilterRender, BadFilterArgumentsAreUsageErrors)
{
    const std::pair<QStringList, QString> cases[] = {
        {{"--filter", "blur:3"}, "unknown filter \"blur:3\""},
        {{"--filter", "lowpass:3:4"}, "lowpass takes 1 number"},
        {{"--filter", "bandpass:9:2"}, "R1 must be smaller than R2"},
        {{"--filter", "lowpass:3", "--edge", "round"}, "unknown edge \"round\""},
        {{"--filter", "lowpass:3", "--edge", "butterworth:-1"}, "butterworth needs its order"},
        {{"--edge", "gauss"}, "--edge needs --filter"},
        {{"--filter", "lowpass:3", "--mask", "m.png"}, "--filter and --mask exclude each other"},
        {{"--mask", ""}, "--mask needs a file name"},
    };
    for (const auto& [arguments, named] : cases) {
        // The pair under test is appended to a command that is otherwise complete, so it alone can
        // cause the refusal.
        const Result result = Run(QStringList{"--render", "square", "--out", "x"} + arguments);
        // Exit code 2 means the arguments themselves are wrong. A mask that is found unfit once
        // the run is done gives 1, as the next test shows.
        EXPECT_EQ(result.exitCode, 2) << arguments.join(' ').toStdString();
        EXPECT_TRUE(result.errors.startsWith("FFT_Demo_KEP: ")) << result.errors.toStdString();
        EXPECT_TRUE(result.errors.contains(named)) << result.errors.toStdString();
    }
    // One check after the loop is enough: had any of the cases created the folder, it would still
    // be there.
    EXPECT_FALSE(QFile::exists(dir.filePath("x")));
}

// The run succeeds, the mask does not fit it: no result takes its name.
TEST_F(FilterRender, AMaskThatDoesNotFitIsRefusedAndNothingIsWritten)
{
    // The first mask is a valid one of the wrong size, the second has the right size but is
    // coloured, and the third name is never created. Each must be refused for its own reason.
    SaveMaskPicture(TFilterMask(64, 64), dir.filePath("small.png"));
    SavePicture(ColourPicture(256, 256, [](int x, int) { return qRgb(x, 0, 0); }), dir.filePath("red.png"));
    const std::pair<QString, QString> cases[] = {
        {"small.png", "is 64 x 64 pixels: this run's mask must be 256 x 256"},
        {"red.png", "is not grey"},
        {"none.png", "Cannot open file"},
    };
    for (const auto& [mask, named] : cases) {
        // With --save-data the run would write data files as well, so the empty folder below
        // covers them too.
        const Result result = Run({"--render", "square", "--mask", mask, "--save-data", "--out", "out"});
        EXPECT_EQ(result.exitCode, 1) << mask.toStdString();
        // The mask is given by its bare name, but the message must show the full path that was
        // tried.
        EXPECT_TRUE(result.errors.contains(dir.filePath(mask))) << result.errors.toStdString();
        EXPECT_TRUE(result.errors.contains(named)) << result.errors.toStdString();
        // Only files are counted. The folder itself may or may not have been made, as a missing
        // one also lists as empty.
        EXPECT_TRUE(QDir(dir.filePath("out")).entryList(QDir::Files).isEmpty()) << mask.toStdString();
    }
}

TEST_F(FilterRender, TheMaskReadIsNeverOverwritten)
{
    // The mask fits the square's 256 x 256 run, so the clash of its name with a result in the same
    // folder is the only reason to refuse it.
    SaveMaskPicture(TFilterMask(256, 256), dir.filePath("filtered.png"));
    const QByteArray before = Read("filtered.png");
    const Result result = Run({"--render", "square", "--mask", "filtered.png", "--out", "."});
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_TRUE(result.errors.contains("would be overwritten by the result filtered.png")) << result.errors.toStdString();
    // The whole file is compared, since one rewritten with similar contents would still exist and
    // look right.
    EXPECT_EQ(Read("filtered.png"), before);
}

}  // namespace
