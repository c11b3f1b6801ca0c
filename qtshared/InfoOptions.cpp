/*
 * Answers --help, -h and --version by scanning the arguments left to right from argv[1]; the first
 * of them found decides, and a "--" ends the scan.
 */
#include "InfoOptions.h"

#include <cstring>

bool AnswerInfoOption(int argc, const char* const* argv, const ProgramInfo& info, std::FILE* out) {
    for (int i = 1; i < argc; ++i) {
        const char* argument = argv[i];
        // After "--" every word is the program's, even one named "--help".
        if (std::strcmp(argument, "--") == 0) {
            return false;
        }
        if (std::strcmp(argument, "--help") == 0 || std::strcmp(argument, "-h") == 0) {
            std::fputs(info.Help, out);
            return true;
        }
        if (std::strcmp(argument, "--version") == 0) {
            std::fprintf(out, "%s %s\n", info.Name, info.Version);
            return true;
        }
    }
    // Also reached when argc is 1 or less, since the loop then never runs.
    return false;
}
