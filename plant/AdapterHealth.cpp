/*
 * Judges a diagnostic reading. FaultedRacks walks every rack's start groups and block-transfer
 * bits, optionally against an earlier reading, and MovedErrorCounters compares only the five named
 * error counters between two readings.
 */
#include "AdapterHealth.h"

#include "AdapterDiagFields.h"

#include <cstring>

namespace {

bool IsErrorCounter(const DiagField& field) {
    for (const char* name : {"RxTout", "RxBadCrc", "RxNoise", "RxAbort", "PrtclErr"}) {
        if (std::strcmp(field.Name, name) == 0) {
            return true;
        }
    }
    return false;
}

} // namespace

std::vector<unsigned> FaultedRacks(const GlobalDiagRecord& reading,
                                   const GlobalDiagRecord* before) {
    std::vector<unsigned> racks;
    for (unsigned rack = 0; rack < DiagRackCount; ++rack) {
        const unsigned groups = RackStartGroups(reading, rack);
        const RackBtActivity& bt = reading.Rack[rack];
        // A rack with no group reporting, yet with read or write transfer bits set, such as groups
        // 0 and BtrBits 0x0003.
        const bool silentButBusy = groups == 0 && (bt.BtrBits != 0 || bt.BtwBits != 0);
        // These are bits set before and clear now: before 0b0110 and now 0b0010 leave 0b0100, so
        // the rack is faulted. Groups that report only now count for nothing.
        const bool groupsLost =
            before != nullptr && (RackStartGroups(*before, rack) & ~groups) != 0;
        if (silentButBusy || groupsLost) {
            racks.push_back(rack);
        }
    }
    return racks;
}

std::vector<CounterMove> MovedErrorCounters(const GlobalDiagRecord& before,
                                            const GlobalDiagRecord& reading) {
    std::vector<CounterMove> moved;
    for (const DiagField& field : DiagFields) {
        if (IsErrorCounter(field) && before.*field.Member != reading.*field.Member) {
            moved.push_back({field.Name, before.*field.Member, reading.*field.Member});
        }
    }
    return moved;
}
