#include "core/SavedFile.h"

#include <QDir>

#include "core/DemoErrors.h"

void CreateFolderFor(const QString& directory, const QString& firstFile)
{
    const QDir dir(directory);
    if (!dir.mkpath(QStringLiteral(".")))
        throw CannotCreateFile(dir.filePath(firstFile), QStringLiteral("Cannot create the folder"));
}

std::unique_ptr<QSaveFile> OpenSavedFile(const QString& fileName)
{
    auto file = std::make_unique<QSaveFile>(fileName);
    if (!file->open(QIODevice::WriteOnly)) throw CannotCreateFile(fileName, file->errorString());
    return file;
}

void CommitSavedFile(QSaveFile& file)
{
    // QSaveFile commits a file whose buffered tail failed to reach the disk
    // (a failed flush is not one of the write errors it remembers): the
    // buffer is flushed and checked first.
    if (!file.flush() || file.error() != QFileDevice::NoError) {
        const QString reason = file.errorString();
        file.cancelWriting();
        throw CannotCreateFile(file.fileName(), reason);
    }
    if (!file.commit()) throw CannotCreateFile(file.fileName(), file.errorString());
}

QSaveFile& TSavedFiles::Open(const QString& name)
{
    if (FFiles.empty()) CreateFolderFor(FDirectory, name);
    FFiles.push_back(OpenSavedFile(QDir(FDirectory).filePath(name)));
    return *FFiles.back();
}

void TSavedFiles::CommitAll()
{
    for (const auto& file : FFiles) CommitSavedFile(*file);
}
