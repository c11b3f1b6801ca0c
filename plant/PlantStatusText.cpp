/*
 * Turns module statuses into the short words and lines that the report shows: a state word, an
 * identity and a generation, a detail for each state, and a one-line summary of the whole plant.
 */
#include "PlantStatusText.h"

#include <cstdio>

namespace {

// The count comes with the matching noun: 1 gives '1 difference', while 0 or 3 take the plural.
std::string Counted(std::size_t count, const char* one, const char* many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

std::string RackList(const std::vector<unsigned>& racks) {
    std::string text = racks.size() == 1 ? "rack" : "racks";
    for (unsigned rack : racks) {
        char octal[8];
        // Racks are printed in octal with at least two digits, so racks 5 and 8 give 'racks 05 10
        // show a fault'.
        std::snprintf(octal, sizeof octal, " %02o", rack);
        text += octal;
    }
    return text + (racks.size() == 1 ? " shows a fault" : " show a fault");
}

std::string MovedList(const PlantModuleStatus& status) {
    std::string text;
    for (const CounterMove& move : status.Moved) {
        // Each moved counter shows its name, old value and new value, comma-joined, as in
        // 'RxBadCrc 3 -> 7', then ' since ' and the last run's time.
        text += (text.empty() ? "" : ", ") + std::string(move.Name) + " " +
                std::to_string(move.Before) + " -> " + std::to_string(move.Now);
    }
    return text + " since " + status.HistoryTime;
}

std::string AdapterDetail(const PlantModuleStatus& status) {
    // Faulted racks and moved counters are joined by '; '; a healthy adapter with nothing moved
    // has no detail.
    std::string text = status.FaultedRacks.empty() ? "" : RackList(status.FaultedRacks);
    if (!status.Moved.empty()) {
        text += (text.empty() ? "" : "; ") + MovedList(status);
    }
    return text;
}

} // namespace

const char* PlantStateKey(PlantState state) {
    switch (state) {
    case PlantState::Equal:
        return "equal";
    case PlantState::Different:
        return "different";
    case PlantState::Healthy:
        return "ok";
    case PlantState::Faulted:
        return "fault";
    case PlantState::NotChecked:
        break;
    }
    return "not-checked";
}

const char* PlantStateWord(const PlantModuleStatus& status) {
    if (status.State != PlantState::NotChecked) {
        return PlantStateKey(status.State);
    }
    // A NotChecked status is refined by its cause, and timed out wins over cancelled.
    return status.TimedOut ? "timed out" : status.Cancelled ? "cancelled" : "not checked";
}

std::string PlantIdentityName(const PlantModuleStatus& status) {
    return status.Identified ? ModuleNameText(status.Identity) : "-";
}

std::string PlantGenerationText(const PlantModuleStatus& status) {
    // unsigned{} prints the generation as a number, so generation 3 gives 'gen 3'.
    return status.Identified ? "gen " + std::to_string(unsigned{status.Identity.Generation}) : "-";
}

std::string PlantDetailText(const PlantModuleStatus& status) {
    switch (status.State) {
    case PlantState::Equal:
        return "";
    case PlantState::Different:
        return Counted(status.Differences.size(), "difference", "differences");
    case PlantState::Healthy:
    case PlantState::Faulted:
        return AdapterDetail(status);
    case PlantState::NotChecked:
        break;
    }
    return status.Reason;
}

std::string PlantSummaryText(const Plant& plant, const std::vector<PlantModuleStatus>& statuses) {
    std::size_t counts[5] = {};
    std::string timedOut;
    bool cancelled = false;
    for (std::size_t i = 0; i < statuses.size(); ++i) {
        // counts is indexed by the enum's value, so words below must keep the enum's order, Equal
        // through NotChecked.
        ++counts[static_cast<int>(statuses[i].State)];
        if (statuses[i].TimedOut) {
            timedOut += (timedOut.empty() ? "" : ", ") + plant.Modules[i].Name;
        }
        cancelled = cancelled || statuses[i].Cancelled;
    }
    static const char* const words[5] = {"equal", "different", "ok", "fault", "not checked"};
    std::string text = Counted(statuses.size(), "module", "modules") + ":";
    bool first = true;
    for (int state = 0; state < 5; ++state) {
        if (counts[state] != 0) {
            // States with no modules are left out: 3 modules, 2 equal and 1 timed out give '3
            // modules: 2 equal, 1 not checked; timed out: ' followed by the timed-out module's
            // name.
            text += (first ? " " : ", ") + std::to_string(counts[state]) + " " + words[state];
            first = false;
        }
    }
    if (!timedOut.empty()) {
        text += "; timed out: " + timedOut;
    }
    if (cancelled) {
        text += "; cancelled";
    }
    return text;
}
