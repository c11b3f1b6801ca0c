/*
 * Names each command's undo step and builds the Undo and Redo menu texts and tool tips from that
 * name. UndoStepLabel tries the Labels table first, then the command table's menu text without
 * mnemonics and trailing dots, and falls back to "Edit". The menu texts double any '&' in the name
 * and put their own '&' in front of Undo or Redo. The tool tips use the name as it is.
 */
#include "UndoLabels.h"

#include "CommandIds.h"
#include "CommandTable.h"

namespace {

struct StepLabel {
    unsigned Id;
    const char* Label;
};

// The commands that talk to the module change the project only when their
// identity check names an unnamed project after the module.
const StepLabel Labels[] = {
    {Cmd::AddRack, "Add Rack"},
    {Cmd::AddPartialRack, "Add Partial Rack"},
    {Cmd::DeleteRack, "Delete Rack"},
    {Cmd::MapRackManually, "Map Rack Discretes"},
    {Cmd::ClearRackMap, "Clear Rack Mappings"},
    {Cmd::ResizePartialRack, "Resize Partial Rack"},
    {Cmd::DeletePartialRack, "Delete Partial Rack"},
    {Cmd::ModuleProps, "Module Properties"},
    {Cmd::MapBtManually, "Map BT Module Data"},
    {Cmd::ClearBtMap, "Clear BT Module Mapping"},
    {Cmd::DeleteBtModule, "Delete BT Module"},
    {Cmd::AutoMap, "Auto Map"},
    {Cmd::RemapAll, "Re-Map All"},
    {Cmd::ClearAllMappings, "Clear All Mappings"},
    {Cmd::ScannerProps, "TELVA-AB-RIO Properties"},
    {Cmd::UploadConfig, "Upload Configuration"},
    {Cmd::AutoConfigure, "AutoConfigure"},
    {Cmd::DownloadConfig, "Module Name"},
    {Cmd::SelectTelvaIp, "Module Name"},
    {Cmd::MonitorInputs, "Module Name"},
    {Cmd::MonitorOutputs, "Module Name"},
    {Cmd::MonitorDiag, "Module Name"},
    {Cmd::MonitorBtModule, "Module Name"},
};

// Drops every '&', then every trailing dot: "&Open..." becomes "Open".
std::string PlainMenuText(const char* text) {
    std::string plain;
    for (const char* c = text; *c; ++c) {
        if (*c != '&') {
            plain += *c;
        }
    }
    while (!plain.empty() && plain.back() == '.') {
        plain.pop_back();
    }
    return plain;
}

std::string Quoted(const char* verb, const std::string& label) {
    // An empty label, meaning nothing to undo or redo, gives the verb alone.
    return label.empty() ? std::string(verb) : std::string(verb) + " \"" + label + "\"";
}

// A mnemonic's marker in a label would underline a letter of it instead.
std::string MenuEscaped(const std::string& text) {
    // Doubles each '&', so a menu shows "A&B" literally instead of underlining B.
    std::string escaped;
    for (char c : text) {
        escaped += c;
        if (c == '&') {
            escaped += '&';
        }
    }
    return escaped;
}

} // namespace

std::string UndoStepLabel(unsigned commandId) {
    for (const StepLabel& entry : Labels) {
        // The first entry with this id wins, so table names take precedence over menu texts.
        if (entry.Id == commandId) {
            return entry.Label;
        }
    }
    const CommandText* command = FindCommand(commandId);
    // A command missing from the command table, or with an empty menu text, is called "Edit".
    if (command && *command->MenuText) {
        return PlainMenuText(command->MenuText);
    }
    return "Edit";
}

std::string UndoMenuText(const std::string& label) {
    return "&" + Quoted("Undo", MenuEscaped(label));
}

std::string RedoMenuText(const std::string& label) {
    return "&" + Quoted("Redo", MenuEscaped(label));
}

std::string UndoToolTip(const std::string& label) {
    return Quoted("Undo", label);
}

std::string RedoToolTip(const std::string& label) {
    return Quoted("Redo", label);
}
