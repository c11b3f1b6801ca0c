/*
 * Reads the module's image, unpacks it and rebuilds its derived tables in a model of its own; the
 * first step that fails skips the rest, and the model ends empty.
 */
#include "ModuleSnapshot.h"

#include "BlockMapping.h"
#include "CfgPacking.h"
#include "ChangeNotifications.h"
#include "RioCfgTransfer.h"

std::string ReadModuleConfiguration(ModuleConnection& connection, RioConfigModel& model,
                                    std::string& caption) {
    ClearModel(model, nullptr);
    caption = "ReadRioCfg";
    std::string error = ReadRioCfg(connection, model.Cfg);
    if (error.empty()) {
        error = UnpackCfgData(model);
    }
    if (error.empty()) {
        NullNotifications quiet;
        caption = "BuildRioConfig";
        error = RebuildDerivedTables(model, quiet);
    }
    if (!error.empty()) {
        ClearModel(model, nullptr);
    }
    return error;
}
