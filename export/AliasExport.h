#pragma once
// The "Export Alias File" command: names every mapped word of the project
// in an alias file for the controller's programming software.

#include "CExpDlg.h"
#include "RioConfigModel.h"

#include <functional>
#include <string>

class TemplateCache;
class Prompter;

// The application state the export reads, and the setting it writes.
struct AliasExportState {
    std::string ExportFile;        // the "ExportFile" setting; OK stores the chosen file
    std::string ModuleDisplayName; // the Base Tag's initial value
    bool Telva2 = true;
};

// Shows the dialog; true on OK.
using ExpDlgRunner = std::function<bool(CExpDlg&)>;

// The whole command: refuses an unmapped project ("Check Scheduled
// Addresses"), runs the dialog, remembers the file, writes it. Returns true
// when the file was written.
bool ExportAliasFile(RioConfigModel& model, AliasExportState& state,
                     const std::string& templatesDir, TemplateCache& templates,
                     const ExpDlgRunner& runDialog, Prompter& prompter);

// Writes the alias file of a completely mapped project as the options say.
// The file is replaced only when it was written completely (AtomicFile); a
// module whose template cannot be loaded is reported and left out.
// Recomputes BlockInUse.
bool WriteAliasFile(RioConfigModel& model, const CExpDlg& options, bool telva2,
                    const std::string& templatesDir, TemplateCache& templates, Prompter& prompter);

// The alias file's whole content appended to out, as WriteAliasFile writes it.
void WriteAliasLines(RioConfigModel& model, const CExpDlg& options, bool telva2,
                     const std::string& templatesDir, TemplateCache& templates, Prompter& prompter,
                     std::string& out);
