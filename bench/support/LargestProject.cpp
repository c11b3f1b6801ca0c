/*
 * Builds the fully populated benchmark project: both public functions give EveryRackAndSlot a fill
 * callback that sets each BT record's type (and, for the shipped types, its template data), and
 * every unassigned module is then mapped. A template that fails to load, or a project that fails
 * to map, ends the process with status 1 instead of returning a partial model.
 */
#include "LargestProject.h"

#include "BlockMapping.h"
#include "ChangeNotifications.h"
#include "RackEditing.h"
#include "TemplateLoader.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Every rack in four partial racks; modules as fill makes them, then mapped.
template <typename Fill>
std::unique_ptr<RioConfigModel> EveryRackAndSlot(const std::string& name, Fill fill) {
    auto model = std::make_unique<RioConfigModel>();
    ClearModel(*model, nullptr);
    NullNotifications none;
    // copy writes no terminator and copies at most size - 1 characters, so the last byte stays as
    // ClearModel left it.
    name.copy(model->Cfg.TelvaName, sizeof model->Cfg.TelvaName - 1);
    for (unsigned rack = 0; rack < RackCount; ++rack) {
        for (unsigned group = 0; group < 4; ++group) {
            // Four partial racks per rack, groups 0 to 3.
            AddRack(*model, rack, group, group, none);
        }
    }
    for (unsigned bt = 0; bt < BtCount; ++bt) {
        BtModRec& rec = model->Cfg.BtMod[bt];
        // One read word and one write word per module keep all BtCount modules small enough to be
        // mapped.
        rec.BtrLen = 1;
        rec.BtwLen = 1;
        rec.BtFlags = BtFlagPresent;
        fill(*model, bt);
    }
    // Any non-empty result from the mapping counts as failure.
    if (!MapAllUnassigned(*model, none).empty()) {
        std::fprintf(stderr, "the largest project does not map\n");
        std::exit(1);
    }
    return model;
}

} // namespace

std::unique_ptr<RioConfigModel> LargestProject(const char* type) {
    return EveryRackAndSlot(std::string("Largest ") + type,
                            [type](RioConfigModel& model, unsigned bt) {
                                std::snprintf(model.Cfg.BtMod[bt].Type, TypeChars, "%s", type);
                            });
}

std::unique_ptr<RioConfigModel> LargestProjectOfShippedTypes(const std::string& templatesDir) {
    static const char* const types[] = {"AI8-VI", "AO4-VI", "CTR2-HS", "TC8"};
    std::unique_ptr<BtModTemplate> templates[4];
    for (unsigned t = 0; t < 4; ++t) {
        templates[t] = std::make_unique<BtModTemplate>();
        // Each template is loaded once, before any slot is filled; a non-empty result from the
        // loader is an error.
        if (!LoadBtModTemplate(templatesDir, types[t], *templates[t]).empty()) {
            std::fprintf(stderr, "%s does not load from %s\n", types[t], templatesDir.c_str());
            std::exit(1);
        }
    }
    return EveryRackAndSlot("Largest plant", [&](RioConfigModel& model, unsigned bt) {
        // bt % 4 cycles through the types: slot 0 gets AI8-VI, 1 AO4-VI, 2 CTR2-HS, 3 TC8, and
        // slot 4 AI8-VI again.
        const BtModTemplate& tpl = *templates[bt % 4];
        BtModRec& rec = model.Cfg.BtMod[bt];
        std::snprintf(rec.Type, TypeChars, "%s", types[bt % 4]);
        rec.Mode = BtModeAuto;
        rec.CfgLen = tpl.CfgLen;
        rec.BtrTme = 100;
        rec.BtwTme = 1000;
        // Only the template's CfgForce bit is added to the Present flag set earlier.
        rec.BtFlags |= tpl.TplFlags & BtFlagCfgForce;
        // Copies the template's whole configuration block into this module's row of the table.
        std::memcpy(model.CfgDataTbl[bt], tpl.CfgData, sizeof tpl.CfgData);
    });
}
