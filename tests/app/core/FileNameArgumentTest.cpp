/*
 * Checks that a file name given as raw bytes can still be opened when it is not UTF-8, while
 * messages show a replacement character for each bad byte.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>

#include "core/files/FileNameArgument.h"

namespace {

// "\351" is e acute in Latin-1 and begins no UTF-8 sequence.
TEST(FileNameArgument, NamesThatAreNotUtf8OpenAsTheyAre)
{
    QTemporaryDir dir;
    const QByteArray raw = dir.path().toUtf8() + "/caf\351.txt";
    // Created through the C library with the raw bytes, so the name on disk owes nothing to the
    // conversion under test.
    std::FILE* file = std::fopen(raw.constData(), "wb");
    ASSERT_NE(file, nullptr);
    std::fputs("latin-1", file);
    std::fclose(file);

    const QString name = FileNameFromArgument(raw);
    QFile opened(name);
    ASSERT_TRUE(opened.open(QIODevice::ReadOnly)) << name.toStdString();
    EXPECT_EQ(opened.readAll(), "latin-1");
    EXPECT_EQ(WithArgumentNames(QStringLiteral("Cannot open \"%1\".").arg(name)),
              QStringLiteral("Cannot open \"%1/caf\uFFFD.txt\".").arg(dir.path()));

    const QByteArray folder = dir.path().toUtf8() + "/d\351j\340/vu";
    const QString created = FileNameFromArgument(folder, true);
    EXPECT_TRUE(QDir(created).exists()) << created.toStdString();
    EXPECT_TRUE(QFile(QDir(created).filePath("x")).open(QIODevice::WriteOnly));

    // From the inside out, because a folder can be removed only once it is empty.
    std::remove((folder + "/x").constData());
    std::remove(folder.constData());
    std::remove((dir.path().toUtf8() + "/d\351j\340").constData());
    std::remove(raw.constData());
}

TEST(FileNameArgument, Utf8NamesAndMissingFilesKeepTheirNames)
{
    EXPECT_EQ(FileNameFromArgument("/tmp/caf\xC3\xA9.png"), QStringLiteral("/tmp/caf\u00E9.png"));
    // With no such file to open, the bad byte simply becomes U+FFFD.
    EXPECT_EQ(FileNameFromArgument("/no/such/caf\351.png"), QStringLiteral("/no/such/caf\uFFFD.png"));
}

}  // namespace
