// Results written beside their names and renamed only when complete: a
// failed write (a full disk, a file size limit) never leaves part of a file
// under a result's name. Each raises EFileError "Cannot create file "<full
// path>". <reason>".
#pragma once

#include <QSaveFile>
#include <QString>
#include <memory>
#include <vector>

// The folder, with its parents; `firstFile` is the file named when it fails.
void CreateFolderFor(const QString& directory, const QString& firstFile);

std::unique_ptr<QSaveFile> OpenSavedFile(const QString& fileName);

// Flushes, then commits only when every byte reached the file: a QSaveFile
// alone commits a file whose buffered tail failed to be written.
void CommitSavedFile(QSaveFile& file);

// A set of results that take their names together: each is written in full
// beside its name, and CommitAll renames them only once all are written. A
// set that is destroyed without CommitAll leaves every name as it was.
class TSavedFiles {
public:
    explicit TSavedFiles(QString directory) : FDirectory(std::move(directory)) {}

    // The file `name` in the folder (created with the first file).
    QSaveFile& Open(const QString& name);
    void CommitAll();

private:
    QString FDirectory;
    std::vector<std::unique_ptr<QSaveFile>> FFiles;
};
