// --render signal, --window and --pad, run as a user would run them.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "DemoUnderTest.h"
#include "PictureFiles.h"
#include "ProgramUnderTest.h"

namespace {

// Runs the built demo program as a child process inside a temporary folder and checks what a user
// would get back: exit code, messages and files. The settings test runs each command line, then
// gives a TDemoCore in this process the settings that command line should mean, and expects
// byte-equal input and output pictures. The other two tests need no reference run: one checks that
// bad options end with code 2 and a worded message, the other that the help lists the options. The
// folder belongs to the fixture, so each test starts with an empty one.
class RenderSignal : public testing::Test {
protected:
    QTemporaryDir dir;

    struct Result {
        int exitCode;
        QString errors;
        QString output;
    };

    // Waits without a time limit. A program that crashes gives -1, which matches neither the 0 nor
    // the 2 the tests expect. The error text is trimmed so that a check of its last words is not
    // upset by the final newline.
    Result Run(const QStringList& arguments)
    {
        QProcess program;
        // Relative names such as "p.png" and "out" in the arguments then resolve inside the
        // temporary folder.
        program.setWorkingDirectory(dir.path());
        program.start(QStringLiteral(FFT_DEMO_EXECUTABLE), arguments);
        program.waitForFinished(-1);
        return {program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1,
                QString::fromLocal8Bit(program.readAllStandardError()).trimmed(),
                QString::fromLocal8Bit(program.readAllStandardOutput())};
    }

    // A file that cannot be opened reads as empty bytes, so a missing result shows up as a failed
    // comparison.
    QByteArray Read(const QString& name)
    {
        QFile file(dir.filePath(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

TEST_F(RenderSignal, WritesWhatTheDemoCoreShowsForTheSameSettings)
{
    // At the far corner x * 5 is 235 and y * 8 is 232, so no channel runs past 255.
    const QString picture = SavePicture(ColourPicture(48, 30, [](int x, int y) { return qRgb(x * 5, y * 8, 40); }),
                                        dir.filePath("p.png"));
    // Takes the settings by value, so a caller's set stays as it was while the source, recipe and
    // size are filled in. The recipe must parse, as its value is used unchecked.
    const auto signal = [](const QString& recipe, int size, TRunSettings settings = {}) {
        settings.source = TSignalSource::Signal;
        settings.signal = *ParseSignalRecipe(recipe).value;
        settings.signalSize = size;
        return settings;
    };
    TRunSettings logReordered;
    logReordered.mapping = TDisplayMapping::Log;
    logReordered.reorder = true;
    TRunSettings hannPadded = PictureSettings(picture);
    hannPadded.window = {TWindowKind::Hann, 0};
    hannPadded.padding = {TPadMode::Mirror, TPadTarget::PowerOfTwo};
    TRunSettings tukeySquare;
    tukeySquare.source = TSignalSource::Square;
    tukeySquare.window = {TWindowKind::Tukey, 0.25};
    TRunSettings gaussPulse;
    gaussPulse.source = TSignalSource::Pulse;
    gaussPulse.window = {TWindowKind::Gauss, 0.3};
    TRunSettings zerosPow2;
    zerosPow2.padding = {TPadMode::Zeros, TPadTarget::PowerOfTwo};
    // Each command line stands beside the settings it must amount to. The first gives no --size
    // and expects 256; the third writes --size=100 in one word, and 100 is no power of two, so
    // pow2 has something to pad.
    const std::pair<QStringList, TRunSettings> cases[] = {
        {{"signal", "--signal", "grating:kx=3,ky=5"}, signal("grating:kx=3,ky=5", 256)},
        {{"signal", "--signal", "grating:kx=3.5", "--size", "64", "--log", "--reorder"},
         signal("grating:kx=3.5", 64, logReordered)},
        {{"signal", "--signal", "sine:f=3+sine:f=7,amp=0.5", "--size=100", "--pad", "zeros:pow2"},
         signal("sine:f=3+sine:f=7,amp=0.5", 100, zerosPow2)},
        {{"photo", "--photo", "p.png", "--window", "hann", "--pad", "mirror:pow2"}, hannPadded},
        {{"square", "--window", "tukey:0.25"}, tukeySquare},
        {{"pulse", "--window", "gauss:0.3"}, gaussPulse},
    };
    for (const auto& [arguments, settings] : cases) {
        const Result result = Run(QStringList{"--render"} + arguments + QStringList{"--out", "out"});
        // All cases write to the same "out", so a failed run must stop the test here: the files
        // read below could be those of the case before.
        ASSERT_EQ(result.exitCode, 0) << arguments.join(' ').toStdString() << ": " << result.errors.toStdString();
        TDemoCore expected;
        expected.Run(settings);
        EXPECT_EQ(Read("out/input.pgm"), Pgm(expected.InputImage())) << arguments.join(' ').toStdString();
        EXPECT_EQ(Read("out/output.pgm"), Pgm(expected.OutputImage())) << arguments.join(' ').toStdString();
    }
}

TEST_F(RenderSignal, BadSignalsWindowsAndPaddingsAreUsageErrors)
{
    const std::pair<QStringList, QString> cases[] = {
        {{"--render", "signal"}, "--render signal needs --signal RECIPE, as --signal grating:kx=3,ky=5"},
        {{"--render", "square", "--signal", "impulse"}, "--signal needs --render signal"},
        {{"--render", "signal", "--signal", "wave"}, "--signal: unknown signal \"wave\": one of impulse,"},
        {{"--render", "signal", "--signal", "grating:kx=3,amp=2"}, "--signal: grating: amp must be a number from 0 to 1"},
        {{"--render", "signal", "--signal", "impulse:x=300"},
         "--signal: the impulse at (300, 0) lies outside the 256 x 256 signal"},
        {{"--render", "signal", "--signal", "sine:f=1", "--size", "1031"},
         "--size: the signal's size 1031 has a prime factor above 1021"},
        {{"--render", "signal", "--signal", "sine:f=1", "--size", "8192"}, "--size: the signal's size must be from 1 to 4096"},
        {{"--render", "signal", "--signal", "sine:f=1", "--size", "ten"}, "--size: the signal's size must be a whole number"},
        {{"--render", "pulse", "--window", "hamming"}, "--window: unknown window \"hamming\": none, hann, tukey:ALPHA or gauss:SIGMA"},
        {{"--render", "pulse", "--window", "tukey:2"}, "--window: the Tukey window needs ALPHA from 0 to 1"},
        {{"--render", "photo", "--pad", "reflect"}, "--pad: unknown padding \"reflect\""},
    };
    for (const auto& [arguments, message] : cases) {
        const Result result = Run(arguments + QStringList{"--out", "x"});
        EXPECT_EQ(result.exitCode, 2) << arguments.join(' ').toStdString();
        // Compared as a beginning only, so a message in the table may stop early, as "one of
        // impulse," does.
        EXPECT_TRUE(result.errors.startsWith("FFT_Demo_KEP: " + message)) << result.errors.toStdString();
        EXPECT_TRUE(result.errors.endsWith("(see --help)")) << result.errors.toStdString();
    }
    // Every case names the same folder, so one look after the loop shows that none of the refused
    // runs created it.
    EXPECT_FALSE(QFile::exists(dir.filePath("x")));
}

TEST_F(RenderSignal, TheHelpExplainsTheSignalsWindowsAndPadding)
{
    const Result help = Run({"--help"});
    ASSERT_EQ(help.exitCode, 0);
    // Each text must appear unbroken in the help, so a line wrapped in the middle of one fails the
    // test.
    for (const char* text : {"--signal <RECIPE>", "grating:kx=0,ky=0,amp=1,phase=0", "pulse:width=?", "--window <WINDOW>",
                             "tukey:ALPHA", "--pad <MODE>", ":pow2", "pulse, square, photo or signal"})
        EXPECT_TRUE(help.output.contains(QLatin1String(text))) << text;
}

}  // namespace
