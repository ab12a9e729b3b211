/*
 * Reads a whole regular file into memory up to a limit, and remembers by device and inode which
 * files were read. Kind, size and identity are taken from the open descriptor, so they belong to
 * the file whose bytes are read even if its name passes to another meanwhile. System errors throw,
 * whereas a folder, a special file or one too long gives nullopt with the reason in refusal. Only
 * a completed read enters the shared list, which a mutex guards.
 */
#include "core/files/InputFile.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/run/DemoErrors.h"

namespace {

std::mutex gReadLock;
std::vector<TFileIdentity> gRead;

void Remember(const TFileIdentity& identity)
{
    const std::lock_guard lock(gReadLock);
    for (const TFileIdentity& known : gRead)
        if (known == identity) return;
    gRead.push_back(identity);
}

// Closes the descriptor on every way out.
struct TDescriptor {
    int fd;
    ~TDescriptor()
    {
        if (fd >= 0) ::close(fd);
    }
};

}  // namespace

QString ErrorWords(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

EFileError CannotOpen(const QString& fileName, int error)
{
    return EFileError(
        QStringLiteral("Cannot open file \"%1\". %2").arg(QFileInfo(fileName).absoluteFilePath(), ErrorWords(error)));
}

bool NameIsFile(const QString& fileName, const TFileIdentity& file)
{
    const QByteArray path = QFile::encodeName(fileName);
    struct stat status {};
    // A symbolic link matches either as itself, through lstat, or as the file it leads to, through
    // stat below.
    if (::lstat(path.constData(), &status) == 0 && TFileIdentity{status.st_dev, status.st_ino} == file) return true;
    return ::stat(path.constData(), &status) == 0 && TFileIdentity{status.st_dev, status.st_ino} == file;
}

std::optional<TFileIdentity> IdentityOf(const QString& fileName)
{
    struct stat status {};
    if (fileName.isEmpty() || ::stat(QFile::encodeName(fileName).constData(), &status) != 0) return std::nullopt;
    return TFileIdentity{status.st_dev, status.st_ino};
}

std::optional<TInputFile> ReadInputFile(const QString& fileName, qint64 maxBytes, TInputRefusal& refusal)
{
    // Clears what an earlier call may have left, so the caller sees only this call's reason.
    refusal = {};
    const TDescriptor file{::open(QFile::encodeName(fileName).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)};
    if (file.fd < 0) {
        // A folder opens read-only on Linux; O_NONBLOCK keeps a FIFO without a writer from blocking.
        throw CannotOpen(fileName, errno);
    }
    struct stat status {};
    if (::fstat(file.fd, &status) != 0) throw CannotOpen(fileName, errno);
    if (S_ISDIR(status.st_mode)) {
        refusal = {TInputRefusal::TKind::Folder, QStringLiteral("it is a folder")};
        return std::nullopt;
    }
    if (!S_ISREG(status.st_mode)) {
        refusal = {TInputRefusal::TKind::NotRegular, QStringLiteral("it is not a regular file")};
        return std::nullopt;
    }
    if (status.st_size > maxBytes) {
        refusal = {TInputRefusal::TKind::TooLong, QStringLiteral("the file is %1 bytes long; at most %2 bytes are read")
                                                      .arg(static_cast<qint64>(status.st_size))
                                                      .arg(maxBytes)};
        return std::nullopt;
    }
    // Read to the end, whatever the size said: the file may grow or shrink
    // while it is read, and what was read is what counts.
    TInputFile input{{}, {status.st_dev, status.st_ino}};
    input.bytes.resize(static_cast<qsizetype>(status.st_size));
    qint64 filled = 0;
    for (;;) {
        // Also true once the announced size is filled: the buffer grows so that a further read can
        // report the end. It stops at one byte over the limit, which tells a file of exactly
        // maxBytes from a longer one: with a limit of 100, 101 bytes read means too long.
        if (filled == input.bytes.size()) {
            if (filled >= maxBytes + 1) break;
            input.bytes.resize(static_cast<qsizetype>(std::min<qint64>(maxBytes + 1, filled + 65536)));
        }
        const ssize_t n = ::read(file.fd, input.bytes.data() + filled, static_cast<std::size_t>(input.bytes.size() - filled));
        // A signal interrupted the read before any byte came, so it is tried again.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) throw CannotOpen(fileName, errno);
        if (n == 0) break;
        filled += n;
    }
    if (filled > maxBytes) {
        refusal = {TInputRefusal::TKind::TooLong, QStringLiteral("the file is more than %1 bytes long").arg(maxBytes)};
        return std::nullopt;
    }
    // Drops the unused room left by growing, or by a file that shrank.
    input.bytes.resize(static_cast<qsizetype>(filled));
    Remember(input.identity);
    return input;
}

std::vector<TFileIdentity> FilesReadSoFar()
{
    // The list is copied under the lock, so later reads do not change what the caller holds.
    const std::lock_guard lock(gReadLock);
    return gRead;
}
