// The window tests need a QApplication; Qt's offscreen platform needs no display.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDirIterator>
#include <QSettings>
#include <QTemporaryDir>

#include "WindowSettings.h"

namespace {

QTemporaryDir* settingsFolder = nullptr;

// Every test starts as the program's first start: nothing remembered.
class TForgetSettings : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override
    {
        QDirIterator files(settingsFolder->path(), {QStringLiteral("*.conf")}, QDir::Files,
                           QDirIterator::Subdirectories);
        while (files.hasNext()) {
            QSettings remembered(files.next(), QSettings::IniFormat);
            remembered.clear();
        }
    }
};

}  // namespace

QString TestSettingsFolder()
{
    return settingsFolder->path();
}

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The window remembers its settings; the tests' go to a folder of their
    // own, never the user's, and no two test processes share one.
    QTemporaryDir folder;
    settingsFolder = &folder;
    for (const QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
        QSettings::setPath(format, QSettings::UserScope, folder.path());
    testing::InitGoogleTest(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new TForgetSettings);
    return RUN_ALL_TESTS();
}
