#pragma once
// plant status: every module of a plant asked what it holds, without
// changing any of them. Each module gets one connection: its identity, then
// for a scanner the comparison of its configuration with its project, for
// an adapter one diagnostic reading. Several modules are checked at once;
// each costs at most its own budgets (5 s to connect, 3 s per command) and
// never more than PlantModuleCapMs in all, so a run takes at most its
// rounds times that cap.

#include "AdapterDiag.h"
#include "ModelDifference.h"
#include "ModuleInfo.h"
#include "Plant.h"
#include "PlantJobs.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class TemplateCache;

inline constexpr unsigned PlantDefaultJobs = 16;
inline constexpr int PlantModuleCapMs = 30000;

enum class PlantState {
    Equal,      // scanner: holds its project
    Different,  // scanner: differs from its project
    Healthy,    // adapter: no rack shows a fault
    Faulted,    // adapter: some rack shows a fault
    NotChecked, // could not be asked or compared; Reason says why
};

// A message box of the check, kept to be shown with its module.
struct PlantMessage {
    std::string Caption;
    std::string Text;
};

// An error counter of an adapter that moved since the last run.
struct CounterMove {
    const char* Name; // as Tessick's log names it: "RxBadCrc"
    std::uint16_t Before;
    std::uint16_t Now;
};

struct PlantModuleStatus {
    PlantState State = PlantState::NotChecked;
    std::string Reason;     // NotChecked: why, in the words of its message
    bool TimedOut = false;  // NotChecked for want of an answer in time
    bool Cancelled = false; // NotChecked since the run was cancelled first
    bool Identified = false;
    ModuleInfo Identity{}; // when Identified: type, generation, name
    // Scanner: from the project to the module, in compare's order and words.
    ModelDifferences Differences;
    std::string Note; // the project has no name and took the module's
    // Adapter: the reading, the racks it shows faulted, and with a history
    // the error counters that moved since the last run.
    bool HaveReading = false;
    GlobalDiagRecord Reading{};
    std::string ReadingTime;
    std::vector<unsigned> FaultedRacks;
    bool HaveHistory = false;
    std::string HistoryTime; // when the last run read it
    std::vector<CounterMove> Moved;
    std::vector<PlantMessage> Messages; // in the order they came
};

struct PlantStatusSettings {
    unsigned Jobs = PlantDefaultJobs; // modules checked at once
    std::string TemplatesDir;
    // A cache the caller keeps (Corvane's, which also serves its document);
    // nullptr: the run reads each template once into one of its own.
    TemplateCache* Templates = nullptr;
    bool Strict = false;    // a template that does not load leaves a project unread
    std::string HistoryDir; // "": no history of the adapters' counters
};

// Checks every module, at most settings.Jobs at once; the statuses are in
// the plant's order.
std::vector<PlantModuleStatus>
RunPlantStatus(const Plant& plant, const PlantStatusSettings& settings, PlantProgress& progress);
