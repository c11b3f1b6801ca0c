// --help and --version of the windowed programs: which command lines they
// answer, with what, and which they leave to the program.

#include "InfoOptions.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Every case answers from this one info: --version prints the name and version as "Prog 1.2.3\n",
// while --help and -h print the usage text byte for byte.
constexpr ProgramInfo Info = {"Prog", "1.2.3", "Usage: Prog ADDRESS\n"};

struct Answer {
    bool Answered;
    std::string Output;
};

// Puts "Prog" in front as argv[0], so a case lists only what follows the program name.
// AnswerInfoOption writes to a temporary file, which is rewound and read back one byte at a time,
// so its whole output can be compared. A case that is not answered must leave that file empty.
Answer AnswerFor(std::vector<const char*> args) {
    args.insert(args.begin(), "Prog");
    std::FILE* out = std::tmpfile();
    const bool answered = AnswerInfoOption(static_cast<int>(args.size()), args.data(), Info, out);
    std::rewind(out);
    std::string text;
    for (int c = std::fgetc(out); c != EOF; c = std::fgetc(out)) {
        text += static_cast<char>(c);
    }
    std::fclose(out);
    return {answered, text};
}

} // namespace

// With --help and --version together, only the usage is printed. Options placed before a
// recognised one, such as -platform offscreen, do not stop the answer. After "--", a --version is
// left to the program. Near misses such as --versions and -help are left as well.
TEST(InfoOptionsTest, AnswersHelpAndVersionAndLeavesTheRest) {
    struct Case {
        std::vector<const char*> Args;
        bool Answered;
        const char* Output;
    };
    const Case cases[] = {
        {{"--version"}, true, "Prog 1.2.3\n"},
        {{"--help"}, true, "Usage: Prog ADDRESS\n"},
        {{"-h"}, true, "Usage: Prog ADDRESS\n"},
        {{"-platform", "offscreen", "--version"}, true, "Prog 1.2.3\n"},
        {{"--help", "--version"}, true, "Usage: Prog ADDRESS\n"},
        {{}, false, ""},
        {{"192.168.1.21"}, false, ""},
        {{"project.TelvaAbRioScan"}, false, ""},
        {{"--versions"}, false, ""},
        {{"-help"}, false, ""},
        {{"--", "--version"}, false, ""},
    };
    for (const Case& c : cases) {
        const Answer answer = AnswerFor(c.Args);
        // Names the failing case by its first argument, or by "(none)" for the empty command line.
        const std::string line = c.Args.empty() ? "(none)" : c.Args.front();
        EXPECT_EQ(answer.Answered, c.Answered) << line;
        EXPECT_EQ(answer.Output, c.Output) << line;
    }
}
