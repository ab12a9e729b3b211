// Results written beside their names and renamed only when complete: a
// failed write (a full disk, a file size limit) never leaves part of a file
// under a result's name, and a set of results takes its names together or
// not at all. Errors are EFileError "Cannot create file "<full path>".
// <reason>", the reason in words from the system's error number.
//
// A result replaces what stands under its name: a symbolic link is replaced
// itself, never written through, so that nothing outside the folder changes.
#pragma once

#include <QIODevice>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "core/files/InputFile.h"

// The folder, with its parents; `firstFile` is the file named when it fails.
void CreateFolderFor(const QString& directory, const QString& firstFile);

// A set of results that take their names together: each is written in full
// to a new file beside its name, and CommitAll flushes them all to the disk
// before it renames the first, so that a failure leaves the folder as it
// was. A set that is destroyed without CommitAll removes what it wrote.
class TSavedFiles {
public:
    // The folder is made when the first file is opened, unless `makeFolder` is false.
    explicit TSavedFiles(QString directory, bool makeFolder = true);
    ~TSavedFiles();
    TSavedFiles(const TSavedFiles&) = delete;
    TSavedFiles& operator=(const TSavedFiles&) = delete;

    // Files the results must never replace (those the run read), checked
    // by identity when the set is committed.
    void Protect(const std::vector<TFileIdentity>& files);

    // The file `name` in the folder (created with the first file), open for writing.
    QIODevice& Open(const QString& name);
    // Raises when a name holds a folder or a file other than a regular
    // file or a link, or a protected file; then nothing is renamed.
    void CommitAll();

private:
    struct TPending;
    QString FDirectory;
    bool FMakeFolder;
    std::vector<TFileIdentity> FProtected;
    std::vector<std::unique_ptr<TPending>> FFiles;
};

// The full path of the result the device writes (one of a set's), for
// messages; empty for any other device.
QString ResultName(const QIODevice& file);

// One result written by `write` and committed as a set of one, in a folder
// that must exist (a file chosen in a dialog).
void SaveFile(const QString& fileName, const std::function<void(QIODevice&)>& write);
