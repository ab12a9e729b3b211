// Reading an input file once, whole, into memory: what is checked and
// decoded afterwards is exactly what was read, even when the file changes
// or shrinks meanwhile (an editor saving in place), and opening a pipe or a
// device never blocks.
#pragma once

#include <QByteArray>
#include <QString>
#include <optional>
#include <sys/types.h>
#include <vector>

// A file as the file system knows it, whatever its name or the links to it.
struct TFileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    bool operator==(const TFileIdentity&) const = default;
};

// The file the name leads to (links followed), or nothing when there is none.
std::optional<TFileIdentity> IdentityOf(const QString& fileName);

// Whether the name is that file: the entry itself (a second hard link, or a
// link that is the file) or what a link at the name leads to.
bool NameIsFile(const QString& fileName, const TFileIdentity& file);

// A system error number in words ("No space left on device").
QString ErrorWords(int error);

class EFileError;
// EFileError "Cannot open file "<full path>". <the errno's words>".
EFileError CannotOpen(const QString& fileName, int error);

struct TInputFile {
    QByteArray bytes;
    TFileIdentity identity;
};

// Why a file that opened is not read: a folder, not a regular file, or
// larger than the limit. Empty when it was read.
struct TInputRefusal {
    enum class TKind { None, Folder, NotRegular, TooLong };
    TKind kind = TKind::None;
    QString reason;
};

// Opens the file without blocking, checks what was opened (not the name,
// which may lead elsewhere by then) and reads it to its end, at most
// maxBytes. Raises EFileError "Cannot open file "<full path>". <reason>"
// when it cannot be opened or read; returns the refusal when it opened but
// is a folder, no regular file, or longer than maxBytes.
std::optional<TInputFile> ReadInputFile(const QString& fileName, qint64 maxBytes, TInputRefusal& refusal);

// The identities of every file ReadInputFile has read in this process: what
// a headless run's results must not replace, whatever name led to them, even
// one changed between a check by name and the read.
std::vector<TFileIdentity> FilesReadSoFar();
