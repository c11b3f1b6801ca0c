#include "ProjectSaveCheck.h"

#include "BtLocationText.h"
#include "CTelvaAbRioCfgDlg.h"
#include "FormatText.h"
#include "LineTokenizer.h"

#include <cstring>
#include <string_view>

namespace {

// The reader's limits of the update times.
constexpr unsigned UpdateTimeLimit = 16383;

std::string_view FieldText(const char* field, std::size_t width) {
    return std::string_view(field, strnlen(field, width));
}

// The first field a file could not hold, and where to mend it.
struct SaveProblem {
    std::string Field; // "TelvaName 'x\"y' Invalid (no '\"' or line break)"; "" for none
    std::string Remedy;
};

// The module's place is named only in a problem: building the text for
// every module of a large project costs more than all the checks.
SaveProblem ModuleProblem(const RioConfigModel& model, unsigned bt) {
    const BtModRec& rec = model.Cfg.BtMod[bt];
    const std::string_view type = FieldText(rec.Type, TypeChars);
    if (!CanStandBetweenQuotes(type)) {
        return {BtLocationText(bt) + " Type '" + std::string(type) +
                    "' Invalid (no '\"' or line break)",
                "choose its type in the Module Properties before saving"};
    }
    const struct {
        const char* Name;
        unsigned Value;
    } times[] = {{"BTR Update Time", rec.BtrTme}, {"BTW Update Time", rec.BtwTme}};
    for (const auto& time : times) {
        if (time.Value > UpdateTimeLimit) {
            return {FormatText("%s %s '%u' Invalid (0-%u)", BtLocationText(bt).c_str(), time.Name,
                               time.Value, UpdateTimeLimit),
                    "correct it in the Module Properties before saving"};
        }
    }
    return {};
}

SaveProblem FirstSaveProblem(const RioConfigModel& model) {
    const std::string_view name = FieldText(model.Cfg.TelvaName, NameChars);
    if (!CanStandBetweenQuotes(name)) {
        return {"TelvaName '" + std::string(name) + "' Invalid (no '\"' or line break)",
                "change it in the " + std::string(TelvaAbRioCfgDlgTitle) + " before saving"};
    }
    for (unsigned bt = 0; bt < BtCount; ++bt) {
        if (!IsBtPresent(model, bt)) {
            continue;
        }
        SaveProblem problem = ModuleProblem(model, bt);
        if (!problem.Field.empty()) {
            return problem;
        }
    }
    return {};
}

} // namespace

std::string ProjectSaveRefusal(const RioConfigModel& model) {
    const SaveProblem problem = FirstSaveProblem(model);
    return problem.Field.empty() ? "" : problem.Field + ": " + problem.Remedy;
}

std::string ProjectSaveProblem(const RioConfigModel& model) {
    return FirstSaveProblem(model).Field;
}
