// The pictures of a batch's folder and the folder each one's results go to.
#pragma once

#include <QString>
#include <vector>

struct TBatchPicture {
    QString file;  // full path
    // The results' folder name: the file name without its suffix, or the
    // whole file name when another picture's gives the same.
    QString name;
};

// The folder's pictures (files whose suffix a picture format has, hidden
// files left out, subfolders not entered), sorted by file name.
std::vector<TBatchPicture> BatchPictures(const QString& folder);

// Whether `folder` is `container` or inside it, by what the names lead to
// (links followed), also when `folder` does not exist yet.
bool FolderIsWithin(const QString& folder, const QString& container);
