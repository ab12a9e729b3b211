// Results written beside their names and renamed only when complete: a
// failed write (a full disk, a file size limit) never leaves part of a file
// under a result's name. Each raises EFileError "Cannot create file "<full
// path>". <reason>".
#pragma once

#include <QSaveFile>
#include <QString>
#include <memory>

// The folder, with its parents; `firstFile` is the file named when it fails.
void CreateFolderFor(const QString& directory, const QString& firstFile);

std::unique_ptr<QSaveFile> OpenSavedFile(const QString& fileName);

// A QSaveFile records every failed write and then refuses to commit: what it
// commits is complete and flushed.
void CommitSavedFile(QSaveFile& file);
