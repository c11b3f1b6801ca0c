#pragma once
// The questions asked of the module without changing it or the project: is
// what runs in the module what is in the project, and is the network the
// module hears the project's network. Neither sends an editing command
// (Start Edits, Clear, Write, End Edits), and the project stays as it is.

#include "ModelDifference.h"
#include "ModuleOperations.h"

// Reads the module's configuration into moduleModel and lists the
// differences from the project (context.Model) to the module. False when
// the module could not be asked or read; that has been shown. The
// connection is closed at the end. A project without a name counts as
// named as the module's configuration, which a download of it names after
// the module (UnnamedProjectNote says so).
bool CompareWithModule(ModuleOperationContext& context, RioConfigModel& moduleModel,
                       ModelDifferences& differences);

// The differences from the project to the module's configuration, read
// already, as CompareWithModule lists them: a project without a name counts
// as named as the module's configuration.
ModelDifferences CompareProjectWithModule(const RioConfigModel& project,
                                          const RioConfigModel& moduleModel,
                                          const std::string& templatesDir,
                                          TemplateCache& templates);

// After CompareWithModule: the note that the project's missing name was
// taken as the module's, or "" when the project has a name or the module's
// configuration none.
std::string UnnamedProjectNote(const RioConfigModel& project, const RioConfigModel& moduleModel);

// Runs the module's auto-scan only, as the auto-configuration does, puts
// the racks and baud it heard into heardModel, and lists the differences
// from the project's racks to the heard ones. False on failure (shown).
bool ScanAndCompare(ModuleOperationContext& context, RioConfigModel& heardModel,
                    ModelDifferences& differences);

// The heard-drop record as a project of racks only, baud as heard (an
// unknown code as BaudUnknown). "" or the rack table's error text.
std::string HeardNetworkModel(const std::uint8_t (&heard)[HeardDropConfigBytes],
                              RioConfigModel& model);
