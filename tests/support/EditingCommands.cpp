/*
 * Reports whether any log line begins with one of four command codes, matching by prefix only.
 */
#include "EditingCommands.h"

bool HasEditingCommand(const std::vector<std::string>& lines) {
    for (const std::string& line : lines) {
        for (const char* code : {"0x0123", "0x0124", "0x0127", "0x0125"}) {
            if (line.rfind(code, 0) == 0) {
                return true;
            }
        }
    }
    return false;
}
