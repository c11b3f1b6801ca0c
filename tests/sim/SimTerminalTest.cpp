// telva-sim on a terminal: option values and file texts in its notes come
// out with their control characters escaped, as corvane-cli shows them; in
// a file they stay as they are.
#include "CliRun.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

// Runs the built TELVA_SIM binary with its error output either on a terminal or not, and returns
// the exit code and the error text.
CliResult RunSim(const std::vector<std::string>& args, bool onTerminal) {
    CliSetup setup;
    setup.Program = TELVA_SIM;
    setup.OnTerminal = onTerminal;
    return RunCli(args, setup);
}

} // namespace

// Control characters come from three sources: an option value, a scenario file's text, and a file
// name. On a terminal each one is written as a backslash escape; otherwise the bytes pass through
// unchanged. The exit code is the same both ways: 2 for a bad option and 1 for a file the program
// cannot use.
TEST(SimTerminal, ControlCharactersFromOptionsAndFilesAreEscaped) {
    const std::string folder = MakeTempFolder();
    const std::string scenario = folder + "/plant.txt";
    WriteFile(scenario, "at 5 s lamp\x1b]0;owned\x07 on\n");
    const std::string network = folder + "/net\x1b[2J.TelvaAbRioScan";
    struct Case {
        std::vector<std::string> Args;
        int Exit;
        std::string OnTerminal;
        std::string InFile;
    };
    const Case cases[] = {
        {{"--bind", "127.0.0.1\x1b[31m"},
         2,
         "telva-sim: '127.0.0.1\\x1b[31m' is not an IPv4 address\n",
         "telva-sim: '127.0.0.1\x1b[31m' is not an IPv4 address\n"},
        {{"--bind", "127.0.25.1", "--type", "adapter", "--scenario", scenario},
         1,
         "telva-sim: --scenario " + scenario +
             ": unknown event 'lamp\\x1b]0;owned\\x07' (rack, bt or counter) (line 1)\n",
         "telva-sim: --scenario " + scenario +
             ": unknown event 'lamp\x1b]0;owned\x07' (rack, bt or counter) (line 1)\n"},
        {{"--bind", "127.0.25.1", "--network", network},
         1,
         "telva-sim: --network: cannot open '" + folder + "/net\\x1b[2J.TelvaAbRioScan'\n",
         "telva-sim: --network: cannot open '" + network + "'\n"},
    };
    for (const Case& c : cases) {
        const CliResult terminal = RunSim(c.Args, true);
        EXPECT_EQ(terminal.Exit, c.Exit) << c.InFile;
        EXPECT_EQ(terminal.Err, c.OnTerminal);
        const CliResult file = RunSim(c.Args, false);
        EXPECT_EQ(file.Exit, c.Exit) << c.InFile;
        EXPECT_EQ(file.Err, c.InFile);
    }
    ::unlink(scenario.c_str());
    ::rmdir(folder.c_str());
}
