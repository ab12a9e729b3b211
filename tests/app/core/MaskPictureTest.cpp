// Mask pictures: saved and read back, and the pictures that are no mask.
#include <gtest/gtest.h>

#include <QFile>
#include <QImageReader>
#include <QTemporaryDir>
#include <QDir>
#include <csignal>
#include <random>
#include <sys/resource.h>
#include <sys/stat.h>

#include "PictureFiles.h"
#include "core/run/DemoErrors.h"
#include "core/filters/FilterPresets.h"
#include "core/filters/MaskPicture.h"
#include "core/filters/MaskTools.h"

namespace {

// GoogleTest builds a new fixture for each test, so each has an empty folder of its own, removed
// with its contents when the test ends.
class MaskPicture : public testing::Test {
protected:
    QTemporaryDir dir;

    QString Path(const QString& name) { return dir.filePath(name); }

    // Returns the text of the refusal, or "taken" if the picture loads, which matches none of the
    // expected messages. An exception of another kind passes through and fails the test.
    std::string Refusal(const QString& path, int width, int height)
    {
        try {
            LoadMaskPicture(path, width, height);
        } catch (const Exception& e) {
            return e.what();
        }
        return "taken";
    }
};

TEST_F(MaskPicture, SavedMasksReadBackAsTheyWereHardOnesExactly)
{
    // Odd and even sides put frequency 0 at different places relative to the picture's middle, so
    // both have to survive the shift on saving and back on loading.
    for (const int n : {15, 16}) {
        TFilterMask hard(n, n);
        PaintSpotPair(hard, {3, -2}, 1.5);
        PaintRing(hard, {6, 100}, TPaint::Remove);
        const QString file = Path(QStringLiteral("hard%1.png").arg(n));
        SaveMaskPicture(hard, file);
        EXPECT_EQ(LoadMaskPicture(file, n, n), hard) << n;
        EXPECT_EQ(QImageReader(file).format(), "png");

        const TFilterMask soft = PresetMask(ParseFilterPreset("lowpass:3", "gauss"), n, n);
        SaveMaskPicture(soft, Path(QStringLiteral("soft%1.mask").arg(n)));  // PNG whatever the suffix
        const TFilterMask read = LoadMaskPicture(Path(QStringLiteral("soft%1.mask").arg(n)), n, n);
        // Half a step of a 16-bit grey level is the largest error that rounding may cause; 8-bit
        // storage would miss this bound by far.
        for (std::size_t i = 0; i < soft.Values().size(); ++i)
            EXPECT_NEAR(read.Values()[i], soft.Values()[i], 0.5 / 65535) << n << ": " << i;
    }
    TFilterMask row(32, 1);
    PaintSpotPair(row, {5, 0}, 1);
    SaveMaskPicture(row, Path("row.png"));
    EXPECT_EQ(LoadMaskPicture(Path("row.png"), 32, 1), row);
}

TEST_F(MaskPicture, APictureIsCentredWhiteKeepsBlackRemovesAndGreyKeepsItsFraction)
{
    // 8 x 8: the centre pixel (4, 4) is frequency 0; (5, 4) is kx = 1.
    const QString file = SavePicture(ColourPicture(8, 8,
                                                   [](int x, int y) {
                                                       if (x == 4 && y == 4) return qRgb(0, 0, 0);
                                                       if ((x == 5 && y == 4) || (x == 3 && y == 4))
                                                           return qRgb(51, 51, 51);
                                                       return qRgb(255, 255, 255);
                                                   }),
                                     Path("mask.png"));
    const TFilterMask mask = LoadMaskPicture(file, 8, 8);
    // The mask has frequency 0 at index 0 and negative frequencies at the end, so the picture's
    // (3, 4), kx = -1, is found in column 7. Grey 51 of 255 is a weight of 0.2.
    EXPECT_EQ(mask.At(0, 0), 0);
    EXPECT_EQ(mask.At(0, 1), 0.2);
    EXPECT_EQ(mask.At(0, 7), 0.2);
    EXPECT_EQ(mask.At(1, 0), 1);
}

TEST_F(MaskPicture, APictureThatIsNotSymmetricIsMadeSoByTheMeanOfPartners)
{
    // Only kx = 1 darkened, not its partner kx = -1.
    const QString file = SavePicture(
        ColourPicture(8, 8, [](int x, int y) { return x == 5 && y == 4 ? qRgb(0, 0, 0) : qRgb(255, 255, 255); }),
        Path("half.png"));
    // The partners hold 0 and 1, so both become 0.5. Without equal weights for a frequency and its
    // negative, filtering a real signal would give complex values.
    const TFilterMask mask = LoadMaskPicture(file, 8, 8);
    EXPECT_TRUE(mask.IsConjugateSymmetric());
    EXPECT_EQ(mask.At(0, 1), 0.5);
    EXPECT_EQ(mask.At(0, 7), 0.5);
}

TEST_F(MaskPicture, PicturesThatAreNoMaskForThisRunAreRefusedWithTheReason)
{
    // All pixels are the same opaque grey, so the size alone can be the reason for refusal.
    const QString small = SavePicture(ColourPicture(6, 6, [](int, int) { return qRgb(9, 9, 9); }), Path("6.png"));
    const QString colour = SavePicture(
        ColourPicture(8, 8, [](int x, int y) { return x == 2 && y == 5 ? qRgb(255, 0, 0) : qRgb(1, 1, 1); }),
        Path("colour.png"));
    // One pixel of an otherwise opaque white picture is half transparent, and the message has to
    // name just that one.
    QImage seeThrough(8, 8, QImage::Format_ARGB32);
    seeThrough.fill(qRgba(255, 255, 255, 255));
    seeThrough.setPixel(7, 1, qRgba(255, 255, 255, 128));
    SavePicture(seeThrough, Path("transparent.png"));
    QFile text(Path("notes.png"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not a picture at all\n");
    text.close();
    // Opening a pipe for reading waits until somebody writes to it, so the loader must look at the
    // kind of file before opening it, or this test would hang.
    ASSERT_EQ(mkfifo(Path("pipe.png").toLocal8Bit().constData(), 0600), 0);

    // Each case pairs a path with the reason expected for it; the path itself has to appear in the
    // message too.
    struct Case {
        QString file;
        std::string message;  // a part of it
    };
    const Case cases[] = {
        {small, "is 6 x 6 pixels: this run's mask must be 8 x 8"},
        {colour, "is not grey: pixel (2, 5) is #ff0000"},
        {Path("transparent.png"), "is not opaque: pixel (7, 1) is transparent"},
        {Path("notes.png"), "cannot be read: not a picture"},
        {Path("missing.png"), "Cannot open file"},
        {dir.path(), "it is a folder"},
        {Path("pipe.png"), "it is not a regular file"},
    };
    for (const Case& test : cases) {
        const std::string message = Refusal(test.file, 8, 8);
        EXPECT_NE(message.find(test.message), std::string::npos) << message;
        EXPECT_NE(message.find(test.file.toStdString()), std::string::npos) << "names the file: " << message;
    }
    // The same file is refused for a 1-D run with that run's size, so the size named follows the
    // arguments.
    EXPECT_NE(Refusal(small, 256, 1).find("must be 256 x 1"), std::string::npos);
}

TEST_F(MaskPicture, AFailedSaveRaisesAndLeavesTheFileThatWasThere)
{
    const QString file = Path("kept.png");
    // The good save comes first, before the limit is lowered, and its bytes are what the failed
    // save must leave.
    SaveMaskPicture(TFilterMask(4, 4), file);
    QFile before(file);
    ASSERT_TRUE(before.open(QIODevice::ReadOnly));
    const QByteArray bytes = before.readAll();
    before.close();
    // Weights that do not compress, written under a file size limit below their size.
    TFilterMask noise(64, 64);
    // A fixed seed gives the same weights on every run.
    std::mt19937 random(5);
    for (double& weight : noise.Values()) weight = static_cast<double>(random() % 65536) / 65535;
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // By default SIGXFSZ ends the process when a write passes the limit. Ignored, the write fails
    // with an error instead, which the save can turn into an exception.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = saved;
    // The weights take 64 * 64 * 2 = 8192 bytes at 16 bits each, well above 1024. Only the soft
    // limit is lowered, since an unprivileged process could not raise a lowered hard limit again.
    limit.rlim_cur = 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
    EXPECT_THROW(SaveMaskPicture(noise, file), EFileError);
    // The limit holds for the whole process, so it is restored before anything else writes.
    // EXPECT_THROW does not leave the test on failure, so these lines run either way.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);
    QFile after(file);
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), bytes);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 1) << "no temporary file left behind";
}

}  // namespace
