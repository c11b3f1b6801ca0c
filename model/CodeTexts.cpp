/*
 * Maps baud and mode codes to texts of one fixed width each, with unknown codes shown as question
 * marks of that width.
 */
#include "CodeTexts.h"

const char* BaudText(std::uint8_t baudCode) {
    switch (baudCode) {
    case 0:
        return " 57k";
    case 1:
        return "115k";
    case 2:
        return "230k";
    default:
        return "????";
    }
}

const char* ModeText(std::uint8_t mode) {
    switch (mode) {
    case 0:
        return "Manual  ";
    case 1:
        return "SemiAuto";
    case 2:
        return "Auto    ";
    default:
        return "????????";
    }
}
