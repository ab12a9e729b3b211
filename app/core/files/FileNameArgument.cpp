/*
 * Gives a command-line name that is not UTF-8 a path Qt can open, and turns that path back into
 * readable text in messages. FileNameFromArgument fills a map that WithArgumentNames reads, both
 * under one mutex.
 */
#include "core/files/FileNameArgument.h"

#include <QMap>
#include <QMutex>

#ifdef __linux__
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

QMutex gMutex;
QMap<QString, QString> gShownNames;  // descriptor path -> the name as shown

bool IsUtf8(const QByteArray& raw)
{
    // Invalid bytes decode to a replacement character, which encodes to different bytes, so the
    // round trip fails.
    return QString::fromUtf8(raw).toUtf8() == raw;
}

#ifdef __linux__
// mkdir -p on the bytes themselves.
void CreateFolders(const QByteArray& raw)
{
    // Starting at 1 passes over a leading slash. A folder that exists makes mkdir fail, which is
    // ignored.
    for (qsizetype slash = raw.indexOf('/', 1); slash != -1; slash = raw.indexOf('/', slash + 1))
        ::mkdir(raw.left(slash).constData(), 0777);
    ::mkdir(raw.constData(), 0777);
}
#endif

}  // namespace

QString FileNameFromArgument(const QByteArray& raw, bool createFolder)
{
    const QString shown = QString::fromUtf8(raw);
    if (IsUtf8(raw)) return shown;
#ifdef __linux__
    if (createFolder) CreateFolders(raw);
    const int fd = ::open(raw.constData(), O_PATH | O_CLOEXEC);
    if (fd < 0) return shown;
    const QString path = QStringLiteral("/proc/self/fd/%1").arg(fd);
    const QMutexLocker lock(&gMutex);
    gShownNames.insert(path, shown);
    return path;
#else
    (void)createFolder;
    return shown;
#endif
}

QString WithArgumentNames(QString message)
{
    const QMutexLocker lock(&gMutex);
    // In reverse order: /proc/self/fd/12 before /proc/self/fd/1, which begins it.
    for (auto it = gShownNames.constEnd(); it != gShownNames.constBegin();) {
        --it;
        message.replace(it.key(), it.value());
    }
    return message;
}
