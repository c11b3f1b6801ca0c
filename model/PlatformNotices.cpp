/*
 * Builds the platform's refusal texts for dialog fields, reads an integer edit's text against a
 * range, and counts the characters of UTF-8 text.
 */
#include "PlatformNotices.h"

std::string TooManyCharactersText(unsigned maxChars) {
    return "Please enter no more than " + std::to_string(maxChars) + " characters.";
}

std::string NotAnIntegerText() {
    return "Please enter an integer.";
}

std::string IntegerRangeText(int low, int high) {
    return "Please enter an integer between " + std::to_string(low) + " and " +
           std::to_string(high) + ".";
}

std::string ReadIntegerField(const std::string& text, int low, int high, int& value) {
    std::size_t pos = text.find_first_not_of(" \t");
    std::size_t end = text.find_last_not_of(" \t");
    // Empty or all-blank text is not a number.
    if (pos == std::string::npos) {
        return NotAnIntegerText();
    }
    bool negative = false;
    if (text[pos] == '-' || text[pos] == '+') {
        negative = text[pos] == '-';
        ++pos;
    }
    // A sign with no digits after it, as in " - ", is not a number.
    if (pos > end) {
        return NotAnIntegerText();
    }
    long long number = 0;
    for (std::size_t i = pos; i <= end; ++i) {
        if (text[i] < '0' || text[i] > '9') {
            return NotAnIntegerText();
        }
        // Past any int the value is out of range anyway; stop growing.
        if (number <= 0xFFFFFFFFLL) {
            number = number * 10 + (text[i] - '0');
        }
    }
    if (negative) {
        number = -number;
    }
    // For example, " -12 " with range -100..100 gives -12 and an empty string. "99999999999" stops
    // growing above any int and fails here, and on every failure value is left untouched.
    if (number < low || number > high) {
        return IntegerRangeText(low, high);
    }
    value = static_cast<int>(number);
    return "";
}

unsigned CharacterCount(const std::string& utf8) {
    unsigned count = 0;
    for (unsigned char c : utf8) {
        // Continuation bytes (10xxxxxx) belong to the character before them.
        if ((c & 0xC0) != 0x80) {
            // "é" is C3 A9 in UTF-8; only C3 is counted, giving 1.
            ++count;
        }
    }
    return count;
}
