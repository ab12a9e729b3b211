// --scale-to: a picture too large on its shorter side is scaled down instead
// of refused, smoothly, with the limit on all its pixels kept.
#include <gtest/gtest.h>

#include <QImage>

#include "ProgramUnderTest.h"
#include "core/files/PictureFile.h"

namespace {

// Saves striped pictures of chosen sizes, runs the program on them with and without --scale-to,
// and judges the outcome by the size of the input.pgm it writes or by its exit code and message.
// The picture must be saved before the run that names it, and each run that writes results has its
// own output folder, so no size is read from an earlier run.
class ScaleTo : public ProgramUnderTest {
protected:
    // A grey picture of soft stripes, saved as PNG (which compresses it well).
    QString Picture(const QString& name, int width, int height)
    {
        QImage picture(width, height, QImage::Format_Grayscale8);
        for (int y = 0; y < height; ++y) {
            uchar* row = picture.scanLine(y);
            // Integer division makes blocks of 50 x 50 pixels: at x = 120, y = 60 the grey is 2 *
            // 40 + 1 * 20 = 100. The remainder keeps wide pictures within a byte.
            for (int x = 0; x < width; ++x) row[x] = static_cast<uchar>((x / 50 * 40 + y / 50 * 20) % 256);
        }
        const QString path = dir.filePath(name);
        // EXPECT and not ASSERT, as ASSERT returns without a value and cannot stand in a function
        // that returns one.
        EXPECT_TRUE(picture.save(path, "PNG"));
        return path;
    }
    QSize PgmSize(const QString& name)
    {
        // Bytes that are no readable PGM give a null image of size 0 x 0, which fails the
        // comparison.
        const QImage pgm = QImage::fromData(Read(name), "PGM");
        return pgm.size();
    }
};

TEST_F(ScaleTo, AShorterSideLongerThanNIsScaledDownToN)
{
    Picture("wide.png", 300, 200);
    ASSERT_EQ(Run({"--render", "photo", "--photo", "wide.png", "--scale-to", "100", "--out", "small"}).exitCode, 0);
    EXPECT_EQ(PgmSize("small/input.pgm"), QSize(100, 100)) << "150 x 100, its centred square";
    // Not larger: as it is.
    ASSERT_EQ(Run({"--render", "photo", "--photo", "wide.png", "--scale-to", "256", "--out", "same"}).exitCode, 0);
    EXPECT_EQ(PgmSize("same/input.pgm"), QSize(200, 200));
}

// Over the window's 4096 on the shorter side: refused without, taken with.
TEST_F(ScaleTo, APictureOverTheLimitIsTakenWhenScaledDown)
{
    // Built from the limit itself, so the picture stays 104 pixels too large if the limit moves.
    const int shorter = cMaxPictureSide + 104;
    Picture("large.png", shorter + 300, shorter);
    const Result refused = Run({"--render", "photo", "--photo", "large.png", "--out", "refused"});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(refused.errors.contains(QStringLiteral("too large"))) << refused.errors.toStdString();
    const Result scaled = Run({"--render", "photo", "--photo", "large.png", "--scale-to", "64", "--out", "scaled"});
    ASSERT_EQ(scaled.exitCode, 0) << scaled.errors.toStdString();
    EXPECT_EQ(PgmSize("scaled/input.pgm"), QSize(64, 64));
}

TEST_F(ScaleTo, AWrongNumberOrDemoIsAUsageError)
{
    Picture("p.png", 40, 40);
    // 1 and 5000 lie just below and well above the range. The last two rows give no --photo: one
    // is another demo, the other the photo demo without a picture of the user's.
    const std::pair<QStringList, const char*> cases[] = {
        {{"--render", "photo", "--photo", "p.png", "--scale-to", "1"}, "--scale-to needs a whole number from 2 to 4096, not \"1\""},
        {{"--render", "photo", "--photo", "p.png", "--scale-to", "5000"}, "not \"5000\""},
        {{"--render", "photo", "--photo", "p.png", "--scale-to", "big"}, "not \"big\""},
        {{"--render", "square", "--scale-to", "64"}, "--scale-to applies to a picture of --photo"},
        {{"--render", "photo", "--scale-to", "64"}, "--scale-to applies to a picture of --photo"},
    };
    for (const auto& [arguments, message] : cases) {
        const Result result = Run(arguments + QStringList{"--out", "x"});
        // A usage error ends with 2, unlike the 1 of a picture refused for its size.
        EXPECT_EQ(result.exitCode, 2) << arguments.join(' ').toStdString();
        EXPECT_TRUE(result.errors.contains(QString::fromUtf8(message))) << result.errors.toStdString();
    }
}

}  // namespace
