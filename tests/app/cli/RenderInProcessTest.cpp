// --render called as a function: exit codes, messages and files, with no
// program started and no window library linked.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QStringList>
#include <QTemporaryDir>
#include <cmath>
#include <map>
#include <numbers>
#include <vector>

#include "RenderInProcess.h"
#include "core/display/ColourMap.h"
#include "core/filters/FilterPresets.h"
#include "core/signals/SignalRecipe.h"

namespace {

// Runs whole commands through RenderInProcess and judges them by what a user gets: exit code,
// messages and files. Several tests walk a table of argument lists in one loop and clear the
// output folder before each row, so that a row is judged by its own files only. The others hold
// error messages against the program's own tables and run the lessons. The lessons report on
// stdout, which Render does not capture, so that test captures it around the call.
TEST_F(RenderInProcess, ExitCodesMessagesAndFiles)
{
    struct Case {
        // Without --out, which the loop adds to each row.
        QStringList arguments;
        // In this table 2 means that the arguments were refused, and 1 that they were accepted but
        // the run failed, as with a missing file.
        int exitCode;
        const char* message;       // in stderr; empty: nothing on stderr
        const char* writtenFile;  // in the output folder; empty: none written
    };
    // The same option can fail in both ways: a spectrogram frame of 1031 is refused as a length
    // (2), while 512 is a valid length that proves longer than the signal (1). x.csv is not made
    // by the test, yet its rows expect a message about an option, so the options have to be
    // checked before the file is opened. Exit code 0 with a message covers notes and --verbose,
    // whose report goes to stderr.
    const Case cases[] = {
        {{"--render", "pulse"}, 0, "", "output.pgm"},
        {{"--render", "square", "--reorder", "--log", "--colormap", "viridis"}, 0, "", "output.png"},
        {{"--render", "signal", "--signal", "grating:kx=3,ky=5", "--size", "64", "--filter", "lowpass:8"}, 0, "",
         "filtered.pgm"},
        {{"--render", "nosuch"}, 2, "FFT_Demo_KEP: unknown demo \"nosuch\" (see --help)", ""},
        {{"--render", "pulse", "--filter", "blur:3"}, 2, "unknown filter \"blur:3\"", ""},
        {{"--render", "photo", "--photo", "missing.bmp"}, 1, "missing.bmp", ""},
        {{"--render", "pulse", "--size", "300"}, 1, "Pulse size is out of range", ""},
        {{"--render", "signal", "--signal", "grating:kx=12.3,ky=-20.6", "--size", "96", "--find-noise"}, 0, "",
         "filtered.pgm"},
        {{"--render", "signal", "--signal", "grating:kx=12.3", "--size", "96", "--find-noise", "notch", "--save-data"},
         0, "", "difference.png"},
        // Found nothing: said, and the files written all the same.
        {{"--render", "square", "--find-noise"}, 0, "no periodic noise found", "filtered.png"},
        {{"--render", "square", "--find-noise", "median"}, 2, "--find-noise takes subtract or notch, not \"median\"",
         ""},
        {{"--render", "square", "--find-noise", "--filter", "lowpass:8"}, 2, "--find-noise and --filter exclude", ""},
        {{"--render", "signal", "--signal", "grating:kx=9", "--find-noise", "--window", "hann"}, 2,
         "leave out --window", ""},
        {{"--render", "photo", "--find-noise", "--pad", "zeros"}, 2, "leave out --pad", ""},
        {{"--render", "square", "--verbose"}, 0, "Parseval: sum x² = ", "output.pgm"},
        {{"--render", "signal", "--signal", "grating:kx=3", "--size", "64", "--db", "--normalise", "amplitude",
          "--pixel-size", "0.5um", "--verbose"},
         0,
         "output: amplitude, dB from ", "output.pgm"},
        {{"--render", "pulse", "--rate", "8000", "--db", "--db-floor", "60"}, 0, "", "output.png"},
        {{"--render", "square", "--db", "--log"}, 2, "--db and --log exclude each other", ""},
        {{"--render", "square", "--db-floor", "60"}, 2, "--db-floor needs --db", ""},
        {{"--render", "square", "--db", "--db-floor", "-3"}, 2, "--db-floor needs a number of dB above 0", ""},
        {{"--render", "square", "--normalise", "sqrt"}, 2, "unknown normalisation \"sqrt\": one of none, 1/n", ""},
        {{"--render", "square", "--pixel-size", "3 parsecs"}, 2, "the unit is one of nm, um", ""},
        {{"--render", "square", "--pixel-size", "-1mm"}, 2, "is above 0", ""},
        {{"--render", "pulse", "--rate", "fast"}, 2, "--rate needs a number of hertz", ""},
        {{"--render", "pulse", "--rate", "8000", "--pixel-size", "1mm"}, 2, "--pixel-size and --rate exclude", ""},
        {{"--render", "square", "--channels", "rgb"}, 2, "--channels applies to a picture of --photo", ""},
        {{"--render", "photo", "--channel", "red"}, 2, "--channel applies to a picture of --photo", ""},
        {{"--render", "data"}, 2, "--render data needs --data FILE", ""},
        {{"--render", "pulse", "--data", "x.csv"}, 2, "--data needs --render data", ""},
        {{"--render", "pulse", "--column", "volts"}, 2, "--column needs --render data", ""},
        {{"--render", "data", "--data", "x.csv", "--size", "9"}, 2, "--size does not apply to the data demo", ""},
        {{"--render", "data", "--data", "x.csv", "--data-channel", "0"}, 2, "--data-channel needs a channel's number", ""},
        {{"--render", "data", "--data", "missing.csv"}, 1, "missing.csv", ""},
        {{"--render", "pulse", "--spectrogram", "64:16"}, 0, "", "output.png"},
        {{"--render", "square", "--spectrogram", "64:16"}, 2, "--spectrogram applies to a 1-D signal", ""},
        {{"--render", "pulse", "--spectrogram", "1031:16"}, 2, "the frame length \"1031\" is no length", ""},
        {{"--render", "pulse", "--spectrogram", "64:0"}, 2, "the hop \"0\" is no whole number from 1", ""},
        {{"--render", "pulse", "--spectrogram", "64"}, 2, "is no LENGTH:HOP", ""},
        {{"--render", "pulse", "--spectrogram", "512:16"}, 1, "fewer than a spectrogram frame of 512", ""},
        {{"--render", "square", "--build-up", "10"}, 0, "", "output.png"},
        {{"--render", "square", "--build-up", "0"}, 2, "--build-up needs a number of coefficients from 1, or all", ""},
        {{"--render", "square", "--build-up", "some"}, 2, "--build-up needs a number of coefficients", ""},
    };
    for (const Case& c : cases) {
        // removeRecursively deletes the folder itself too, so it is made again for the checks
        // after the run. Without this a file of an earlier row could pass for one of this row.
        QDir(dir.path()).removeRecursively();
        QDir().mkpath(dir.path());
        const TOutcome outcome = Render(c.arguments + QStringList{"--out", dir.path()});
        const QString what = c.arguments.join(u' ');
        EXPECT_EQ(outcome.exitCode, c.exitCode) << what.toStdString() << ": " << outcome.errors.toStdString();
        // An empty message asks for silence on stderr. Any other has only to be contained, so
        // further text may stand around it.
        if (*c.message == '\0')
            EXPECT_TRUE(outcome.errors.isEmpty()) << what.toStdString() << ": " << outcome.errors.toStdString();
        else
            EXPECT_TRUE(outcome.errors.contains(QString::fromUtf8(c.message))) << outcome.errors.toStdString();
        // Loading the file asks more than that it exists: the image is null if the file is missing
        // or cannot be decoded.
        if (*c.writtenFile != '\0')
            EXPECT_FALSE(QImage(Out(QString::fromLatin1(c.writtenFile))).isNull()) << what.toStdString();
        else
            EXPECT_TRUE(QDir(dir.path()).isEmpty(QDir::Files)) << what.toStdString() << ": a failed run writes nothing";
    }
}

// What the option texts list comes from the tables the code uses: a kind
// refused as unknown names every kind the table has.
TEST_F(RenderInProcess, ErrorsListTheKindsOfTheTables)
{
    const TOutcome filter = Render({"--render", "photo", "--filter", "nosuch:1", "--out", dir.path()});
    // The loop reads the program's own table, so a kind added there is checked here without a
    // change to the test. For a filter the message has to show the whole form, for colour maps and
    // signals the name.
    for (const TFilterKindInfo& kind : FilterKinds())
        EXPECT_TRUE(filter.errors.contains(QString::fromLatin1(kind.form))) << kind.form;
    const TOutcome colours = Render({"--render", "pulse", "--colormap", "nosuch", "--out", dir.path()});
    EXPECT_EQ(colours.exitCode, 2);
    for (const TColourMapName& entry : cColourMapNames)
        EXPECT_TRUE(colours.errors.contains(QString::fromLatin1(entry.name))) << entry.name;
    const TOutcome signal = Render({"--render", "signal", "--signal", "nosuch", "--out", dir.path()});
    EXPECT_EQ(signal.exitCode, 2);
    for (const TSignalKindInfo& kind : SignalKinds())
        EXPECT_TRUE(signal.errors.contains(QString::fromLatin1(kind.name))) << kind.name;
}

// The run's values go before the filter and the data are made, to keep the
// memory down: whatever else is asked for, the files that depend on the
// run alone are the same bytes.
TEST_F(RenderInProcess, DataFilesAreTheSameBytesWhateverElseIsAsked)
{
    // The part shared by the four runs. The data files are to depend on these options alone, and
    // on the filter where there is one.
    const QStringList run{"--render", "signal", "--signal", "grating:kx=3,ky=5", "--size", "48", "--window", "hann",
                          "--reorder", "--save-data"};
    // The first two runs have no filter, the last two have the same one. The last adds an inverse
    // transform, annotations and a colour map, which must leave the listed files unchanged.
    const QStringList asked[] = {
        {},
        {"--invfft"},
        {"--filter", "lowpass:8"},
        {"--filter", "lowpass:8", "--invfft", "--annotate", "--colormap", "viridis"},
    };
    // Holds each file's bytes from the first run that wrote it; later runs are compared with that
    // one.
    std::map<QString, QByteArray> first;
    for (const QStringList& extra : asked) {
        QDir(dir.path()).removeRecursively();
        QDir().mkpath(dir.path());
        const TOutcome outcome = Render(run + extra + QStringList{"--out", dir.path()});
        const std::string what = extra.join(u' ').toStdString();
        ASSERT_EQ(outcome.exitCode, 0) << what << ": " << outcome.errors.toStdString();
        for (const QString name : {"input.npy", "spectrum.npy", "filtered.npy", "mask.npy", "filtered.pgm"}) {
            QFile file(Out(name));
            // A file may be absent only if this run did not owe it: input.npy and spectrum.npy are
            // due each time, the other three only with --filter. In the plain run a missing
            // mask.npy makes the condition false and is skipped.
            if (!file.open(QIODevice::ReadOnly)) {
                EXPECT_FALSE(name == "input.npy" || name == "spectrum.npy" || extra.contains("--filter"))
                    << what << ": no " << name.toStdString();
                continue;
            }
            const QByteArray bytes = file.readAll();
            // Keeps files that are empty or nearly so from passing as equal.
            EXPECT_GT(bytes.size(), 100) << what << ": " << name.toStdString();
            // emplace leaves an existing entry as it is, so kept points to the bytes of the first
            // run and isFirst tells whether there is anything to compare.
            const auto [kept, isFirst] = first.emplace(name, bytes);
            if (!isFirst) {
                EXPECT_TRUE(kept->second == bytes) << what << ": " << name.toStdString() << " differs";
            }
        }
    }
    // Guards the skip above: each of the five names must have been written by at least one run.
    EXPECT_EQ(first.size(), 5u);
}

// peaks.csv: a row per pair, the member with kx > 0, frequencies with
// their fractions, the amplitude in grey levels; a 1-D signal's by f (in
// hertz with a sample rate).
TEST_F(RenderInProcess, PeaksAreListedWithTheirFractionsAndAmplitudes)
{
    // The grating at (-12.3, 20.6) is listed as its mirror (12.3, -20.6), with a period of 96 /
    // 23.99 = 4.00 pixels and an angle of about -59.2 degrees. Amplitude 1 is 127.5 grey levels,
    // so 0.5 gives 63.75 and 0.8 gives 102. With 200 samples at 8000 Hz, f = 10.4 becomes 10.4 *
    // 8000 / 200 = 416 Hz, while the period stays 200 / 10.4 = 19.23 samples.
    const struct {
        QStringList arguments;
        const char* header;
        std::vector<double> row;  // the first columns, and the amplitude last
    } cases[] = {
        {{"--render", "signal", "--signal", "grating:kx=-12.3,ky=20.6,amp=0.5", "--size", "96"},
         "kx,ky,period_px,angle_deg,amplitude,excess_db",
         {12.3, -20.6, 96 / std::hypot(12.3, 20.6), -std::atan2(20.6, 12.3) * 180 / std::numbers::pi, 63.75}},
        {{"--render", "signal", "--signal", "sine:f=10.4,amp=0.8", "--size", "200"},
         "f,period_samples,amplitude,excess_db",
         {10.4, 200 / 10.4, 102}},
        // With a sample rate, f in hertz; a normalisation leaves the amplitude in grey levels.
        {{"--render", "signal", "--signal", "sine:f=10.4,amp=0.8", "--size", "200", "--rate", "8000", "--normalise",
          "unitary"},
         "f,period_samples,amplitude,excess_db",
         {10.4 * 8000 / 200, 200 / 10.4, 102}},
    };
    for (const auto& c : cases) {
        // Names the case in the message of any check that fails in this pass, including the
        // ASSERTs without text of their own.
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        // The folder is removed and not made again, so the run has to create its --out folder
        // itself.
        QDir(dir.path()).removeRecursively();
        ASSERT_EQ(Render(c.arguments + QStringList{"--find-noise", "--out", dir.path()}).exitCode, 0);
        QFile csv(Out(QStringLiteral("peaks.csv")));
        ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
        // Skipping empty parts drops the one after the last line break. Two lines are then the
        // header and a single row: one pair found, with no second peak from leakage beside the
        // fractional frequency.
        const QStringList lines = QString::fromUtf8(csv.readAll()).split(u'\n', Qt::SkipEmptyParts);
        ASSERT_EQ(lines.size(), 2);
        EXPECT_EQ(lines[0], QString::fromLatin1(c.header));
        const QStringList fields = lines[1].split(u',');
        ASSERT_EQ(fields.size(), lines[0].split(u',').size());
        // Stops before the last expected value, the amplitude, which is looked up by another index
        // below. The tolerance is a thousandth of the value; abs is needed because a negative one,
        // as for -20.6, would make the check fail.
        for (std::size_t i = 0; i + 1 < c.row.size(); ++i)
            EXPECT_NEAR(fields[static_cast<qsizetype>(i)].toDouble(), c.row[i], 1e-3 * std::abs(c.row[i])) << i;
        // The amplitude is the last column but one in both headers, before excess_db, though the
        // number of columns differs.
        const double amplitude = fields[fields.size() - 2].toDouble();
        // Allows half a percent, wider than for the frequencies: about 0.32 grey levels at 63.75
        // and 0.51 at 102.
        EXPECT_NEAR(amplitude, c.row.back(), 0.005 * c.row.back());
    }
}

}  // namespace

// --lessons: every lesson's measurement, headless; a photograph that is missing is said.
TEST_F(RenderInProcess, LessonsAreCheckedWithoutTheWindow)
{
    // Has to start before Render and end after it. The two captures do not disturb each other,
    // since GoogleTest keeps one for each stream.
    testing::internal::CaptureStdout();
    const TOutcome checked =
        Render({QStringLiteral("--lessons"), QStringLiteral("--photo"), QStringLiteral(FFT_TEST_PHOTOGRAPH)});
    // trimmed removes the final line break; otherwise split would add an empty last line, which
    // would fail the check for ": holds: ".
    const QStringList lines = QString::fromStdString(testing::internal::GetCapturedStdout()).trimmed().split(u'\n');
    EXPECT_EQ(checked.exitCode, 0) << checked.errors.toStdString();
    // A lower bound, so lessons can be added without a change here. As an ASSERT it also stops the
    // test before the lines are looked at.
    ASSERT_GE(lines.size(), 12);
    for (const QString& line : lines) EXPECT_TRUE(line.contains(QStringLiteral(": holds: "))) << line.toStdString();
    EXPECT_TRUE(lines.first().startsWith(QStringLiteral("1. Shift"))) << lines.first().toStdString();

    // Keeps anything the failing run prints out of the test's own output. The text is dropped, but
    // GetCapturedStdout must still be called, because GoogleTest allows only one capture of stdout
    // at a time.
    testing::internal::CaptureStdout();
    const TOutcome missing =
        Render({QStringLiteral("--lessons"), QStringLiteral("--photo"), Out(QStringLiteral("none.bmp"))});
    testing::internal::GetCapturedStdout();
    // Here a missing photograph ends with 2, while a --render photo run with a missing picture
    // ends with 1.
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_TRUE(missing.errors.contains(QStringLiteral("none.bmp"))) << missing.errors.toStdString();
}
