#pragma once
// Playing a scenario on the simulated adapter: its events fire as the
// simulator's seconds pass, counters change in the record itself, and rack
// and block-transfer states hold over the record's own motion until the next
// event for them. Each event fired leaves a line for the log in
// SimModule::Happenings.

#include "SimModule.h"

// The events at 0 s, once the module is set up.
void StartScenario(SimModule& module);
// One second on.
void ScenarioSecond(SimModule& module);
// The record as the module reports it: the scenario's hold over the record.
void ApplyScenario(const SimModule& module, GlobalDiagRecord& record);
