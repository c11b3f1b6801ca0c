#pragma once
// The faults telva-sim can be told to show, for tests and training, and how
// their command-line form reads. SimFaultHelp lists them: the help and the
// man page made from it show this list and no other.

#include <cstdint>
#include <string>

enum class SimFaultKind {
    Status,
    Stall,
    Delay,
    CloseAfter,
    Reset,
    Fragment,
    ShortRead,
    BadPattern,
    BadChecksum,
    ExtraMessage,
    ScanFail,
    CorruptChunk,
    Random,
};

struct SimFault {
    SimFaultKind Kind = SimFaultKind::Stall;
    int Cmd = -1; // -1: every command
    unsigned Value = 0;

    bool AppliesTo(std::uint16_t cmd) const { return Cmd < 0 || Cmd == cmd; }
};

// "" on success, else why the text is not a fault.
std::string ParseSimFault(const std::string& text, SimFault& fault);

// "Faults:" and one line per fault, its form and what it does, laid out as
// the help's option lines are.
std::string SimFaultHelp();
