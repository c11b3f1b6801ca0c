/*
 * Checks how an integer field's text is read against a range: spaces around it and a sign are
 * accepted, while text that is not one integer, and values outside 0-16383 even when too long to
 * hold, get their notice.
 */
#include "PlatformNotices.h"

#include <gtest/gtest.h>

TEST(PlatformNotices, IntegerFieldsAreReadAsThePlatformDoes) {
    struct Case {
        const char* text;
        const char* notice;
        int value;
    } cases[] = {
        {"0", "", 0},
        {"16383", "", 16383},
        {"  250 ", "", 250},
        {"+7", "", 7},
        {"-0", "", 0},
        {"16384", "Please enter an integer between 0 and 16383.", -5},
        {"-1", "Please enter an integer between 0 and 16383.", -5},
        {"99999999999999999999", "Please enter an integer between 0 and 16383.", -5},
        {"", "Please enter an integer.", -5},
        {"   ", "Please enter an integer.", -5},
        {"-", "Please enter an integer.", -5},
        {"12ms", "Please enter an integer.", -5},
        {"1 2", "Please enter an integer.", -5},
    };
    for (const Case& c : cases) {
        // -5 lies outside the range, so a case expecting -5 shows that a refused field leaves the
        // value as it was.
        int value = -5;
        EXPECT_EQ(ReadIntegerField(c.text, 0, 16383, value), c.notice) << '"' << c.text << '"';
        EXPECT_EQ(value, c.value) << '"' << c.text << '"';
    }
}

TEST(PlatformNotices, TooManyCharacters) {
    EXPECT_EQ(TooManyCharactersText(31), "Please enter no more than 31 characters.");
}
