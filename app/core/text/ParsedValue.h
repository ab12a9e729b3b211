// What parsing a text gives: the value, or why there is none.
#pragma once

#include <QString>
#include <optional>

template <class T>
struct TParsed {
    std::optional<T> value;
    QString error;  // set when there is no value: what is wrong, for the user

    static TParsed Failed(const QString& why) { return {std::nullopt, why}; }
};
