// Each control's object name is its field name: tests and accessibility
// tools find it by that name.
#pragma once

#include <QObject>
#include <QString>
#include <initializer_list>
#include <utility>

inline void SetObjectNames(std::initializer_list<std::pair<QObject*, const char*>> objects)
{
    for (const auto& [object, name] : objects) object->setObjectName(QString::fromLatin1(name));
}
