// Parsing of the fault options.
#include "SimFaults.h"

#include <cstddef>
#include <cstdlib>

namespace {

// Empty text is refused, because strtoul would read it as 0. Base 0 accepts decimal, 0x hex and
// leading-0 octal, so "0x0500" gives 1280. Any trailing character, or a value above the limit,
// fails.
bool ParseUnsigned(const std::string& text, unsigned long limit, unsigned& value) {
    if (text.empty()) {
        return false;
    }
    char* end = nullptr;
    unsigned long parsed = std::strtoul(text.c_str(), &end, 0);
    if (*end != '\0' || parsed > limit) {
        return false;
    }
    value = static_cast<unsigned>(parsed);
    return true;
}

struct FaultName {
    const char* Name;
    SimFaultKind Kind;
    const char* Form;    // as typed, placeholders in capitals
    const char* Meaning; // what the module then does
};

// The single table behind both parsing and the help, which lists the faults in this order.
constexpr FaultName FaultNames[] = {
    {"status", SimFaultKind::Status, "status@CMD=WORD",
     "answer command CMD with the status word WORD"},
    {"stall", SimFaultKind::Stall, "stall[@CMD]", "never answer (command CMD, or every command)"},
    {"delay", SimFaultKind::Delay, "delay[@CMD]=MS",
     "answer MS milliseconds late (command CMD, or every command)"},
    {"close-after", SimFaultKind::CloseAfter, "close-after=N",
     "close the connection after answering N commands"},
    {"reset", SimFaultKind::Reset, "reset=N", "reset the connection at the Nth command"},
    {"fragment", SimFaultKind::Fragment, "fragment[=N]",
     "send every reply in pieces of N bytes (default 5)"},
    {"short-read", SimFaultKind::ShortRead, "short-read",
     "answer each image read with 2 bytes fewer than asked"},
    {"bad-pattern", SimFaultKind::BadPattern, "bad-pattern",
     "the image read back carries a wrong check pattern"},
    {"bad-checksum", SimFaultKind::BadChecksum, "bad-checksum",
     "the image read back fails its checksum"},
    {"extra-message", SimFaultKind::ExtraMessage, "extra-message[@CMD]",
     "send a second message right behind the reply"},
    {"scan-fail", SimFaultKind::ScanFail, "scan-fail", "the auto-scan ends in state 3"},
    {"corrupt-chunk", SimFaultKind::CorruptChunk, "corrupt-chunk[=N]",
     "the Nth image chunk written in an edit (default the first) is stored changed, with the "
     "image's checksum still right: End Edits takes it and only a verify finds it"},
    {"random", SimFaultKind::Random, "random=PERCENT",
     "one of the reply faults (status=0x0500, stall, fragment=N, extra-message, close) on about "
     "PERCENT % of the replies, chosen from --seed"},
};

// The help's name column: two blanks, the name, blanks up to this width.
constexpr std::size_t HelpNameColumn = 30;

} // namespace

std::string ParseSimFault(const std::string& text, SimFault& fault) {
    // '=' is split off first and '@' second, so "delay@0x0126=250" gives the name "delay", the
    // command "0x0126" and the value "250".
    std::string name = text;
    std::string value;
    std::string cmd;
    if (auto eq = name.find('='); eq != std::string::npos) {
        value = name.substr(eq + 1);
        name.resize(eq);
    }
    if (auto at = name.find('@'); at != std::string::npos) {
        cmd = name.substr(at + 1);
        name.resize(at);
    }
    bool known = false;
    // The names are distinct, so at most one entry matches; an unknown name leaves fault.Kind as
    // it was.
    for (const FaultName& entry : FaultNames) {
        if (name == entry.Name) {
            fault.Kind = entry.Kind;
            known = true;
        }
    }
    // On any error, fault may already be partly filled in and should not be used.
    if (!known) {
        return "unknown fault '" + name + "'";
    }
    // -1 means the fault applies to every command.
    fault.Cmd = -1;
    if (!cmd.empty()) {
        unsigned code = 0;
        if (!ParseUnsigned(cmd, 0xFFFF, code)) {
            return "bad command code '" + cmd + "'";
        }
        fault.Cmd = static_cast<int>(code);
    }
    fault.Value = 0;
    // These five kinds need a value; the others take one only optionally.
    const bool needsValue = fault.Kind == SimFaultKind::Status ||
                            fault.Kind == SimFaultKind::Delay ||
                            fault.Kind == SimFaultKind::CloseAfter ||
                            fault.Kind == SimFaultKind::Reset || fault.Kind == SimFaultKind::Random;
    if (value.empty()) {
        if (needsValue) {
            return "fault '" + name + "' needs a value";
        }
        // Defaults when no value is given: fragment 5, corrupt-chunk 1, every other kind 0.
        if (fault.Kind == SimFaultKind::Fragment) {
            fault.Value = 5;
        }
        if (fault.Kind == SimFaultKind::CorruptChunk) {
            fault.Value = 1;
        }
        return "";
    }
    // Random takes a percentage of up to 100; every other kind takes a 16-bit number.
    unsigned limit = fault.Kind == SimFaultKind::Random ? 100 : 0xFFFF;
    // A value given to a kind that needs none, such as "stall=3", is still parsed and stored.
    if (!ParseUnsigned(value, limit, fault.Value)) {
        return "bad value '" + value + "' for fault '" + name + "'";
    }
    if (fault.Kind == SimFaultKind::Fragment && fault.Value == 0) {
        return "fragment size must be at least 1";
    }
    if (fault.Kind == SimFaultKind::CorruptChunk && fault.Value == 0) {
        return "corrupt-chunk counts chunks from 1";
    }
    return "";
}

std::string SimFaultHelp() {
    std::string help = "Faults:\n";
    for (const FaultName& entry : FaultNames) {
        std::string line = std::string("  ") + entry.Form;
        // A form that fills the column has its meaning on the next line.
        if (line.size() >= HelpNameColumn) {
            line += "\n";
            line.append(HelpNameColumn, ' ');
        } else {
            line.append(HelpNameColumn - line.size(), ' ');
        }
        help += line + entry.Meaning + "\n";
    }
    return help;
}
