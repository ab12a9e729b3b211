// File names from the command line that Qt cannot spell.
//
// Qt encodes every file name as UTF-8, so a name made of other bytes (a file
// named in Latin-1, say) has no QString that opens it. Such a file or folder
// is opened here and reached through the process's own descriptor,
// /proc/self/fd/N, which stays open for the life of the process.
#pragma once

#include <QByteArray>
#include <QString>

// The name as a QString that opens the same file: the name itself when its
// bytes are UTF-8, else the descriptor's path. A folder that does not exist
// yet is created first, with its parents, when `createFolder` is set; a file
// that does not exist keeps its name, as shown, so that opening it reports
// that it is missing.
QString FileNameFromArgument(const QByteArray& raw, bool createFolder = false);

// The message with every descriptor path from FileNameFromArgument replaced
// by the name it stands for, as far as it can be shown.
QString WithArgumentNames(QString message);
