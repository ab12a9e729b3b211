// --render with --colormap and --hide-phase, run as a user would run it:
// output.png is what the window would show, the PGM files stay the bytes.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include "BmpFiles.h"
#include "DemoUnderTest.h"
#include "ProgramUnderTest.h"
#include "core/display/ShownImage.h"

namespace {

// Starts the program with --render and holds its files against the same demo run inside the test.
// TDemoUnderTest gets settings that mirror the arguments, and ShownImage turns its second bitmap
// and last run into the colours output.png must have. A colour map may change output.png alone,
// while the phase options go into the settings and so bear on output.pgm as well. Arguments and
// settings are paired by hand and must be changed together.
class RenderColours : public ProgramUnderTest {
protected:
    // QImage's comparison takes the pixel format into account, so both sides are brought to RGB32,
    // however the PNG was stored.
    QImage Png(const QString& name) { return QImage(dir.filePath(name)).convertToFormat(QImage::Format_RGB32); }
};

TEST_F(RenderColours, EveryColourMapWritesWhatIsShownAndKeepsTheBytes)
{
    // The photo demo finds this file in its working folder, so it must exist before the first run.
    WriteFile(dir.filePath(QStringLiteral("vobix.bmp")), BmpBytes(GreyPatternContent()));
    const QStringList demo{"--render", "photo", "--show", "real", "--reorder"};
    ASSERT_EQ(Run(demo + QStringList{"--out", "plain"}).exitCode, 0);
    TDemoUnderTest expected;
    // One run serves every map, since the map is applied to the finished picture afterwards, by
    // ShownImage.
    expected.Options = ControlSettings("8", true, false, okReal);
    expected.PhotographFile = dir.filePath(QStringLiteral("vobix.bmp"));
    expected.RunPhotographDemo();
    for (const TColourMapName& entry : cColourMapNames) {
        const QString out = QStringLiteral("out-%1").arg(QLatin1String(entry.name));
        const auto [exitCode, errors] = Run(demo + QStringList{"--colormap", entry.name, "--out", out});
        ASSERT_EQ(exitCode, 0) << entry.name << ": " << errors.toStdString();
        for (const char* bytes : {"input.pgm", "output.pgm", "input.png"})
            EXPECT_EQ(Read(out + "/" + bytes), Read(QStringLiteral("plain/") + bytes)) << entry.name << " " << bytes;
        const QImage shown = ShownImage(expected.Image2Bitmap(), expected.LastRun(), entry.map).convertToFormat(QImage::Format_RGB32);
        EXPECT_EQ(Png(out + "/output.png"), shown) << entry.name;
        // Grey is the default, so naming it must give the very same file. The other maps must
        // differ from it: a map ignored by program and ShownImage alike would pass the comparison
        // above.
        if (entry.map == TColourMap::Grey)
            EXPECT_EQ(Read(out + "/output.png"), Read(QStringLiteral("plain/output.png")));
        else
            EXPECT_NE(Png(out + "/output.png"), Png(QStringLiteral("plain/output.png"))) << entry.name;
    }
}

TEST_F(RenderColours, HidePhaseShowsSmallValuesMidGrey)
{
    struct Case {
        QStringList options;
        bool hide;
        double threshold;
    };
    // The second case gives no threshold and so pins the default, 1e-6. The last also covers the
    // "=" spelling and a colour map on top of the hidden phase.
    const Case cases[] = {
        {{}, false, 1e-6},
        {{"--hide-phase"}, true, 1e-6},
        {{"--hide-phase", "--phase-threshold", "1e-3"}, true, 1e-3},
        {{"--hide-phase", "--phase-threshold=0.01", "--colormap", "viridis"}, true, 1e-2},
    };
    // The cases share the folder "out", so a failed run must stop the test before files of the
    // case before are read.
    for (const Case& c : cases) {
        const QStringList arguments = QStringList{"--render", "square", "--show", "phase", "--out", "out"} + c.options;
        const auto [exitCode, errors] = Run(arguments);
        ASSERT_EQ(exitCode, 0) << arguments.join(' ').toStdString() << ": " << errors.toStdString();
        TDemoUnderTest expected;
        expected.Options = ControlSettings("8", false, false, okPhase);
        expected.Options.hideSmallPhase = c.hide;
        expected.Options.smallPhaseThreshold = c.threshold;
        expected.RunSquareDemo();
        const QImage pgm = QImage::fromData(Read(QStringLiteral("out/output.pgm")), "PGM");
        EXPECT_EQ(pgm.convertToFormat(QImage::Format_RGB32), expected.Image2Bitmap().Picture().convertToFormat(QImage::Format_RGB32))
            << arguments.join(' ').toStdString();
        const TColourMap map = c.options.contains("viridis") ? TColourMap::Viridis : TColourMap::Grey;
        EXPECT_EQ(Png(QStringLiteral("out/output.png")),
                  ShownImage(expected.Image2Bitmap(), expected.LastRun(), map).convertToFormat(QImage::Format_RGB32))
            << arguments.join(' ').toStdString();
    }
}

TEST_F(RenderColours, BadColourOptionsAreUsageErrors)
{
    // Each text need only occur in the message. Qt reads "nan" as a number, and it compares false
    // with both limits, so it needs a case besides -1e-6 and 2.
    const std::pair<QStringList, QString> cases[] = {
        {{"--colormap", "jet"}, "unknown colour map \"jet\""},
        {{"--colormap", ""}, "unknown colour map \"\""},
        {{"--colormap"}, "colormap"},
        {{"--hide-phase", "--phase-threshold", "small"}, "--phase-threshold needs a number from 0 to 1, not \"small\""},
        {{"--hide-phase", "--phase-threshold", "-1e-6"}, "--phase-threshold needs a number from 0 to 1"},
        {{"--hide-phase", "--phase-threshold", "2"}, "--phase-threshold needs a number from 0 to 1"},
        {{"--hide-phase", "--phase-threshold", "nan"}, "--phase-threshold needs a number from 0 to 1"},
        {{"--phase-threshold", "1e-3"}, "--phase-threshold needs --hide-phase"},
    };
    for (const auto& [options, named] : cases) {
        // The options come last so that a bare --colormap has nothing after it to take as its
        // value.
        const QStringList arguments = QStringList{"--render", "square", "--out", "x"} + options;
        const auto [exitCode, errors] = Run(arguments);
        EXPECT_EQ(exitCode, 2) << arguments.join(' ').toStdString();
        EXPECT_TRUE(errors.contains(named)) << errors.toStdString();
    }
    // One check after the loop is enough, as a folder made by an earlier case would still be
    // there.
    EXPECT_FALSE(QFile::exists(dir.filePath("x")));
}

}  // namespace
