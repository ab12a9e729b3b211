#include "core/files/SavedFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/run/DemoErrors.h"

namespace {

QByteArray Encoded(const QString& path)
{
    return QFile::encodeName(path);
}

// A new file beside `target`, created exclusively (never an existing file
// or a link), readable as a result normally is.
int CreateTemporary(const QString& target, QString& temporary)
{
    const QFileInfo info(target);
    for (;;) {
        temporary = info.dir().filePath(QStringLiteral(".%1.%2.part")
                                            .arg(info.fileName())
                                            .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0')));
        const int fd = ::open(Encoded(temporary).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
}

// Writes straight to a descriptor and keeps the first failure's error
// number, so that the reason can be said in words (QFile's buffer loses it).
class TDescriptorDevice : public QIODevice {
public:
    int fd = -1;
    int failure = 0;

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 length) override
    {
        if (failure != 0) return -1;
        qint64 written = 0;
        while (written < length) {
            const ssize_t n = ::write(fd, data + written, static_cast<std::size_t>(length - written));
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                failure = errno;
                setErrorString(ErrorWords(failure));
                return -1;
            }
            written += n;
        }
        return written;
    }
};

}  // namespace

struct TSavedFiles::TPending {
    QString target;
    QString temporary;
    int fd = -1;
    TDescriptorDevice device;
    bool renamed = false;

    ~TPending()
    {
        if (fd >= 0) ::close(fd);
        if (!renamed && !temporary.isEmpty()) ::unlink(Encoded(temporary).constData());
    }

    // Every byte on the disk, or the reason why not.
    void Finish()
    {
        if (device.failure != 0) throw CannotCreateFile(target, ErrorWords(device.failure));
        device.close();
        if (::fsync(fd) != 0) throw CannotCreateFile(target, ErrorWords(errno));
        const int closing = fd;
        fd = -1;
        if (::close(closing) != 0) throw CannotCreateFile(target, ErrorWords(errno));
    }
};

void CreateFolderFor(const QString& directory, const QString& firstFile)
{
    const QDir dir(directory);
    const QFileInfo info(directory);
    if (info.exists() && !info.isDir())
        throw CannotCreateFile(dir.filePath(firstFile),
                               QStringLiteral("\"%1\" is a file, not a folder").arg(info.absoluteFilePath()));
    // Step by step, as mkdir -p, so that the reason of the step that fails is known.
    const QString absolute = QDir::cleanPath(info.absoluteFilePath());
    QString path;
    for (const QString& part : absolute.split(u'/', Qt::SkipEmptyParts)) {
        path += u'/' + part;
        if (::mkdir(Encoded(path).constData(), 0777) != 0 && errno != EEXIST)
            throw CannotCreateFile(dir.filePath(firstFile),
                                   QStringLiteral("Cannot create the folder \"%1\": %2").arg(path, ErrorWords(errno)));
    }
    if (!QFileInfo(absolute).isDir())
        throw CannotCreateFile(dir.filePath(firstFile), QStringLiteral("Cannot create the folder \"%1\": %2")
                                                            .arg(absolute, ErrorWords(ENOTDIR)));
}

TSavedFiles::TSavedFiles(QString directory, bool makeFolder)
    : FDirectory(std::move(directory)), FMakeFolder(makeFolder)
{
}

TSavedFiles::~TSavedFiles() = default;

void TSavedFiles::Protect(const std::vector<TFileIdentity>& files)
{
    FProtected.insert(FProtected.end(), files.begin(), files.end());
}

QIODevice& TSavedFiles::Open(const QString& name)
{
    if (FFiles.empty() && FMakeFolder) CreateFolderFor(FDirectory, name);
    auto pending = std::make_unique<TPending>();
    pending->target = QDir(FDirectory).filePath(name);
    pending->fd = CreateTemporary(pending->target, pending->temporary);
    if (pending->fd < 0) {
        const int error = errno;
        pending->temporary.clear();
        throw CannotCreateFile(pending->target, ErrorWords(error));
    }
    pending->device.setObjectName(pending->target);  // named in errors
    pending->device.fd = pending->fd;
    pending->device.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    FFiles.push_back(std::move(pending));
    return FFiles.back()->device;
}

void TSavedFiles::CommitAll()
{
    // Everything on the disk before any name changes.
    for (const auto& file : FFiles) file->Finish();
    // What stands under each name now (a file or a link), kept under a second
    // name, so that a rename failing half-way can put back the ones before it.
    std::vector<QByteArray> kept(FFiles.size());
    std::vector<bool> existed(FFiles.size(), false);
    const auto dropKept = [&kept] {
        for (const QByteArray& name : kept)
            if (!name.isEmpty()) ::unlink(name.constData());
    };
    for (std::size_t i = 0; i < FFiles.size(); ++i) {
        const auto& file = FFiles[i];
        const QByteArray target = Encoded(file->target);
        struct stat link {};
        if (::lstat(target.constData(), &link) != 0) {
            if (errno == ENOENT) continue;
            throw CannotCreateFile(file->target, ErrorWords(errno));
        }
        existed[i] = true;
        if (S_ISDIR(link.st_mode)) throw CannotCreateFile(file->target, QStringLiteral("It is a folder"));
        if (!S_ISREG(link.st_mode) && !S_ISLNK(link.st_mode))
            throw CannotCreateFile(file->target, QStringLiteral("It is not a regular file"));
        for (const TFileIdentity& read : FProtected)
            if (NameIsFile(file->target, read))
                throw CannotCreateFile(file->target, QStringLiteral("It is a file this run reads"));
        // A result that replaces a file keeps that file's permissions.
        if (S_ISREG(link.st_mode)) ::chmod(Encoded(file->temporary).constData(), link.st_mode & 07777);
    }
    // Only once every name passed: link() does not follow a symbolic link, so
    // the link itself is kept. Where a folder takes no second names, that
    // entry cannot be put back.
    for (std::size_t i = 0; i < FFiles.size(); ++i) {
        const QByteArray keep = Encoded(FFiles[i]->temporary + QStringLiteral(".old"));
        if (existed[i] && ::link(Encoded(FFiles[i]->target).constData(), keep.constData()) == 0) kept[i] = keep;
    }
    for (std::size_t i = 0; i < FFiles.size(); ++i) {
        const auto& file = FFiles[i];
        if (::rename(Encoded(file->temporary).constData(), Encoded(file->target).constData()) == 0) {
            file->renamed = true;
            continue;
        }
        const int error = errno;
        for (std::size_t j = 0; j < i; ++j) {
            const QByteArray target = Encoded(FFiles[j]->target);
            if (!existed[j])
                ::unlink(target.constData());
            else if (!kept[j].isEmpty() && ::rename(kept[j].constData(), target.constData()) == 0)
                kept[j].clear();
        }
        dropKept();
        throw CannotCreateFile(file->target, ErrorWords(error));
    }
    dropKept();
    // The new names on the disk too.
    const int folder = ::open(Encoded(FDirectory).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
}

QString ResultName(const QIODevice& file)
{
    return file.objectName();
}

void SaveFile(const QString& fileName, const std::function<void(QIODevice&)>& write)
{
    const QFileInfo info(fileName);
    TSavedFiles files(info.dir().path(), false);
    write(files.Open(info.fileName()));
    files.CommitAll();
}
