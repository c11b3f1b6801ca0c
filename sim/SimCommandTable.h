#pragma once
// telva-sim's per-command dispatch. Each file of the simulator registers the
// commands it answers with a static SimCommandRegistrar, so that a new group
// of commands is a new file and nothing else changes.

#include "BrmAppCmd.h"
#include "SimModule.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct SimRequest {
    BRM_APP_CMD Header;
    const std::uint8_t* Payload;
    std::size_t PayloadBytes;
};

struct SimReply {
    std::uint16_t Status = 0;
    std::vector<std::uint8_t> Payload;
    bool Send = true; // false: the handler chose not to answer at all
};

using SimHandler = void (*)(SimModule& module, const SimRequest& request, SimReply& reply);
// The arguments shown after the command's name in the command log ("" for none).
using SimArgsText = std::string (*)(const SimRequest& request);
// Runs once a second, for state that changes with time.
using SimTick = void (*)(SimModule& module);

inline constexpr unsigned SimForScanner = 1;
inline constexpr unsigned SimForAdapter = 2;
inline constexpr unsigned SimForBoth = SimForScanner | SimForAdapter;

struct SimCommand {
    std::uint16_t Cmd;
    const char* Name;
    unsigned Modes; // SimForScanner, SimForAdapter or both
    SimHandler Handler;
    SimArgsText Args; // may be null
};

// The command, or null when no file registered it.
const SimCommand* FindSimCommand(std::uint16_t cmd);
const std::vector<SimTick>& SimTicks();

struct SimCommandRegistrar {
    explicit SimCommandRegistrar(const SimCommand& command);
};
struct SimTickRegistrar {
    explicit SimTickRegistrar(SimTick tick);
};

// "0x0126 ReadRioCfg": the code and the registered name ("Unknown" if none).
std::string SimCommandName(std::uint16_t cmd);
// One line of the command log: "0x0126 ReadRioCfg offset=0 count=4096".
std::string SimCommandLine(const SimRequest& request);

inline bool SimModeAllows(unsigned modes, SimMode mode) {
    return (modes & (mode == SimMode::Scanner ? SimForScanner : SimForAdapter)) != 0;
}
