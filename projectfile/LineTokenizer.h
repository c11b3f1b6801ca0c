#pragma once
// Cursor operations shared by the project-file and template-file readers: the
// cursor walks a NUL-terminated line buffer that the reader owns and may
// change (a comment ";" becomes the end of the line).

#include <cstdint>
#include <string>

// Moves over blanks, tabs, CR, LF, VT and FF; a ";" found there ends the line
// (it is overwritten with the NUL), so the rest of the line is a comment.
void SkipBlanks(char*& cursor);

// Moves until the cursor stands on a double quote or on the end of the line.
void SkipToQuote(char*& cursor);

// Moves until the cursor stands on "]" or on the end of the line.
void SkipToBracket(char*& cursor);

// Reads a number: 0x hex, 0o octal, 'c (a character's code) or signed decimal.
// Returns "" or "Invalid Hex|Octal|Decimal Numeric String <rest of line>".
// A leading minus gives the two's complement (-1 reads as 0xFFFFFFFF). After
// the number, glued letters, digits, "_" and "-" are consumed as well.
std::string ParseNumber(char*& cursor, std::uint32_t& value);
