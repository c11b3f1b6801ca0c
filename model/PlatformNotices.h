#pragma once
// The windowing platform's own notices for dialog fields that break their
// limits, in its words, so that every dialog refuses a value the same way.

#include <string>

// The caption of the platform's notices: the program's name.
inline constexpr const char* ProgramName = "Corvane";

// "Please enter no more than %1 characters."
std::string TooManyCharactersText(unsigned maxChars);
// "Please enter an integer."
std::string NotAnIntegerText();
// "Please enter an integer between %1 and %2."
std::string IntegerRangeText(int low, int high);

// An integer edit's text as the platform reads it: blanks around an
// optionally signed decimal number. "" with the value, or the notice: not a
// number, or outside low..high.
std::string ReadIntegerField(const std::string& text, int low, int high, int& value);

// Characters as the user counts them: UTF-8 sequences, not bytes.
unsigned CharacterCount(const std::string& utf8);
