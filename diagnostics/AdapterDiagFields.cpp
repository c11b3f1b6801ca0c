// Comparing two readings by what they show.
#include "AdapterDiagFields.h"

bool DiagShownValuesDiffer(const GlobalDiagRecord& a, const GlobalDiagRecord& b) {
    for (const DiagField& field : DiagFields) {
        // Compares through DiagFields' member pointers, so the counters compared are exactly the
        // ones the log shows; the reserved fields never count.
        if (a.*field.Member != b.*field.Member) {
            return true;
        }
    }
    for (unsigned rack = 0; rack < DiagRackCount; ++rack) {
        // Rack status bits are compared only as decoded start groups, so bits 252 to 255, which
        // belong to no rack, never count.
        if (RackStartGroups(a, rack) != RackStartGroups(b, rack) ||
            a.Rack[rack].BtrBits != b.Rack[rack].BtrBits ||
            a.Rack[rack].BtwBits != b.Rack[rack].BtwBits) {
            return true;
        }
    }
    return false;
}
