// The program itself, started as a user starts it, in a folder of its own.
#pragma once

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

struct Result {
    int exitCode;  // -1 when the program did not exit normally
    QString errors;
};

// An image of one byte a pixel as the program writes it into a .pgm file.
inline QByteArray Pgm(const QImage& bytes)
{
    QByteArray pgm = QStringLiteral("P5\n%1 %2\n255\n").arg(bytes.width()).arg(bytes.height()).toLatin1();
    for (int r = 0; r < bytes.height(); ++r) pgm.append(reinterpret_cast<const char*>(bytes.constScanLine(r)), bytes.width());
    return pgm;
}

class ProgramUnderTest : public testing::Test {
protected:
    QTemporaryDir dir;

    Result Run(const QStringList& arguments, const QStringList& environment = {})
    {
        QProcess program;
        program.setWorkingDirectory(dir.path());
        if (!environment.isEmpty()) program.setEnvironment(QProcess::systemEnvironment() + environment);
        program.start(QStringLiteral(FFT_DEMO_EXECUTABLE), arguments);
        program.waitForFinished(-1);
        return {program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1,
                QString::fromLocal8Bit(program.readAllStandardError()).trimmed()};
    }

    // The program started by sh: the script's "$0" is the program and "$@"
    // its arguments, so that it can set limits and spell any bytes.
    Result RunInShell(const QString& script, const QStringList& arguments)
    {
        QProcess shell;
        shell.setWorkingDirectory(dir.path());
        shell.start(QStringLiteral("/bin/sh"),
                    QStringList{"-c", script, QStringLiteral(FFT_DEMO_EXECUTABLE)} + arguments);
        shell.waitForFinished(-1);
        return {shell.exitStatus() == QProcess::NormalExit ? shell.exitCode() : -1,
                QString::fromLocal8Bit(shell.readAllStandardError()).trimmed()};
    }

    QByteArray Read(const QString& name)
    {
        QFile file(dir.filePath(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};
