// --render called as a function: exit codes, messages and files, with no
// program started and no window library linked.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QStringList>
#include <QTemporaryDir>
#include <map>
#include <vector>

#include "cli/RenderCommand.h"
#include "core/display/ColourMap.h"
#include "core/filters/FilterPresets.h"
#include "core/signals/SignalRecipe.h"

namespace {

struct TOutcome {
    int exitCode;
    QString errors;
};

class RenderInProcess : public testing::Test {
protected:
    QTemporaryDir dir;

    TOutcome Render(const QStringList& arguments)
    {
        std::vector<QByteArray> bytes{QByteArrayLiteral("FFT_Demo_KEP")};
        for (const QString& argument : arguments) bytes.push_back(argument.toUtf8());
        std::vector<char*> argv;
        for (QByteArray& argument : bytes) argv.push_back(argument.data());
        argv.push_back(nullptr);
        testing::internal::CaptureStderr();
        const int exitCode = RunRenderCommand(static_cast<int>(bytes.size()), argv.data());
        return {exitCode, QString::fromStdString(testing::internal::GetCapturedStderr()).trimmed()};
    }

    QString Out(const QString& name) const { return QDir(dir.path()).filePath(name); }
};

TEST_F(RenderInProcess, ExitCodesMessagesAndFiles)
{
    struct Case {
        QStringList arguments;
        int exitCode;
        const char* message;       // in stderr; empty: nothing on stderr
        const char* writtenFile;  // in the output folder; empty: none written
    };
    const Case cases[] = {
        {{"--render", "pulse"}, 0, "", "output.pgm"},
        {{"--render", "square", "--reorder", "--log", "--colormap", "viridis"}, 0, "", "output.png"},
        {{"--render", "signal", "--signal", "grating:kx=3,ky=5", "--size", "64", "--filter", "lowpass:8"}, 0, "",
         "filtered.pgm"},
        {{"--render", "nosuch"}, 2, "FFT_Demo_KEP: unknown demo \"nosuch\" (see --help)", ""},
        {{"--render", "pulse", "--filter", "blur:3"}, 2, "unknown filter \"blur:3\"", ""},
        {{"--render", "photo", "--photo", "missing.bmp"}, 1, "missing.bmp", ""},
        {{"--render", "pulse", "--size", "300"}, 1, "Pulse size is out of range", ""},
    };
    for (const Case& c : cases) {
        QDir(dir.path()).removeRecursively();
        QDir().mkpath(dir.path());
        const TOutcome outcome = Render(c.arguments + QStringList{"--out", dir.path()});
        const QString what = c.arguments.join(u' ');
        EXPECT_EQ(outcome.exitCode, c.exitCode) << what.toStdString() << ": " << outcome.errors.toStdString();
        if (*c.message == '\0')
            EXPECT_TRUE(outcome.errors.isEmpty()) << what.toStdString() << ": " << outcome.errors.toStdString();
        else
            EXPECT_TRUE(outcome.errors.contains(QString::fromUtf8(c.message))) << outcome.errors.toStdString();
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
    const QStringList run{"--render", "signal", "--signal", "grating:kx=3,ky=5", "--size", "48", "--window", "hann",
                          "--reorder", "--save-data"};
    const QStringList asked[] = {
        {},
        {"--invfft"},
        {"--filter", "lowpass:8"},
        {"--filter", "lowpass:8", "--invfft", "--annotate", "--colormap", "viridis"},
    };
    std::map<QString, QByteArray> first;
    for (const QStringList& extra : asked) {
        QDir(dir.path()).removeRecursively();
        QDir().mkpath(dir.path());
        const TOutcome outcome = Render(run + extra + QStringList{"--out", dir.path()});
        const std::string what = extra.join(u' ').toStdString();
        ASSERT_EQ(outcome.exitCode, 0) << what << ": " << outcome.errors.toStdString();
        for (const QString name : {"input.npy", "spectrum.npy", "filtered.npy", "mask.npy", "filtered.pgm"}) {
            QFile file(Out(name));
            if (!file.open(QIODevice::ReadOnly)) {
                EXPECT_FALSE(name == "input.npy" || name == "spectrum.npy" || extra.contains("--filter"))
                    << what << ": no " << name.toStdString();
                continue;
            }
            const QByteArray bytes = file.readAll();
            EXPECT_GT(bytes.size(), 100) << what << ": " << name.toStdString();
            const auto [kept, isFirst] = first.emplace(name, bytes);
            if (!isFirst) {
                EXPECT_TRUE(kept->second == bytes) << what << ": " << name.toStdString() << " differs";
            }
        }
    }
    EXPECT_EQ(first.size(), 5u);
}

}  // namespace
