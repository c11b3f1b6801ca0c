// Project text is ISO 8859-1: each byte its own code point, on its way to
// UTF-8 documents and back from UTF-8 fields.

#include "ProjectText.h"

#include <gtest/gtest.h>

namespace {

TEST(ProjectText, EveryByteIsItsOwnCodePoint) {
    struct Case {
        std::string Text;
        std::string Utf8;
        std::string ForReading;
    } cases[] = {
        {"Presse S\xfc"
         "d",
         "Presse S\xc3\xbc"
         "d",
         "Presse S\xc3\xbc"
         "d"},
        {"Presse S\xe4"
         "d",
         "Presse S\xc3\xa4"
         "d",
         "Presse S\xc3\xa4"
         "d"},
        // Bytes that look like UTF-8 are two characters of their own.
        {"S\xc3\xbc"
         "d",
         "S\xc3\x83\xc2\xbc"
         "d",
         "S\xc3\x83\xc2\xbc"
         "d"},
        {"\xa0\xff", "\xc2\xa0\xc3\xbf", "\xc2\xa0\xc3\xbf"},
        // Controls: C0, DEL and C1 are characters too, but not for reading.
        {"a\x1b[2Jb", "a\x1b[2Jb", "a\\x1b[2Jb"},
        {"\x7f\x80\x9b", "\x7f\xc2\x80\xc2\x9b", "\\x7f\\x80\\x9b"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ProjectTextToUtf8(c.Text), c.Utf8) << c.Text;
        EXPECT_EQ(ProjectTextForReading(c.Text), c.ForReading) << c.Text;
        std::string back;
        EXPECT_TRUE(ProjectTextFromUtf8(c.Utf8, back)) << c.Text;
        EXPECT_EQ(back, c.Text);
    }
}

TEST(ProjectText, WhatIsNotLatin1IsRefused) {
    for (const char* utf8 : {"Pre\xc5\x9b"
                             "a",                // U+015B
                             "\xe2\x82\xac 5",   // the euro sign, U+20AC
                             "\xf0\x9f\x98\x80", // U+1F600
                             "S\xfc"
                             "d",                   // not UTF-8 at all
                             "\xc3", "\xc0\xbc"}) { // cut short, overlong
        std::string text = "kept";
        EXPECT_FALSE(ProjectTextFromUtf8(utf8, text)) << utf8;
        EXPECT_EQ(text, "kept");
    }
    EXPECT_EQ(NotProjectTextMessage("TelvaName"),
              "TelvaName Invalid: only the characters of ISO 8859-1 (Latin-1) can be stored");
}

TEST(ProjectText, DeleteInJsonIsEscaped) {
    EXPECT_EQ(WithDeleteEscaped("{\"name\": \"a\x7f"
                                "b\x7f\"}"),
              "{\"name\": \"a\\u007fb\\u007f\"}");
}

} // namespace
