#pragma once
// The faults telva-sim can be told to show, for tests and training, and how
// their command-line form reads.
//
//   status@CMD=WORD   answer command CMD with status WORD
//   stall[@CMD]       never answer (CMD, or every command)
//   close-after=N     close the connection after answering N commands
//   reset=N           reset the connection instead of answering its Nth command
//   fragment[=N]      send every reply in pieces of N bytes (default 5)
//   short-read        answer each image read with 2 bytes fewer than asked
//   bad-pattern       the image read back carries a wrong check pattern
//   bad-checksum      the image read back fails its checksum
//   extra-message[@CMD]  send a second message right behind the reply
//   scan-fail         the auto-scan ends with state 3
//   corrupt-chunk[=N] the Nth image chunk written in an edit (default the
//                     first) is stored changed, its checksum still right
//   random=PERCENT    one of the reply faults above on about PERCENT % of replies

#include <cstdint>
#include <string>

enum class SimFaultKind {
    Status,
    Stall,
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
