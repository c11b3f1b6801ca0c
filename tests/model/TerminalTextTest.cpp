// Text from modules and files on a terminal: what is shown escaped, what is
// kept, and well-formed UTF-8 left alone.

#include "TerminalText.h"

#include <gtest/gtest.h>

namespace {

TEST(TerminalText, EscapesControlsAndWhatIsNotUtf8) {
    struct Case {
        std::string In;
        const char* Field; // TerminalSafe
        const char* Lines; // TerminalSafeLines
    } cases[] = {
        {"Press 4", "Press 4", "Press 4"},
        {"\x1b[2J\x1b]0;owned\x07", "\\x1b[2J\\x1b]0;owned\\x07", "\\x1b[2J\\x1b]0;owned\\x07"},
        {"a\r\nb\nc\td", "a\\x0d\\x0ab\\x0ac\\x09d", "a\r\nb\nc\td"},
        {"over\rwritten", "over\\x0dwritten", "over\\x0dwritten"},
        {std::string("nul\0del\x7f", 8), "nul\\x00del\\x7f", "nul\\x00del\\x7f"},
        // UTF-8 stays; its C1 controls (CSI is U+009B) do not.
        {"S\xc3\xbc"
         "d \xe2\x82\xac \xf0\x9f\x94\xa7",
         "S\xc3\xbc"
         "d \xe2\x82\xac \xf0\x9f\x94\xa7",
         "S\xc3\xbc"
         "d \xe2\x82\xac \xf0\x9f\x94\xa7"},
        {"\xc2\x9b"
         "31m",
         "\\xc2\\x9b31m", "\\xc2\\x9b31m"},
        {"\xc2\xa0", "\xc2\xa0", "\xc2\xa0"},
        // Single bytes of other code pages, broken and overlong sequences.
        {"S\xfc"
         "d\x9b",
         "S\\xfcd\\x9b", "S\\xfcd\\x9b"},
        {"\xe2\x82", "\\xe2\\x82", "\\xe2\\x82"},
        {"\xc0\xaf", "\\xc0\\xaf", "\\xc0\\xaf"},
        {"\xed\xa0\x80", "\\xed\\xa0\\x80", "\\xed\\xa0\\x80"},
        {"\xf4\x90\x80\x80", "\\xf4\\x90\\x80\\x80", "\\xf4\\x90\\x80\\x80"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TerminalSafe(c.In), c.Field) << c.Field;
        EXPECT_EQ(TerminalSafeLines(c.In), c.Lines) << c.Lines;
    }
}

} // namespace
