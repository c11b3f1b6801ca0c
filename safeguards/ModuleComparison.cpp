/*
 * Compares the module with the project without changing either: CompareWithModule reads the
 * module's configuration into a model of its own, and ScanAndCompare builds one from the racks and
 * baud an auto-scan heard. Each wraps the operation in a SideContext, so the shared helpers
 * IpCheck and RunAutoScan work on that side model and only refresh the title. Each also brackets
 * the work with BeginWait and EndWait. After the read or scan, the connection is closed before the
 * two models are compared, since the comparison needs only the models. A project without a name is
 * compared as if it carried the module's name.
 */
#include "ModuleComparison.h"

#include "BlockMapping.h"
#include "ChangeNotifications.h"
#include "ModelComparison.h"
#include "ModuleSnapshot.h"
#include "Prompter.h"

#include <cstring>

namespace {

// The identity check names only the module's own model; the title still
// shows the module's name.
class TitleOnlyNotifications : public NullNotifications {
  public:
    // Only the title refresh reaches the shell; every other notification is left to
    // NullNotifications.
    explicit TitleOnlyNotifications(ChangeNotifications& shell) : shell_(shell) {}
    void RefreshTitle() override { shell_.RefreshTitle(); }

  private:
    ChangeNotifications& shell_;
};

// Everything of the operation, but the model it may change is the module's.
struct SideContext {
    // Notify is declared before Context, so it is built first and Context can be given a reference
    // to it; swapping the two fields would hand Context an unbuilt object.
    SideContext(ModuleOperationContext& project, RioConfigModel& sideModel)
        : Notify(project.Notify),
          Context{
              sideModel,     project.Connection, project.App,          project.Prompt,    Notify,
              project.Hooks, project.Templates,  project.TemplatesDir, project.HeardDrops} {}

    TitleOnlyNotifications Notify;
    ModuleOperationContext Context;
};

// strnlen stops at NameChars, so a name that fills the whole field without a terminating zero
// still gives at most NameChars characters.
std::string NameOf(const RioConfigModel& model) {
    return std::string(model.Cfg.TelvaName, strnlen(model.Cfg.TelvaName, NameChars));
}

bool IsNameDifference(const ModelDifference& difference) {
    return difference.Group == DifferenceGroup::Module && difference.Field == "name";
}

// The wait ends and the connection closes before the message is shown and answered.
void EndWithError(ModuleOperationContext& context, const std::string& text,
                  const std::string& caption) {
    context.Hooks.EndWait();
    context.Connection.Disconnect();
    context.Prompt.Ask(text, caption, MsgButtons::Ok, MsgIcon::Stop);
}

} // namespace

bool CompareWithModule(ModuleOperationContext& context, RioConfigModel& moduleModel,
                       ModelDifferences& differences) {
    differences.clear();
    SideContext side(context, moduleModel);
    context.Hooks.BeginWait();
    if (!IpCheck(side.Context)) {
        context.Hooks.EndWait();
        return false;
    }
    context.Hooks.Step("ReadRioCfg");
    std::string caption;
    const std::string error = ReadModuleConfiguration(context.Connection, moduleModel, caption);
    if (!error.empty()) {
        EndWithError(context, error, caption);
        return false;
    }
    context.Connection.Disconnect();
    differences = CompareProjectWithModule(context.Model, moduleModel, context.TemplatesDir,
                                           context.Templates);
    context.Hooks.EndWait();
    return true;
}

ModelDifferences CompareProjectWithModule(const RioConfigModel& project,
                                          const RioConfigModel& moduleModel,
                                          const std::string& templatesDir,
                                          TemplateCache& templates) {
    ModelDifferences differences = CompareModels(project, moduleModel, templatesDir, templates);
    if (!UnnamedProjectNote(project, moduleModel).empty()) {
        // Example: the project's name is empty and the module is named "Press3", so the note is
        // not empty and the module-group "name" difference is dropped; when both are named, it
        // stays.
        std::erase_if(differences, IsNameDifference);
    }
    return differences;
}

std::string UnnamedProjectNote(const RioConfigModel& project, const RioConfigModel& moduleModel) {
    const std::string name = NameOf(moduleModel);
    if (!NameOf(project).empty() || name.empty()) {
        return "";
    }
    return "The project has no name; the module's '" + name +
           "' counts as its name, as a download of the project names it after the module.";
}

std::string HeardNetworkModel(const std::uint8_t (&heard)[HeardDropConfigBytes],
                              RioConfigModel& model) {
    ClearModel(model, nullptr);
    std::memcpy(model.Cfg.RackTbl, heard, SegCount);
    const std::uint8_t baud = heard[SegCount];
    // A baud code at or above BaudUnknown is stored as BaudUnknown.
    model.Cfg.BaudCode = baud < BaudUnknown ? baud : BaudUnknown;
    NullNotifications quiet;
    std::string error = RebuildDerivedTables(model, quiet);
    if (!error.empty()) {
        // A failed rebuild leaves the model empty rather than half built.
        ClearModel(model, nullptr);
    }
    return error;
}

bool ScanAndCompare(ModuleOperationContext& context, RioConfigModel& heardModel,
                    ModelDifferences& differences) {
    differences.clear();
    SideContext side(context, heardModel);
    context.Hooks.BeginWait();
    if (!IpCheck(side.Context)) {
        context.Hooks.EndWait();
        return false;
    }
    if (!RunAutoScan(side.Context)) {
        return false;
    }
    const std::string error = HeardNetworkModel(context.HeardDrops, heardModel);
    if (!error.empty()) {
        EndWithError(context, error, "BuildRioConfig");
        return false;
    }
    context.Connection.Disconnect();
    differences = CompareScannedNetwork(context.Model, heardModel);
    context.Hooks.EndWait();
    return true;
}
