#include "LargestProject.h"

#include "BlockMapping.h"
#include "ChangeNotifications.h"
#include "RackEditing.h"

#include <cstdio>
#include <cstdlib>

std::unique_ptr<RioConfigModel> LargestProject(const char* type) {
    auto model = std::make_unique<RioConfigModel>();
    ClearModel(*model, nullptr);
    NullNotifications none;
    std::snprintf(model->Cfg.TelvaName, sizeof model->Cfg.TelvaName, "Largest %s", type);
    for (unsigned rack = 0; rack < RackCount; ++rack) {
        for (unsigned group = 0; group < 4; ++group) {
            AddRack(*model, rack, group, group, none);
        }
    }
    for (unsigned bt = 0; bt < BtCount; ++bt) {
        BtModRec& rec = model->Cfg.BtMod[bt];
        std::snprintf(rec.Type, sizeof rec.Type, "%s", type);
        rec.BtrLen = 1;
        rec.BtwLen = 1;
        rec.BtFlags = BtFlagPresent;
    }
    if (!MapAllUnassigned(*model, none).empty()) {
        std::fprintf(stderr, "the largest project does not map\n");
        std::exit(1);
    }
    return model;
}
