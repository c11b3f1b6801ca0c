// Parsing of the fault options.
#include "SimFaults.h"

#include <cstdlib>

namespace {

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
};

constexpr FaultName FaultNames[] = {
    {"status", SimFaultKind::Status},
    {"stall", SimFaultKind::Stall},
    {"close-after", SimFaultKind::CloseAfter},
    {"reset", SimFaultKind::Reset},
    {"fragment", SimFaultKind::Fragment},
    {"short-read", SimFaultKind::ShortRead},
    {"bad-pattern", SimFaultKind::BadPattern},
    {"bad-checksum", SimFaultKind::BadChecksum},
    {"extra-message", SimFaultKind::ExtraMessage},
    {"scan-fail", SimFaultKind::ScanFail},
    {"corrupt-chunk", SimFaultKind::CorruptChunk},
    {"random", SimFaultKind::Random},
};

} // namespace

std::string ParseSimFault(const std::string& text, SimFault& fault) {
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
    for (const FaultName& entry : FaultNames) {
        if (name == entry.Name) {
            fault.Kind = entry.Kind;
            known = true;
        }
    }
    if (!known) {
        return "unknown fault '" + name + "'";
    }
    fault.Cmd = -1;
    if (!cmd.empty()) {
        unsigned code = 0;
        if (!ParseUnsigned(cmd, 0xFFFF, code)) {
            return "bad command code '" + cmd + "'";
        }
        fault.Cmd = static_cast<int>(code);
    }
    fault.Value = 0;
    const bool needsValue = fault.Kind == SimFaultKind::Status ||
                            fault.Kind == SimFaultKind::CloseAfter ||
                            fault.Kind == SimFaultKind::Reset || fault.Kind == SimFaultKind::Random;
    if (value.empty()) {
        if (needsValue) {
            return "fault '" + name + "' needs a value";
        }
        if (fault.Kind == SimFaultKind::Fragment) {
            fault.Value = 5;
        }
        if (fault.Kind == SimFaultKind::CorruptChunk) {
            fault.Value = 1;
        }
        return "";
    }
    unsigned limit = fault.Kind == SimFaultKind::Random ? 100 : 0xFFFF;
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
