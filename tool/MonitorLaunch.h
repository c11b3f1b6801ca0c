#pragma once
// The monitor programs Corvane starts for a module: which program, with which
// arguments, and where it is looked up. Qt-free.

#include <cstdint>
#include <string>
#include <vector>

struct MonitorCommandLine {
    std::string Program;           // also argument 0
    std::vector<std::string> Args; // the arguments after argument 0
};

// "%u.%u.%u.%u", most significant byte first.
std::string FormatIpAddress(std::uint32_t address);

// The program and arguments of a monitor command (Discrete Inputs, Discrete
// Outputs, Diagnostic Counters, Monitor BT Module); the BT module's BtIndex is
// the low 16 bits of selectedItemId, as "%04x". Program is empty for any
// other command.
MonitorCommandLine MonitorCommand(unsigned commandId, std::uint32_t telvaIp,
                                  std::uint32_t selectedItemId);

// The program's path: first in currentDir, then in the folders of pathList
// (':'-separated; an empty entry means the current folder). "" when neither
// holds an executable file of that name.
std::string FindProgram(const std::string& name, const std::string& currentDir,
                        const std::string& pathList);

// The monitor programs are no part of this software: a box says which one
// was not found and where it was looked for, or why it did not start.
inline constexpr const char* MonitorStartCaption = "Start Monitor";
std::string MonitorNotFoundText(const std::string& name, const std::string& currentDir,
                                const std::string& pathList);
std::string MonitorNotStartedText(const std::string& program, const std::string& reason);

// Starts programs without waiting for them; tests record instead.
class ProgramStarter {
  public:
    virtual ~ProgramStarter() = default;
    // Looks the program up and starts it in the current folder. "" when it
    // started, else the box's text: not found, or the start failed.
    virtual std::string Start(const MonitorCommandLine& commandLine) = 0;
};

class DetachedProgramStarter : public ProgramStarter {
  public:
    std::string Start(const MonitorCommandLine& commandLine) override;
};
