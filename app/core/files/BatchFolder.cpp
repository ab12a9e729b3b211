#include "core/files/BatchFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QImageReader>
#include <QSet>
#include <algorithm>

namespace {

const QSet<QString>& PictureSuffixes()
{
    static const QSet<QString> suffixes = [] {
        QSet<QString> names;
        for (const QByteArray& format : QImageReader::supportedImageFormats())
            names.insert(QString::fromLatin1(format).toLower());
        return names;
    }();
    return suffixes;
}

// The canonical path of the name, or of its nearest existing parent with
// the rest appended.
QString ResolvedPath(const QString& name)
{
    QString path = QDir::cleanPath(QFileInfo(name).absoluteFilePath());
    QString rest;
    while (!QFileInfo::exists(path)) {
        const qsizetype slash = path.lastIndexOf(u'/');
        if (slash <= 0) return QDir::cleanPath(name);
        rest = path.mid(slash) + rest;
        path = path.left(slash);
    }
    return QFileInfo(path).canonicalFilePath() + rest;
}

}  // namespace

std::vector<TBatchPicture> BatchPictures(const QString& folder)
{
    const QDir directory(folder);
    QStringList names = directory.entryList(QDir::Files, QDir::NoSort);
    // By name, code point by code point: the same order on every machine.
    std::sort(names.begin(), names.end());
    std::vector<TBatchPicture> pictures;
    for (const QString& name : names) {
        const QFileInfo info(directory.filePath(name));
        if (PictureSuffixes().contains(info.suffix().toLower()))
            pictures.push_back({info.absoluteFilePath(), info.completeBaseName()});
    }
    // Names shared take the whole file name, which no other file has; a
    // whole name may be another's name without suffix ("a.png" beside
    // "a.png.gif"), so until none is shared.
    for (bool shared = true; shared;) {
        QHash<QString, int> uses;
        for (const TBatchPicture& picture : pictures) ++uses[picture.name];
        shared = false;
        for (TBatchPicture& picture : pictures)
            if (uses.value(picture.name) > 1 && picture.name != QFileInfo(picture.file).fileName()) {
                picture.name = QFileInfo(picture.file).fileName();
                shared = true;
            }
    }
    return pictures;
}

bool FolderIsWithin(const QString& folder, const QString& container)
{
    const QString inner = ResolvedPath(folder);
    const QString outer = ResolvedPath(container);
    return inner == outer || inner.startsWith(outer + u'/') || outer == QLatin1String("/");
}
