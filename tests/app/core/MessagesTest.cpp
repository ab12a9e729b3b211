/*
 * Checks the reading of typed integers and the final wording of error messages. Numbers must fill
 * the whole text and fit 32 bits, and a refusal quotes the text as given.
 */
#include <gtest/gtest.h>

#include "core/run/DemoErrors.h"
#include "core/text/ErrorText.h"
#include "core/text/IntegerText.h"

namespace {

TEST(StrToInt, ReadsDecimalIntegersWithAnOptionalSign)
{
    // The smallest value is written as a subtraction because 2147483648 does not fit an int before
    // the minus sign applies.
    const std::pair<const char*, std::int32_t> cases[] = {
        {"8", 8},       {"0", 0}, {"-4", -4}, {"+7", 7}, {"007", 7}, {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
    };
    for (const auto& [text, value] : cases) EXPECT_EQ(StrToInt(QString::fromLatin1(text)), value) << text;
}

TEST(StrToInt, RefusesAnythingElseNamingTheText)
{
    // Includes the first value beyond either end of the range, and blanks on either side, which
    // are not trimmed.
    for (const char* text : {"", "abc", " 8", "8 ", "2147483648", "-2147483649", "-", "+", "0x10", "$10", "1.5",
                             "1e3", "8a", "--1"}) {
        try {
            StrToInt(QString::fromLatin1(text));
            ADD_FAILURE() << '"' << text << "\" accepted";
        } catch (const EConvertError& e) {
            EXPECT_EQ(std::string(e.what()), "'" + std::string(text) + "' is not a valid integer value");
        }
    }
}

TEST(ErrorBoxText, AddsAFullStopAfterACharacterThatSortsAfterIt)
{
    // The last character alone decides: '/' directly follows '.' in character order and gets a
    // stop, '-' directly precedes it and gets none. An empty message stays empty.
    const std::pair<const char*, const char*> cases[] = {
        {"Pulse size is out of range [2,255]", "Pulse size is out of range [2,255]."},
        {"No such file or directory", "No such file or directory."},
        {"value 9", "value 9."},
        {"path/", "path/."},
        {"Ends with a stop.", "Ends with a stop."},
        {"Question?", "Question?."},  // '?' sorts after '.'
        {"Exclaim!", "Exclaim!"},     // '!' sorts before '.'
        {"(bracket)", "(bracket)"},   // ')' sorts before '.'
        {"dash-", "dash-"},
        {"", ""},
    };
    for (const auto& [message, shown] : cases)
        EXPECT_EQ(MessageForErrorBox(QString::fromLatin1(message)), QString::fromLatin1(shown)) << message;
}

}  // namespace
