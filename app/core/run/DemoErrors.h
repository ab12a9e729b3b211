// The demo window's own errors. what() is the message shown to the user.
#pragma once

#include <QFileInfo>
#include <QString>

#include "core/run/EngineNames.h"

// A text that is not a decimal integer.
class EConvertError : public Exception {
public:
    explicit EConvertError(const QString& message) : Exception(message.toStdString()) {}
};

// A file that cannot be opened or created.
class EFileError : public Exception {
public:
    explicit EFileError(const QString& message) : Exception(message.toStdString()) {}
};

// "Cannot create file "<full path>". <reason>"
inline EFileError CannotCreateFile(const QString& fileName, const QString& reason)
{
    return EFileError(
        QStringLiteral("Cannot create file \"%1\". %2").arg(QFileInfo(fileName).absoluteFilePath(), reason));
}

// A file that is not a bitmap the demo can show. The detail, when there is
// one, says which file and why where the message is a fixed text.
class EInvalidGraphic : public Exception {
public:
    explicit EInvalidGraphic(const QString& message, QString detail = {})
        : Exception(message.toStdString()), FDetail(std::move(detail))
    {
    }
    const QString& Detail() const { return FDetail; }

private:
    QString FDetail;
};

// An operation outside an image surface, such as a row that does not exist.
class EInvalidGraphicOperation : public Exception {
public:
    explicit EInvalidGraphicOperation(const QString& message) : Exception(message.toStdString()) {}
};
