// The shared line tokenizer: number notations, the errors and where the
// cursor ends, and comments cut by SkipBlanks.

#include "LineTokenizer.h"

#include <cctype>
#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <string>

namespace {

// One accepted notation: the text given to ParseNumber, the value it must give, and the rest of
// the line the cursor must stand on afterwards.
struct NumberCase {
    const char* Text;
    std::uint32_t Value;
    const char* RestAfter; // what the cursor stands on afterwards
};

class ParseNumberOk : public ::testing::TestWithParam<NumberCase> {};

TEST_P(ParseNumberOk, ReadsValueAndStopsWhereExpected) {
    const NumberCase& c = GetParam();
    std::string line = c.Text;
    // The text is copied into a std::string so that ParseNumber gets a writable buffer and can
    // move the cursor through it.
    char* cursor = line.data();
    // 12345 is none of the expected values, so a parse that reports success without storing a
    // value fails the value check.
    std::uint32_t value = 12345;
    EXPECT_EQ(ParseNumber(cursor, value), "");
    EXPECT_EQ(value, c.Value);
    EXPECT_STREQ(cursor, c.RestAfter);
}

// As the cases show, signs are taken in decimal and after "0x" (-1 wraps to 0xFFFFFFFF) and blanks
// may follow the prefix. "'" takes the next character as is, even a comma, and skips the rest of
// that word ("'AB, 1" gives 65 and leaves ", 1"). Letters glued to a decimal or hex number are
// skipped up to the comma ("12abc, x" gives 12), but a dot is not ("1.5" stops on ".5").
INSTANTIATE_TEST_SUITE_P(
    Notations, ParseNumberOk,
    ::testing::Values(
        NumberCase{"0x1F", 31, ""}, NumberCase{"0X1f", 31, ""}, NumberCase{"0o17", 15, ""},
        NumberCase{"0O17", 15, ""}, NumberCase{"31", 31, ""}, NumberCase{"'A", 65, ""},
        NumberCase{"  \t42, 7", 42, ", 7"}, NumberCase{"12abc, x", 12, ", x"},
        NumberCase{"1.5", 1, ".5"}, NumberCase{"-1", 0xFFFFFFFFu, ""}, NumberCase{"+7 ", 7, " "},
        NumberCase{"0x-1", 0xFFFFFFFFu, ""}, NumberCase{"0x ff", 255, ""},
        NumberCase{"0o 17", 15, ""}, NumberCase{"4294967295", 0xFFFFFFFFu, ""},
        NumberCase{"-2147483648", 0x80000000u, ""}, NumberCase{"0xFFFFFFFF", 0xFFFFFFFFu, ""},
        NumberCase{"0o37777777777", 0xFFFFFFFFu, ""}, NumberCase{"0x12_ab-cd,", 0x12, ","},
        NumberCase{"0o07 ;", 7, " ;"}, NumberCase{"'", 0, ""}, NumberCase{"',", 44, ","},
        NumberCase{"'AB, 1", 65, ", 1"}, NumberCase{"0", 0, ""}, NumberCase{"0, 5", 0, ", 5"},
        NumberCase{"007", 7, ""}));

// An ErrorCase pairs a text with the exact message ParseNumber must return for it.
struct ErrorCase {
    const char* Text;
    const char* Error;
};

class ParseNumberError : public ::testing::TestWithParam<ErrorCase> {};

// The message repeats the line from the number on, with leading blanks dropped ("  0o1.5" reports
// "0o1.5"). A semicolon cuts the line first, so "   ; note" reports an empty rest.
TEST_P(ParseNumberError, ReportsTheRestOfTheLineFromTheNumberOn) {
    const ErrorCase& c = GetParam();
    std::string line = c.Text;
    char* cursor = line.data();
    std::uint32_t value = 0;
    // Only the message is checked here; ErrorLeavesValueAlone covers the value.
    EXPECT_EQ(ParseNumber(cursor, value), c.Error);
}

// Unlike decimal and hex, octal refuses anything glued to its digits ("0o17abc", "0o1.5") and
// refuses a sign. Values past 32 bits are refused in every base.
INSTANTIATE_TEST_SUITE_P(
    Notations, ParseNumberError,
    ::testing::Values(ErrorCase{"0o08, 0, 7", "Invalid Octal Numeric String 0o08, 0, 7"},
                      ErrorCase{"  0o1.5", "Invalid Octal Numeric String 0o1.5"},
                      ErrorCase{"0o17abc", "Invalid Octal Numeric String 0o17abc"},
                      ErrorCase{"0o", "Invalid Octal Numeric String 0o"},
                      ErrorCase{"0o-1", "Invalid Octal Numeric String 0o-1"},
                      ErrorCase{"0x", "Invalid Hex Numeric String 0x"},
                      ErrorCase{"0xg1", "Invalid Hex Numeric String 0xg1"},
                      ErrorCase{"abc", "Invalid Decimal Numeric String abc"},
                      ErrorCase{"", "Invalid Decimal Numeric String "},
                      ErrorCase{"- 5", "Invalid Decimal Numeric String - 5"},
                      ErrorCase{"   ; note", "Invalid Decimal Numeric String "},
                      // Too large for 32 bits: refused instead of wrapped to a small value.
                      ErrorCase{"4294967296", "Invalid Decimal Numeric String 4294967296"},
                      ErrorCase{"-2147483649", "Invalid Decimal Numeric String -2147483649"},
                      ErrorCase{"0x100000005", "Invalid Hex Numeric String 0x100000005"},
                      ErrorCase{"0o40000000000", "Invalid Octal Numeric String 0o40000000000"}));

// The character after the quote is widened as a signed char, so 0xE9 becomes 0xFFFFFFE9.
TEST(ParseNumber, CharacterAbove7FIsSignExtended) {
    std::string line = "'\xE9";
    char* cursor = line.data();
    std::uint32_t value = 0;
    EXPECT_EQ(ParseNumber(cursor, value), "");
    EXPECT_EQ(value, 0xFFFFFFE9u);
}

// A failed parse must not touch value, so 99 has to survive.
TEST(ParseNumber, ErrorLeavesValueAlone) {
    std::string line = "zz";
    char* cursor = line.data();
    std::uint32_t value = 99;
    EXPECT_NE(ParseNumber(cursor, value), "");
    EXPECT_EQ(value, 99u);
}

// The fast readings must read exactly what ParseNumber reads: the same value,
// the cursor in the same place, the line unchanged; and what they do not take
// they must leave untouched. Each is tried on every text made of one of the
// starts and up to five characters of the tail.
// read returns whether the fast reading took the text.
unsigned CompareWithParseNumber(std::initializer_list<const char*> starts, const std::string& tail,
                                bool (*read)(char*& cursor, std::uint32_t& value)) {
    // Each code is read as a number in base kinds. A digit d from 1 to tail.size() appends
    // tail[d-1], and a 0 digit ends the text. For example, with tail "ab" (kinds 3), code 7 = 1 +
    // 2·3 builds start + "ab".
    const unsigned kinds = static_cast<unsigned>(tail.size()) + 1; // and the end of the text
    unsigned taken = 0;
    for (const char* start : starts) {
        // That gives kinds to the fifth power of codes per start, e.g. 10^5 for a nine-character
        // tail. Codes whose digits differ only after a 0 build the same text again.
        for (unsigned code = 0; code < kinds * kinds * kinds * kinds * kinds; ++code) {
            std::string text = start;
            for (unsigned c = code; c != 0 && c % kinds != 0; c /= kinds) {
                text += tail[c % kinds - 1];
            }
            std::string fast = text;
            char* fastCursor = fast.data();
            // The 12345 sentinel shows whether a reading that declines wrote into value anyway.
            std::uint32_t fastValue = 12345;
            if (!read(fastCursor, fastValue)) {
                // When a reading declines, it must leave the cursor, the value and the buffer
                // exactly as they were.
                EXPECT_EQ(fastCursor, fast.data()) << text;
                EXPECT_EQ(fastValue, 12345u) << text;
                EXPECT_EQ(fast, text);
                continue;
            }
            ++taken;
            // ParseNumber gets its own copy because it may write into the line, for example a '\0'
            // over a semicolon.
            std::string general = text;
            char* generalCursor = general.data();
            std::uint32_t value = 0;
            EXPECT_EQ(ParseNumber(generalCursor, value), "") << text;
            EXPECT_EQ(fastValue, value) << text;
            EXPECT_EQ(fastCursor - fast.data(), generalCursor - general.data()) << text;
            // Comparing the buffers checks that both readings wrote the same bytes into the line.
            EXPECT_EQ(fast, general) << text;
            // Stopping at the first failure keeps the output to one text. The count returned so
            // far is only checked for being above zero.
            if (testing::Test::HasFailure()) {
                return taken;
            }
        }
    }
    return taken;
}

TEST(ReadPlainHexWords, TakesOnlyWhatParseNumberReadsAlike) {
    unsigned taken =
        CompareWithParseNumber({" 0x", " 0X", "0x", "  0x", "\t0x", " 0o", " x", " ", ""},
                               "09aFg-. ;", [](char*& cursor, std::uint32_t& value) {
                                   // A single word slot turns ReadPlainHexWords, which returns the
                                   // number of words it read, into the take-or-decline form
                                   // CompareWithParseNumber expects. Zero means declined.
                                   std::uint16_t word = 0;
                                   const char* end = cursor + std::strlen(cursor);
                                   if (ReadPlainHexWords(cursor, end, &word, 1) == 0) {
                                       return false;
                                   }
                                   value = word;
                                   return true;
                               });
    // The writer's own form is among them, with its digits in either case.
    EXPECT_GT(taken, 0u);
}

// ReadPlainDecimal already has the take-or-decline signature and is passed directly.
TEST(ReadPlainDecimal, TakesOnlyWhatParseNumberReadsAlike) {
    unsigned taken = CompareWithParseNumber({"", " ", "\t ", "0", "1", "12345678", "99999999",
                                             "4294967295", "+", "-", "'", "0x", "0o", ";"},
                                            "079axo_-. ;", ReadPlainDecimal);
    EXPECT_GT(taken, 0u);
}

TEST(ReadPlainOctal, TakesOnlyWhatParseNumberReadsAlike) {
    unsigned taken = CompareWithParseNumber({"", " ", "\t ", "0o", "0O", " 0o", "0o7", "0o12",
                                             "0o7777777777", "0o37777777777", "0x", "0", "o"},
                                            "0789axo_-. ;", ReadPlainOctal);
    EXPECT_GT(taken, 0u);
}

const char* EndOf(const char* line) {
    return line + std::strlen(line);
}

// Every character in every place of a word, with a word behind it so that
// the word is read as whole characters at once: what is read must be what
// ParseNumber reads.
TEST(ReadPlainHexWords, EveryCharacterInEveryPlaceIsReadAsParseNumberReadsIt) {
    // The first word fills places 0 to 6. Place 7 is the blank before the second word, so changing
    // it tests what may follow a word.
    const std::string writerForm = " 0x1a2F 0x0000";
    for (std::size_t place = 0; place < 8; ++place) {
        for (int code = 1; code < 256; ++code) {
            std::string text = writerForm;
            // Codes start at 1 because a '\0' would end the C string early.
            text[place] = static_cast<char>(code);
            SCOPED_TRACE(text);
            std::string fast = text;
            char* fastCursor = fast.data();
            std::uint16_t word = 0;
            const bool taken = ReadPlainHexWords(fastCursor, EndOf(fast.data()), &word, 1) == 1;
            std::string general = text;
            char* generalCursor = general.data();
            std::uint32_t value = 0;
            // ParseNumber counts as reading the same word only if it succeeds, stops at place 7
            // and gives a value that fits 16 bits.
            const bool read = ParseNumber(generalCursor, value).empty() &&
                              generalCursor == general.data() + 7 && value <= 0xFFFF;
            if (taken) {
                ASSERT_TRUE(read);
                EXPECT_EQ(word, value);
                EXPECT_EQ(fastCursor, fast.data() + 7);
            } else {
                EXPECT_EQ(fastCursor, fast.data());
                // Only the writer's exact form is taken: a form ParseNumber
                // reads differently (two blanks, "0X") is left to it.
                const bool writerShape = text.compare(0, 3, " 0x") == 0;
                auto hex = [&text](std::size_t i) {
                    return std::isxdigit(static_cast<unsigned char>(text[i])) != 0;
                };
                // A text in the writer's shape that ParseNumber reads alike must never be declined
                // by the fast reading.
                EXPECT_FALSE(read && writerShape && hex(3) && hex(4) && hex(5) && hex(6));
            }
        }
    }
}

// Reading stops after the requested count, or before the first word that is not exactly "0x" plus
// four hex digits followed by a blank or the end.
TEST(ReadPlainHexWords, StopsAtTheCountOrAtTheFirstWordInAnotherForm) {
    std::uint16_t words[4] = {};
    char line[] = " 0x0001 0xABcd 0x0003 0x0004";
    char* cursor = line;
    // After two words the cursor rests on the blank before the third, so a later read continues
    // from there.
    EXPECT_EQ(ReadPlainHexWords(cursor, EndOf(line), words, 2), 2u);
    EXPECT_EQ(words[0], 0x0001);
    EXPECT_EQ(words[1], 0xABCD);
    EXPECT_STREQ(cursor, " 0x0003 0x0004");

    char other[] = " 0x0001 0x12 0x0003";
    cursor = other;
    // "0x12" has only two digits, so only the first word is taken and the cursor stays before "
    // 0x12".
    EXPECT_EQ(ReadPlainHexWords(cursor, EndOf(other), words, 3), 1u);
    EXPECT_STREQ(cursor, " 0x12 0x0003");

    char glued[] = " 0x0001 0x0002z";
    cursor = glued;
    // The 'z' glued to the second word makes that word fail the form, so it is left for
    // ParseNumber.
    EXPECT_EQ(ReadPlainHexWords(cursor, EndOf(glued), words, 2), 1u);
    EXPECT_STREQ(cursor, " 0x0002z");
}

// SkipBlanks overwrites the semicolon with '\0' and leaves the cursor on it; the bytes after it
// stay as they were.
TEST(SkipBlanks, SemicolonBecomesTheEndOfTheLine) {
    char line[] = "   ; a note";
    char* cursor = line;
    SkipBlanks(cursor);
    EXPECT_EQ(cursor, line + 3);
    EXPECT_EQ(*cursor, '\0');
    EXPECT_STREQ(line + 4, " a note");
}

// All six standard white-space characters are skipped, and the semicolon after the text is left
// alone.
TEST(SkipBlanks, SkipsEveryWhiteSpaceKindAndStopsOnText) {
    char line[] = " \t\r\n\v\fx;";
    char* cursor = line;
    SkipBlanks(cursor);
    EXPECT_STREQ(cursor, "x;");
}

// Semicolons do not stop or cut the scan here. Without a quote the cursor ends on the terminating
// '\0'.
TEST(SkipToQuote, StopsOnQuoteOrEndAndIgnoresSemicolons) {
    char line[] = "ab; c\"d";
    char* cursor = line;
    SkipToQuote(cursor);
    EXPECT_STREQ(cursor, "\"d");
    char none[] = "abc;";
    cursor = none;
    SkipToQuote(cursor);
    EXPECT_EQ(cursor, none + 4);
}

// Without a ']' the cursor ends on the terminating '\0', two characters in for "12".
TEST(SkipToBracket, StopsOnBracketOrEnd) {
    char line[] = "12 ]=5";
    char* cursor = line;
    SkipToBracket(cursor);
    EXPECT_STREQ(cursor, "]=5");
    char none[] = "12";
    cursor = none;
    SkipToBracket(cursor);
    EXPECT_EQ(cursor, none + 2);
}

} // namespace
