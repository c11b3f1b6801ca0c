/*
 * Sorts the arguments into options and files in one pass. Any word that looks like an option is an
 * error, and so is more than one file; otherwise the single file, if there is one, becomes the
 * project.
 */
#include "CommandLine.h"

CorvaneCommandLine ReadCorvaneCommandLine(const std::vector<std::string>& words) {
    CorvaneCommandLine line;
    std::vector<std::string> files;
    bool optionsEnded = false;
    for (const std::string& word : words) {
        if (!optionsEnded && word == "--") {
            optionsEnded = true;
            continue;
        }
        // A lone "-" has size one, so it counts as a file. Once options have ended, even a second
        // "--" is kept as a file. The first option word stops the scan and leaves Project empty.
        if (!optionsEnded && word.size() > 1 && word[0] == '-') {
            line.Error = "Corvane: unknown option '" + word + "' (Corvane --help lists them)";
            return line;
        }
        files.push_back(word);
    }
    // The count is checked only after every word has been read, so "a b c" reports 3 rather than
    // stopping at the second file.
    if (files.size() > 1) {
        line.Error = "Corvane: one project at a time, not " + std::to_string(files.size()) +
                     " (Corvane --help)";
        return line;
    }
    if (!files.empty()) {
        line.Project = files.front();
    }
    return line;
}
