/*
 * Reads standard input in 64 KiB chunks, appending each one, until a read returns nothing.
 */
#include "CliInput.h"

#include "StandardStreams.h"

#include <cerrno>

int ReadStandardInput(std::size_t maxBytes, std::string& contents) {
    contents.clear();
    char buffer[65536];
    for (;;) {
        std::size_t got = 0;
        if (int error = ReadFromStandardInput(buffer, sizeof(buffer), got); error != 0) {
            contents.clear();
            return error;
        }
        if (got == 0) {
            return 0;
        }
        // The check comes before the append, so contents never exceeds maxBytes; exactly maxBytes
        // is still accepted.
        if (contents.size() + got > maxBytes) {
            contents.clear();
            return EFBIG;
        }
        contents.append(buffer, got);
    }
}
