// --render called as a function: exit codes, messages and files, with no
// program started and no window library linked.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QStringList>
#include <QTemporaryDir>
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

}  // namespace
