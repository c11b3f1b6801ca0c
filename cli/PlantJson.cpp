/*
 * Builds the single JSON document for plant status --json. PlantStatusJson walks the plant's
 * modules beside their statuses and turns each pair into an object through ModuleJson, which adds
 * adapter readings through AdapterJson when a reading exists. It then totals the states into a
 * summary. Empty texts become null, not "".
 */
#include "PlantJson.h"

#include "DifferenceJson.h"
#include "ModuleConnection.h"
#include "PlantStatusText.h"
#include "ProjectText.h"

#include <cstdio>

namespace {

Json TextOrNull(const std::string& text) {
    // Empty text is written as null, so a consumer never sees "" for a missing project or reason.
    return text.empty() ? Json(nullptr) : Json(text);
}

Json AdapterJson(const PlantModuleStatus& status) {
    Json racks = Json::array();
    for (unsigned rack : status.FaultedRacks) {
        char octal[8];
        // Rack numbers are also given as two octal digits; for example rack 10 gives "12" and rack
        // 3 gives "03".
        std::snprintf(octal, sizeof octal, "%02o", rack);
        racks.push_back({{"rack", rack}, {"rack_octal", octal}});
    }
    Json history = nullptr;
    // Without history the member is null, not an empty object.
    if (status.HaveHistory) {
        Json moved = Json::array();
        for (const CounterMove& move : status.Moved) {
            moved.push_back({{"counter", move.Name}, {"before", move.Before}, {"now", move.Now}});
        }
        history = {{"since", status.HistoryTime}, {"moved", moved}};
    }
    return {{"time", status.ReadingTime}, {"faulted_racks", racks}, {"history", history}};
}

Json ModuleJson(const PlantModule& module, const PlantModuleStatus& status) {
    // Differences mean something only after a comparison ran; for every other state they are null,
    // not an empty array.
    const bool compared =
        status.State == PlantState::Equal || status.State == PlantState::Different;
    Json messages = Json::array();
    for (const PlantMessage& message : status.Messages) {
        messages.push_back({{"caption", message.Caption}, {"text", message.Text}});
    }
    Json json;
    json["row"] = module.Row;
    json["name"] = module.Name;
    json["address"] = DottedAddress(module.Address);
    json["kind"] = PlantKindWord(module.Kind);
    json["project"] = TextOrNull(module.Project);
    json["state"] = PlantStateKey(status.State);
    json["timed_out"] = status.TimedOut;
    json["reason"] = TextOrNull(status.Reason);
    json["identity"] =
        status.Identified ? DecodedProjectText(ModuleInfoJson(status.Identity)) : Json(nullptr);
    json["differences"] =
        compared ? Json(DifferencesJsonValue(status.Differences, ModuleWords)) : Json(nullptr);
    json["note"] = status.Note.empty() ? Json(nullptr) : Json(ProjectTextToUtf8(status.Note));
    json["adapter"] = status.HaveReading ? AdapterJson(status) : Json(nullptr);
    json["messages"] = messages;
    return json;
}

} // namespace

Json PlantStatusJson(const Plant& plant, const std::vector<PlantModuleStatus>& statuses) {
    Json modules = Json::array();
    unsigned counts[5] = {};
    Json timedOut = Json::array();
    // statuses[i] belongs to plant.Modules[i], so the statuses must be in module order and must
    // not outnumber the modules.
    for (std::size_t i = 0; i < statuses.size(); ++i) {
        modules.push_back(ModuleJson(plant.Modules[i], statuses[i]));
        // Tallies by the state's integer value; the summary below reads index 0 as equal through
        // index 4 as not checked.
        ++counts[static_cast<int>(statuses[i].State)];
        if (statuses[i].TimedOut) {
            timedOut.push_back(plant.Modules[i].Name);
        }
    }
    Json summary = {{"modules", statuses.size()}, {"equal", counts[0]},
                    {"different", counts[1]},     {"ok", counts[2]},
                    {"fault", counts[3]},         {"not_checked", counts[4]},
                    {"timed_out", timedOut}};
    return {{"plant", plant.Path}, {"modules", modules}, {"summary", summary}};
}
