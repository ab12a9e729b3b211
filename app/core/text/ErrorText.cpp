/*
 * Ends messages with a full stop; empty ones stay empty.
 */
#include "core/text/ErrorText.h"

QString MessageForErrorBox(const QString& message)
{
    if (!message.isEmpty() && message.back() > u'.') return message + u'.';
    return message;
}
