// Reading a whole number from the text of an edit box.
#pragma once

#include <QString>
#include <cstdint>

// The 32-bit signed integer written in text: an optional sign and decimal
// digits, nothing else. Raises EConvertError "'text' is not a valid integer
// value" otherwise, also when the value does not fit in 32 bits.
std::int32_t StrToInt(const QString& text);
