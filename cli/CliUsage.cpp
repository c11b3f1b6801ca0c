/*
 * Shapes corvane-cli's help and parse errors: ListGlobalOptions writes the global options into a
 * command's footer. ExitForParseError finds the command word in argv and prints a usage error for
 * a known or missing command. For an unknown one it suggests the nearest command name, found by
 * NearestName with an edit distance that also counts adjacent swaps.
 */
#include "CliUsage.h"

#include "CliContext.h"
#include "CliOutput.h"
#include "TerminalText.h"

#include <algorithm>
#include <iostream>

namespace {

// Letters added, dropped, changed or two swapped, each one slip.
std::size_t EditDistance(const std::string& a, const std::string& b) {
    // d[i][j] is the distance between the first i letters of a and the first j letters of b.
    std::vector<std::vector<std::size_t>> d(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
    for (std::size_t i = 0; i <= a.size(); ++i) {
        d[i][0] = i;
    }
    for (std::size_t j = 0; j <= b.size(); ++j) {
        d[0][j] = j;
    }
    for (std::size_t i = 1; i <= a.size(); ++i) {
        for (std::size_t j = 1; j <= b.size(); ++j) {
            d[i][j] = std::min(
                {d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + (a[i - 1] != b[j - 1])});
            // Adjacent swap: for "ab" against "ba", d[2][2] becomes d[0][0] + 1 = 1 instead of 2.
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) {
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
            }
        }
    }
    return d[a.size()][b.size()];
}

// The first word where a command belongs: options of app and their values
// are passed over. "" when there is none.
std::string CommandWord(CLI::App& app, int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--") {
            // After "--", the next argument is the command word, whatever it looks like.
            return i + 1 < argc ? argv[i + 1] : "";
        }
        // An empty argument, a lone "-" or any word not starting with '-' is taken as the command.
        if (arg.size() < 2 || arg[0] != '-') {
            return arg;
        }
        // --opt=value carries its own value, so nothing more is skipped.
        if (arg.find('=') != std::string::npos) {
            continue;
        }
        const CLI::Option* option = app.get_option_no_throw(arg);
        if (option != nullptr && option->get_items_expected_min() > 0) {
            // An option that takes a value also consumes the next argument; an unknown option is
            // skipped on its own.
            ++i; // its value
        }
    }
    return "";
}

} // namespace

void ListGlobalOptions(CLI::App& app, CLI::App* command, std::initializer_list<const char*> names) {
    std::string text = "Global options (before or after the command):\n";
    for (const char* name : names) {
        const CLI::Option* option = app.get_option_no_throw(name);
        if (option == nullptr) {
            continue;
        }
        std::string usage =
            std::string(name) + (option->get_items_expected_min() > 0 ? " DIR" : "");
        // Pads the option column to at least 28 characters, with at least two spaces before the
        // description.
        usage.resize(std::max<std::size_t>(usage.size() + 2, 28), ' ');
        text += "  " + usage + option->get_description() + "\n";
    }
    command->footer(text);
}

std::string NearestName(const std::string& typed, const std::vector<std::string>& names) {
    if (typed.empty()) {
        return "";
    }
    std::string best;
    std::size_t bestDistance = 0;
    for (const std::string& name : names) {
        // A name that starts with the typed text wins at once, in the order of names, before any
        // distance is compared.
        if (name.rfind(typed, 0) == 0) {
            return name;
        }
        std::size_t distance = EditDistance(typed, name);
        if (best.empty() || distance < bestDistance) {
            best = name;
            bestDistance = distance;
        }
    }
    // Two slips, or one in a short word: more than that is another word.
    std::size_t allowed = typed.size() <= 3 ? 1 : 2;
    // For example, "dif" (three letters) allows 1 and "downlod" allows 2; "downlod" is 1 away from
    // "download".
    return bestDistance <= allowed ? best : "";
}

int ExitForParseError(CLI::App& app, const CLI::ParseError& error, int argc, char** argv) {
    std::string word = CommandWord(app, argc, argv);
    std::vector<std::string> commands;
    for (const CLI::App* command : app.get_subcommands({})) {
        commands.push_back(command->get_name());
    }
    bool isCommand = std::find(commands.begin(), commands.end(), word) != commands.end();
    if (word.empty() || isCommand) {
        if (error.get_exit_code() == 0) {
            app.exit(error); // --help, --version
            return ExitSuccess;
        }
        std::string command = isCommand ? word : "";
        // A command of a command ("plant backup") names its own options.
        if (isCommand) {
            for (const CLI::App* inner : app.get_subcommand(word)->get_subcommands()) {
                command += " " + inner->get_name();
            }
        }
        UsageError(command, error.what());
        std::cerr << "Run '" << ProgramName << (command.empty() ? "" : " " + command)
                  << " --help' for more information.\n";
        return ExitUsage;
    }
    std::string nearest = NearestName(word, commands);
    std::string text = "unknown command '" + word + "'. ";
    text += nearest.empty() ? "Run with --help for the list of commands."
                            : "Did you mean '" + nearest + "'?";
    return UsageError("", text);
}
