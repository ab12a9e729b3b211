// How the headless program writes its results: never through a link, never
// over a file it reads, all of a set or none of it, and every failure said
// in words.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <cmath>
#include <cstring>
#include <map>
#include <vector>
#include <sys/stat.h>
#include <unistd.h>

#include "BmpFiles.h"
#include "PictureFiles.h"
#include "ProgramUnderTest.h"

namespace {

class SafeWrites : public ProgramUnderTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        WriteFile(dir.filePath("vobix.bmp"), BmpBytes(GreyPatternContent()));
        photograph = Read("vobix.bmp");
        ASSERT_TRUE(QDir(dir.path()).mkdir("out"));
    }

    // Every file in the folder by name, with its bytes; links by their targets.
    std::map<QString, QByteArray> Folder(const QString& name)
    {
        std::map<QString, QByteArray> files;
        const QDir folder(dir.filePath(name));
        for (const QFileInfo& entry : folder.entryInfoList(QDir::Files | QDir::Dirs | QDir::System | QDir::Hidden |
                                                           QDir::NoDotAndDotDot))
            files[entry.fileName()] = entry.isSymLink() ? "-> " + entry.symLinkTarget().toUtf8()
                                      : entry.isDir()   ? QByteArray("folder")
                                                        : Read(name + "/" + entry.fileName());
        return files;
    }

    QByteArray photograph;
};

// The float64 values of a .npy file's bytes (NumPy's header, then the data).
std::vector<double> NpyValues(const QByteArray& bytes)
{
    if (bytes.size() < 10) return {};
    const int header = 10 + static_cast<uchar>(bytes[8]) + 256 * static_cast<uchar>(bytes[9]);
    std::vector<double> values(static_cast<std::size_t>(std::max<qsizetype>(0, bytes.size() - header) / 8));
    if (!values.empty()) std::memcpy(values.data(), bytes.constData() + header, values.size() * sizeof(double));
    return values;
}

bool IsLink(const QString& path)
{
    struct stat status {};
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 && S_ISLNK(status.st_mode);
}

struct LinkCase {
    const char* name;         // the result's name in out/
    const char* target;       // what the link points at
    QStringList arguments;    // besides --out out
    int exitCode;
};

// A result whose name is a link replaces the link itself and nothing it
// points at; one that leads to a file the run reads is refused.
TEST_F(SafeWrites, AResultNeverWritesThroughALink)
{
    WriteFile(dir.filePath("other.txt"), "someone's notes");
    const LinkCase cases[] = {
        {"input.png", "../vobix.bmp", {"--render", "photo"}, 2},
        {"output.pgm", "../vobix.bmp", {"--render", "signal", "--signal", "photo"}, 2},
        {"mask.npy", "../vobix.bmp", {"--render", "photo", "--filter", "lowpass:20", "--save-data"}, 2},
        {"input.pgm", "../other.txt", {"--render", "square"}, 0},
        {"output.png", "../nowhere/missing.png", {"--render", "pulse"}, 0},
        {"input.pgm", "/dev/full", {"--render", "square"}, 0},
        {"annotated.png", "../other.txt", {"--render", "square", "--annotate"}, 0},
    };
    for (const LinkCase& c : cases) {
        for (const auto& [name, bytes] : Folder("out")) QFile::remove(dir.filePath("out/" + name));
        const QString link = dir.filePath(QStringLiteral("out/") + c.name);
        ASSERT_EQ(::symlink(c.target, QFile::encodeName(link).constData()), 0);
        const Result result = Run(c.arguments + QStringList{"--out", "out"});
        EXPECT_EQ(result.exitCode, c.exitCode) << c.name << ": " << result.errors.toStdString();
        EXPECT_EQ(Read("vobix.bmp"), photograph) << c.name;
        EXPECT_EQ(Read("other.txt"), QByteArray("someone's notes")) << c.name;
        EXPECT_FALSE(QFile::exists(dir.filePath("nowhere"))) << c.name;
        struct stat device {};
        ASSERT_EQ(::stat("/dev/full", &device), 0);
        EXPECT_TRUE(S_ISCHR(device.st_mode));
        if (c.exitCode == 2) {
            EXPECT_TRUE(result.errors.contains(QStringLiteral("would be overwritten by the result %1").arg(c.name)))
                << result.errors.toStdString();
            EXPECT_TRUE(IsLink(link)) << c.name;
        } else {
            EXPECT_FALSE(IsLink(link)) << c.name << " is still a link";
            EXPECT_FALSE(Read(QStringLiteral("out/") + c.name).isEmpty()) << c.name;
        }
        for (const auto& [name, bytes] : Folder("out")) EXPECT_FALSE(name.startsWith('.')) << name.toStdString();
    }
}

// A second name (a hard link) is the same file: refused as the file itself is.
TEST_F(SafeWrites, AResultNeverReplacesAFileTheRunReadsByAnotherName)
{
    ASSERT_EQ(::link(QFile::encodeName(dir.filePath("vobix.bmp")).constData(),
                     QFile::encodeName(dir.filePath("out/input.pgm")).constData()),
              0);
    const Result photo = Run({"--render", "photo", "--out", "out"});
    EXPECT_EQ(photo.exitCode, 2) << photo.errors.toStdString();
    const QString mask = SavePicture(ColourPicture(256, 256, [](int, int) { return qRgb(255, 255, 255); }),
                                     dir.filePath("mask.png"));
    ASSERT_EQ(::link(QFile::encodeName(mask).constData(), QFile::encodeName(dir.filePath("out/output.png")).constData()), 0);
    const QByteArray maskBytes = Read("mask.png");
    const Result masked = Run({"--render", "square", "--mask", "mask.png", "--reorder", "--out", "out"});
    EXPECT_EQ(masked.exitCode, 2) << masked.errors.toStdString();
    EXPECT_EQ(Read("vobix.bmp"), photograph);
    EXPECT_EQ(Read("mask.png"), maskBytes);
}

// Where a result cannot take its name, no result does, and the reason is said.
TEST_F(SafeWrites, AFolderThatCannotTakeTheResultsKeepsWhatItHeld)
{
    WriteFile(dir.filePath("plain.txt"), "a file");
    const Result notAFolder = Run({"--render", "square", "--out", "plain.txt"});
    EXPECT_EQ(notAFolder.exitCode, 1);
    EXPECT_TRUE(notAFolder.errors.contains("is a file, not a folder")) << notAFolder.errors.toStdString();
    EXPECT_EQ(Read("plain.txt"), QByteArray("a file"));
    const Result under = Run({"--render", "square", "--out", "plain.txt/results"});
    EXPECT_EQ(under.exitCode, 1);
    EXPECT_TRUE(under.errors.endsWith("Cannot create the folder \"" + dir.filePath("plain.txt/results") +
                                      "\": Not a directory."))
        << under.errors.toStdString();

    ASSERT_TRUE(QDir(dir.filePath("out")).mkdir("output.png"));
    const auto before = Folder("out");
    const Result folderInTheWay = Run({"--render", "square", "--out", "out"});
    EXPECT_EQ(folderInTheWay.exitCode, 1);
    EXPECT_EQ(folderInTheWay.errors,
              QStringLiteral("Cannot create file \"%1\". It is a folder.").arg(dir.filePath("out/output.png")));
    EXPECT_EQ(Folder("out"), before);

    if (::geteuid() == 0) return;  // root writes into a read-only folder all the same
    ASSERT_TRUE(QDir(dir.filePath("out")).rmdir("output.png"));
    ASSERT_EQ(::chmod(QFile::encodeName(dir.filePath("out")).constData(), 0555), 0);
    const Result readOnly = Run({"--render", "square", "--out", "out"});
    ::chmod(QFile::encodeName(dir.filePath("out")).constData(), 0755);
    EXPECT_EQ(readOnly.exitCode, 1);
    EXPECT_TRUE(readOnly.errors.endsWith("Permission denied.")) << readOnly.errors.toStdString();
    EXPECT_TRUE(Folder("out").empty());
}

// A file size limit makes writes fail (EFBIG) instead of ending the program.
TEST_F(SafeWrites, AFileSizeLimitIsReportedAsAFailedWrite)
{
    const Result result = RunInShell(QStringLiteral("ulimit -f 16; exec \"$0\" \"$@\""),
                                     {"--render", "square", "--out", "out"});
    EXPECT_EQ(result.exitCode, 1) << result.errors.toStdString();
    EXPECT_TRUE(result.errors.endsWith("File too large.")) << result.errors.toStdString();
    EXPECT_TRUE(Folder("out").empty());
}

// A full disk at every point of the writing: all of the new results, or the
// folder exactly as it was. Needs a small file system of its own: tmpfs,
// mounted by root.
TEST_F(SafeWrites, AFullDiskLeavesAllResultsOrNone)
{
    if (::geteuid() != 0) GTEST_SKIP() << "mounting a small tmpfs needs root";
    const QString disk = dir.filePath("disk");
    ASSERT_TRUE(QDir(dir.path()).mkdir("disk"));
    const QStringList arguments{"--render", "photo", "--reorder", "--filter", "lowpass:30", "--save-data",
                                "--annotate", "--out", disk + "/out"};
    // The set: input/output/filtered/difference .pgm and .png, four arrays
    // of 256 x 256 values (3 MiB), annotated.png; the sweep goes beyond it.
    int fullSets = 0;
    for (int kib = 4; kib <= 3700; kib += 96) {
        QProcess mount;
        mount.start("mount", {"-t", "tmpfs", "-o", QStringLiteral("size=%1k").arg(kib), "tmpfs", disk});
        mount.waitForFinished(-1);
        if (mount.exitCode() != 0) GTEST_SKIP() << "cannot mount a tmpfs here: " << mount.readAllStandardError().toStdString();
        QDir(disk).mkdir("out");
        WriteFile(disk + "/out/input.pgm", "the last run's");
        const Result result = Run(arguments);
        const auto after = Folder("disk/out");
        QProcess::execute("umount", {disk});
        if (result.exitCode == 0) {
            ++fullSets;
            EXPECT_EQ(after.size(), 13u) << kib << " KiB";
            EXPECT_NE(after.at("input.pgm"), QByteArray("the last run's"));
            continue;
        }
        EXPECT_EQ(result.exitCode, 1) << kib << " KiB: " << result.errors.toStdString();
        EXPECT_TRUE(result.errors.endsWith("No space left on device.")) << kib << " KiB: " << result.errors.toStdString();
        EXPECT_EQ(after, (std::map<QString, QByteArray>{{"input.pgm", "the last run's"}})) << kib << " KiB";
    }
    EXPECT_GT(fullSets, 0) << "the sweep never reached the set's size";
}

struct RefusedCase {
    QStringList arguments;
    QString message;
};

TEST_F(SafeWrites, OptionsThatDoNotApplyAreRefused)
{
    const RefusedCase cases[] = {
        {{"--render", "pulse", "--photo", "/nonexistent.png"}, "--photo does not apply to the pulse demo"},
        {{"--render", "square", "--pad", "zeros"}, "--pad does not apply to the square demo"},
        {{"--render", "pulse", "--pad", "edge:pow2"}, "--pad does not apply to the pulse demo"},
        {{"--render", "photo", "--size", "100"}, "--size does not apply to the photo demo"},
        {{"--render", "signal", "--signal", "grating:kx=3", "--photo", "vobix.bmp"},
         "--photo does not apply to the signal demo: the signal has no photo term"},
        {{"--render", "signal", "--signal", "photo:x=1"}, "photo has no parameter \"x\": it has none"},
    };
    for (const RefusedCase& c : cases) {
        const Result result = Run(c.arguments + QStringList{"--out", "out"});
        EXPECT_EQ(result.exitCode, 2) << c.arguments.join(' ').toStdString();
        EXPECT_TRUE(result.errors.contains(c.message)) << result.errors.toStdString();
    }
    EXPECT_TRUE(Folder("out").empty());
}

// --photo gives a signal's photo term its picture.
TEST_F(SafeWrites, APhotoTermTakesThePictureGiven)
{
    const QString white = SavePicture(ColourPicture(32, 32, [](int, int) { return qRgb(255, 255, 255); }),
                                      dir.filePath("white.png"));
    const Result result = Run({"--render", "signal", "--signal", "photo", "--size", "16", "--photo", white,
                               "--save-data", "--out", "out"});
    ASSERT_EQ(result.exitCode, 0) << result.errors.toStdString();
    // The test photograph (a pattern) would give other values than white.
    EXPECT_EQ(NpyValues(Read("out/input.npy")), std::vector<double>(16 * 16, 255.0));
}

// The test photograph's refusal keeps its fixed message and says below which
// file and why; Qt's own warnings do not come before it.
TEST_F(SafeWrites, MessagesNameTheFileAndTheReasonAndNothingElse)
{
    WriteFile(dir.filePath("vobix.bmp"), BmpBytes(GreyPatternContent()).left(5000));
    const Result photo = Run({"--render", "photo", "--out", "out"});
    EXPECT_EQ(photo.exitCode, 1);
    EXPECT_EQ(photo.errors, QStringLiteral("Bitmap image is not valid.\nFFT_Demo_KEP: Photograph \"%1\" cannot be read: "
                                           "the file is cut short")
                                .arg(dir.filePath("vobix.bmp")));

    QFile::remove(dir.filePath("vobix.bmp"));
    ASSERT_TRUE(QDir(dir.path()).mkdir("vobix.bmp"));
    EXPECT_EQ(Run({"--render", "photo", "--out", "out"}).errors,
              QStringLiteral("Cannot open file \"%1\". Is a directory.").arg(dir.filePath("vobix.bmp")));

    const QString png = SavePicture(ColourPicture(64, 64, [](int x, int y) { return qRgb(x * 3, y * 4, 5); }),
                                    dir.filePath("picture.png"));
    WriteFile(dir.filePath("short.png"), Read("picture.png").left(Read("picture.png").size() / 2));
    const Result cut = Run({"--render", "photo", "--photo", "short.png", "--out", "out"});
    EXPECT_EQ(cut.exitCode, 1);
    EXPECT_EQ(cut.errors.count('\n'), 0) << cut.errors.toStdString();
    EXPECT_TRUE(cut.errors.startsWith("Picture \"")) << cut.errors.toStdString();

    const Result annotated = Run({"--render", "photo", "--photo", png, "--annotate", "--out", "out"},
                                 {QStringLiteral("XDG_RUNTIME_DIR=")});
    EXPECT_EQ(annotated.exitCode, 0);
    EXPECT_EQ(annotated.errors, QString());
}

// A file that is no regular file is refused without waiting for it.
TEST_F(SafeWrites, APipeIsRefusedWithoutBlocking)
{
    ASSERT_EQ(::mkfifo(QFile::encodeName(dir.filePath("pipe.png")).constData(), 0600), 0);
    const Result result = Run({"--render", "photo", "--photo", "pipe.png", "--out", "out"});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(result.errors.contains("it is not a regular file")) << result.errors.toStdString();
}

// Extreme filter values give finite masks and results.
TEST_F(SafeWrites, ExtremeFilterValuesGiveFiniteResults)
{
    const Result result = Run({"--render", "square", "--filter", "lowpass:1e-200", "--edge", "gauss", "--save-data",
                               "--out", "out"});
    ASSERT_EQ(result.exitCode, 0) << result.errors.toStdString();
    for (const char* name : {"out/mask.npy", "out/filtered.npy"}) {
        const std::vector<double> values = NpyValues(Read(name));
        ASSERT_EQ(values.size(), 256u * 256u) << name;
        for (std::size_t i = 0; i < values.size(); ++i) ASSERT_TRUE(std::isfinite(values[i])) << name << " at " << i;
    }
}

}  // namespace
