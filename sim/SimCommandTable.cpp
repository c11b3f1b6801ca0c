// The registry of simulated commands.
#include "SimCommandTable.h"

#include "CommFormat.h"

#include <cstdio>
#include <cstdlib>

namespace {

// Function-local statics: registrars in other files run during static
// initialisation, in no fixed order.
std::vector<SimCommand>& Commands() {
    static std::vector<SimCommand> commands;
    return commands;
}

std::vector<SimTick>& Ticks() {
    static std::vector<SimTick> ticks;
    return ticks;
}

} // namespace

// A second registration of the same code prints a message and aborts during static initialisation,
// so each code can be found at most once.
SimCommandRegistrar::SimCommandRegistrar(const SimCommand& command) {
    if (FindSimCommand(command.Cmd) != nullptr) {
        std::fprintf(stderr, "telva-sim: command 0x%04X registered twice\n", command.Cmd);
        std::abort();
    }
    // push_back may reallocate, so a pointer from FindSimCommand taken while registrars are still
    // running can go stale.
    Commands().push_back(command);
}

SimTickRegistrar::SimTickRegistrar(SimTick tick) {
    Ticks().push_back(tick);
}

// A linear search by code; it returns null for a code that was never registered.
const SimCommand* FindSimCommand(std::uint16_t cmd) {
    for (const SimCommand& command : Commands()) {
        if (command.Cmd == cmd) {
            return &command;
        }
    }
    return nullptr;
}

const std::vector<SimTick>& SimTicks() {
    return Ticks();
}

std::string SimCommandName(std::uint16_t cmd) {
    const SimCommand* command = FindSimCommand(cmd);
    return CommFormat("0x%04X %s", cmd, command != nullptr ? command->Name : "Unknown");
}

std::string SimCommandLine(const SimRequest& request) {
    const SimCommand* command = FindSimCommand(request.Header.Cmd);
    std::string line = SimCommandName(request.Header.Cmd);
    // Arguments follow the name only when the command registered an Args function and that
    // function returned text, so an unknown code logs as its code and "Unknown" alone.
    if (command != nullptr && command->Args != nullptr) {
        std::string args = command->Args(request);
        if (!args.empty()) {
            line += ' ';
            line += args;
        }
    }
    return line;
}
