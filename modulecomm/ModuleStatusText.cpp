// Status word texts.
#include "ModuleStatusText.h"

#include "CommFormat.h"

std::string ModuleStatusText(std::uint16_t status) {
    switch (status) {
    case StatusBadCommand:
        return "Bad Command";
    case StatusBadArgument:
        return "Bad Argument";
    case StatusNotInRun:
        return "Operation Not Allowed in RUN mode";
    case StatusNotInProg:
        return "Operation Not Allowed in PROG mode";
    case StatusBusy:
        return "TELVA Busy";
    case StatusFailed:
        return "Operation Failed";
    // Any other word, zero included, gets the generic text with the word in four hex digits, so
    // 0x0700 gives "Unknown TELVA Error 0700".
    default:
        return CommFormat("Unknown TELVA Error %04x", status);
    }
}
