// --render called as a function, its stderr captured: the fixture of the
// command line's in-process tests.
#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <vector>

#include "cli/RenderCommand.h"

struct TOutcome {
    int exitCode;
    QString errors;
};

// RunRenderCommand on the arguments after the program's name.
inline int RunRender(const QStringList& arguments)
{
    std::vector<QByteArray> bytes{QByteArrayLiteral("FFT_Demo_KEP")};
    for (const QString& argument : arguments) bytes.push_back(argument.toUtf8());
    std::vector<char*> argv;
    for (QByteArray& argument : bytes) argv.push_back(argument.data());
    argv.push_back(nullptr);
    return RunRenderCommand(static_cast<int>(bytes.size()), argv.data());
}

class RenderInProcess : public testing::Test {
protected:
    QTemporaryDir dir;

    TOutcome Render(const QStringList& arguments)
    {
        testing::internal::CaptureStderr();
        const int exitCode = RunRender(arguments);
        return {exitCode, QString::fromStdString(testing::internal::GetCapturedStderr()).trimmed()};
    }

    QString Out(const QString& name) const { return QDir(dir.path()).filePath(name); }
};
