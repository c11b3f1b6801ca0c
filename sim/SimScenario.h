#pragma once
// A staged run of faults for the adapter's diagnostic record, as training and
// tests want a plant to misbehave: timed events that take a rack's start I/O
// groups or a block-transfer slot down and up, and move counters, optionally
// repeating. SimScenarioParser reads them from a file; SimScenarioPlay fires
// them as the seconds pass.

#include "AdapterDiag.h"

#include <cstdint>
#include <string>
#include <vector>

enum class ScenarioKind { Rack, Bt, Counter };

struct ScenarioEvent {
    unsigned AtSecond = 0;
    unsigned Line = 0; // in the scenario file, for the log
    ScenarioKind Kind = ScenarioKind::Rack;
    bool Ok = false; // Rack, Bt: ok, or faulted
    unsigned Rack = 0;
    unsigned StartGroups = 0; // Rack: bit k for start I/O group 2k
    std::uint16_t Slots = 0;  // Bt: bit 2 * group + slot
    bool Btw = false;         // Bt: the write, not the read
    unsigned Field = 0;       // Counter: index into DiagFields
    bool Add = false;         // Counter: add Value, or set it
    std::uint16_t Value = 0;
    std::string Text; // the event as written after its time
};

struct SimScenario {
    std::vector<ScenarioEvent> Events; // in the file's order
    unsigned RepeatSeconds = 0;        // 0: the events happen once
};

// The scenario's hold on the record: bits shown set (ok) or clear (faulted)
// whatever the record's own motion does, until the next event for them.
struct ScenarioOverrides {
    std::uint32_t RackOn[RackStatusWords] = {};
    std::uint32_t RackOff[RackStatusWords] = {};
    RackBtActivity BtOn[DiagRackCount] = {};
    RackBtActivity BtOff[DiagRackCount] = {};
    unsigned SecondsPlayed = 0;
};
