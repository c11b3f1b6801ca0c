#pragma once
// An adapter's reading kept from one plant run to the next (plant status
// --history DIR): one small text file per module, DIR/NAME.counters, with
// the reading's time, its counters and its rack status, so that the next run
// tells what moved since. Only this program writes it; a file it cannot read
// is said and then replaced.

#include "AdapterDiag.h"

#include <string>

struct AdapterHistory {
    std::string Time;           // when the reading was taken, as the log shows it
    GlobalDiagRecord Reading{}; // the counters and the rack status bits
};

std::string AdapterHistoryPath(const std::string& folder, const std::string& moduleName);

// "" with found false when there is no history yet; else "" or what is wrong.
std::string ReadAdapterHistory(const std::string& path, AdapterHistory& history, bool& found);

// Replaces the file atomically. "" or the writer's text.
std::string WriteAdapterHistory(const std::string& path, const AdapterHistory& history);
