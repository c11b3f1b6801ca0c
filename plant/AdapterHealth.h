#pragma once
// What one diagnostic reading of an adapter says about its plant: the racks
// that show a fault, and (against the reading of the last run) the error
// counters that moved. A rack reports status by its start I/O groups; one
// whose block transfers go on while none of its groups reports, or (against
// the last run) one whose groups that reported then no longer do, shows a
// fault. Tx and RxGood move with every poll and say nothing of the plant's
// health; the error counters do.

#include "AdapterDiag.h"
#include "PlantStatus.h"

#include <vector>

// The racks that show a fault, in rack order; before is the last run's
// reading, or nullptr without one.
std::vector<unsigned> FaultedRacks(const GlobalDiagRecord& reading, const GlobalDiagRecord* before);

// The error counters (RxTout, RxBadCrc, RxNoise, RxAbort, PrtclErr) whose
// value differs from before, in the order Tessick's pane shows them.
std::vector<CounterMove> MovedErrorCounters(const GlobalDiagRecord& before,
                                            const GlobalDiagRecord& reading);
