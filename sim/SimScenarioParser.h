#pragma once
// The scenario file of telva-sim --scenario: one event per line, "#" starts a
// comment, words are not case-sensitive.
//
//   at 5 s rack 0o12 faulted                   every start I/O group of the rack
//   at 6 s rack 0o12 group 4 ok                one start I/O group (0, 2, 4, 6)
//   at 8 s counter RxBadCrc +3                 add to a counter (wrapping), or
//   at 9 s counter UpdMax = 40                 set it (PrtclMsk too)
//   at 20 s bt 0o02 group 1 slot 0 btr error   a block-transfer slot stops (error,
//   at 25 s bt 0o02 group 1 slot 0 btr ok      faulted) or shows activity (ok)
//   repeat every 60 s                          all events again every 60 s
//
// Times are whole seconds after the simulator starts; racks are octal with
// "0o", 0o00 to 0o76; values decimal or 0x hex, 0 to 65535.

#include "SimScenario.h"

#include <string>
#include <string_view>

// "" on success, else what is wrong and where: "TEXT (line N)".
std::string ParseSimScenario(std::string_view text, SimScenario& scenario);

// Reads and parses the file. "" on success; "--scenario: cannot open 'PATH'"
// or "--scenario PATH: TEXT (line N)".
std::string LoadSimScenario(const std::string& path, SimScenario& scenario);
