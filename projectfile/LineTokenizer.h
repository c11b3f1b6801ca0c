#pragma once
// Cursor operations shared by the project-file and template-file readers: the
// cursor walks a NUL-terminated line buffer that the reader owns and may
// change (a comment ";" becomes the end of the line).

#include <cstdint>
#include <string>
#include <string_view>

// Blank, tab, LF, VT, FF and CR (9 to 13).
inline bool IsLineBlank(char c) {
    return c == ' ' || static_cast<unsigned char>(c - '\t') < 5;
}

// Moves over blanks, tabs, CR, LF, VT and FF; a ";" found there ends the line
// (it is overwritten with the NUL), so the rest of the line is a comment.
// Inline: the readers call it before every field.
inline void SkipBlanks(char*& cursor) {
    // The cursor is walked in a local: stores through a char pointer could
    // alias the cursor itself and would keep it out of a register.
    char* p = cursor;
    while (IsLineBlank(*p)) {
        ++p;
    }
    if (*p == ';') {
        *p = '\0';
    }
    cursor = p;
}

// Moves until the cursor stands on a double quote or on the end of the line.
void SkipToQuote(char*& cursor);

// Whether a quoted field gives the text back whole: SkipToQuote ends it at a
// double quote, and a line feed (or NUL) ends the line it stands on.
bool CanStandBetweenQuotes(std::string_view text);

// Moves until the cursor stands on "]" or on the end of the line.
void SkipToBracket(char*& cursor);

// Reads a number: 0x hex, 0o octal, 'c (a character's code) or signed decimal.
// Returns "" or "Invalid Hex|Octal|Decimal Numeric String <rest of line>".
// A leading minus gives the two's complement (-1 reads as 0xFFFFFFFF). After
// the number, glued letters, digits, "_" and "-" are consumed as well.
std::string ParseNumber(char*& cursor, std::uint32_t& value);

// Reads a number in the form the writer gives lengths, times, groups and
// slots: blanks, then one to nine decimal digits with no character of a word
// glued on. Returns false, the cursor untouched, for anything else, leaving
// it to ParseNumber. What it reads, ParseNumber would read alike.
bool ReadPlainDecimal(char*& cursor, std::uint32_t& value);

// The same for the form the writer gives rack numbers: blanks, "0o", one to
// ten octal digits, no character of a word glued on.
bool ReadPlainOctal(char*& cursor, std::uint32_t& value);

// Reads up to count words in the form the writer gives configuration words:
// one blank, "0x", four hex digits, and no character of a word glued on.
// Stops at the first word in any other form, leaving it to ParseNumber.
// Returns how many words it read; the cursor stands after the last of them.
// What it reads, ParseNumber would read alike. end is the line's end (its
// terminating NUL): nothing past it is read. words[n] for n at or above the
// count returned may have been written.
unsigned ReadPlainHexWords(char*& cursor, const char* end, std::uint16_t* words, unsigned count);
