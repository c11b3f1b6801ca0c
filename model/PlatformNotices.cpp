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

unsigned CharacterCount(const std::string& utf8) {
    unsigned count = 0;
    for (unsigned char c : utf8) {
        // Continuation bytes (10xxxxxx) belong to the character before them.
        if ((c & 0xC0) != 0x80) {
            ++count;
        }
    }
    return count;
}
