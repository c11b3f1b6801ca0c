/*
 * Holds a fixed table of command ids with their menu texts and prompts, searched one entry at a
 * time. Every recent-file id is folded onto the first one before the search. A prompt is split at
 * its first newline: the part before it is the status tip and the part after it is the tool tip.
 * An id not in the table gives an empty string for both.
 */
#include "CommandTable.h"

#include "CommandIds.h"

namespace {
// Each id appears once, so the order of entries does not affect which one is found. Entries may
// share menu text: AddRack and AddPartialRack both read "&Add Rack...", but their prompts differ.
// Help and ContextHelp have an empty menu text, so they only have prompts.
const CommandText Table[] = {
    {Cmd::FileOpen, "&Open", "Open an existing RIO Configuration\nOpen"},
    {Cmd::FileNew, "&New", "Create a new RIO Configuration\nNew"},
    {Cmd::FileSave, "&Save", "Save the current RIO Configuration\nSave"},
    {Cmd::FileSaveAs, "Save &As", "Save the current RIO Configuration with a new name\nSave As"},
    {Cmd::ArchiveTemplates, "Archive &Templates",
     "Archive templates to project directory\nArchive Templates"},
    {Cmd::ArchiveCheck, "Archive Template Chec&k",
     "Compare project templates with system templates\nCheck Templates"},
    {Cmd::AppExit, "E&xit", "Quit the application\nExit"},
    {Cmd::EditUndo, "&Undo", "Undo the last action\nUndo"},
    {Cmd::EditRedo, "&Redo", "Redo the previously undone action\nRedo"},
    {Cmd::FileMru1, "Recent File", "Open this document"},
    {Cmd::AutoConfigure, "&AutoConfigure",
     "Autoconfigure from online Remote I/O network\nAutoconfigure"},
    {Cmd::UploadConfig, "&Upload Configuration",
     "Upload Configuration from TELVA-AB-RIO Module\nUpload Config From Module"},
    {Cmd::DownloadConfig, "&Download Configuration",
     "Download Configuration to TELVA-AB-RIO Module\nDownload Config To Module"},
    {Cmd::AutoMap, "Auto &Map Any Unassigned", "Auto-address any unassigned items\nAuto-Address"},
    {Cmd::RemapAll, "&Re-Map All", "Remap all items\nRemap All"},
    {Cmd::ClearAllMappings, "&Clear All Mappings", "Clear all mappings\nClear mappings"},
    {Cmd::SelectTelvaIp, "Select TELVA IP Address",
     "Choose an TELVA-AB-RIO Module by Selecting the IP Address\nSelect TELVA IP"},
    {Cmd::CompareWithModule, "&Compare with Module",
     "Compare the project with the configuration in the TELVA-AB-RIO Module\nCompare with "
     "Module"},
    {Cmd::ScanAndCompare, "&Scan and Compare",
     "Scan the Remote I/O network and compare the racks heard with the project's\nScan and "
     "Compare"},
    {Cmd::VerifyAfterDownload, "&Verify after Download",
     "Read the configuration back after each download and compare it with what was "
     "sent\nVerify after Download"},
    {Cmd::BackupBeforeOverwrite, "&Backup before Overwrite...",
     "Save the module's configuration in a folder before a download replaces it\nBackup before "
     "Overwrite"},
    {Cmd::MonitorInputs, "Discrete &Inputs",
     "Monitor TELVA-AB-RIO Discrete Input Values\nMonitor Discrete Inputs"},
    {Cmd::MonitorOutputs, "Discrete &Outputs",
     "Monitor TELVA-AB-RIO Discrete Output Values\nMonitor Discrete Outputs"},
    {Cmd::MonitorDiag, "&Diagnostic Counters",
     "Monitor TELVA-AB-RIO Diagnostic Counters\nMonitor Diagnostic Counters"},
    {Cmd::MonitorBtModule, "&Monitor BT Module",
     "Monitor Module's Data, Status and Diagnostics\nMonitor Module"},
    {Cmd::ExportAlias, "&Export Alias File...", "Export aliases\nExport Aliases"},
    {Cmd::PlantStatus, "&Plant Status...",
     "Check every module of a plant file against its project, without changing any\nPlant "
     "Status"},
    {Cmd::ViewToolbar, "&Toolbar", "Show or hide the toolbar\nToggle ToolBar"},
    {Cmd::ViewStatusBar, "&Status Bar", "Show or hide the status bar\nToggle StatusBar"},
    {Cmd::HelpTopics, "&Help Topics", "List Help topics\nHelp Topics"},
    {Cmd::Help, "", "Display help for current task or command\nHelp"},
    {Cmd::ContextHelp, "", "Display help for clicked on buttons, menus and windows\nHelp"},
    {Cmd::AppAbout, "&About Corvane...",
     "Display program information, version number and copyright\nAbout"},
    {Cmd::ScannerProps, "TELVA-AB-RIO &Properties...",
     "Display TELVA-AB-RIO module properties dialog\nTELVA-AB-RIO Module Properties"},
    {Cmd::AddRack, "&Add Rack...", "Add a rack\nAdd Rack"},
    {Cmd::AddPartialRack, "&Add Rack...",
     "Add a partial rack to the current rack\nAdd Partial Rack"},
    {Cmd::DeleteRack, "&Delete Rack(s)", "Delete a rack\nDelete rack"},
    {Cmd::MapRackManually, "Rack Map Discretes - Assign &Manually...",
     "Map rack discrete data\nMap Rack Discretes"},
    {Cmd::ClearRackMap, "Rack Map Discretes - &Clear",
     "Clear rack discrete mappings\nClear Rack Mappings"},
    {Cmd::ResizePartialRack, "&Resize Partial Rack", ""},
    {Cmd::DeletePartialRack, "&Delete Partial Rack", "Delete partial rack\nDelete Partial Rack"},
    {Cmd::ModuleProps, "Module &Properties...", "Display module properties\nModule Properties"},
    {Cmd::MapBtManually, "BT Module Clx Map - &Assign Manually...",
     "Assign block transfer module mapping\nMap BT Module Data"},
    {Cmd::ClearBtMap, "BT Module Clx Map - &Clear",
     "Clear block transfer module data mapping\nClear BT Module Mapping"},
    {Cmd::DeleteBtModule, "&Delete BT Module", "Delete block transfer module\nDelete BT Module"},
    {Cmd::ExportReport, "Export &Report...",
     "Export the I/O report of the configuration as HTML or CSV\nExport Report"},
    {Cmd::PrintReport, "&Print Report...",
     "Print the I/O report of the configuration\nPrint Report"},
    {Cmd::PrintReportPdf, "Print Report to P&DF...",
     "Print the I/O report of the configuration to a PDF file\nPrint Report to PDF"},
    {Cmd::FindAddress, "&Find Address...",
     "Find the rack or BT module that holds a scheduled-block word\nFind Address"},
    {Cmd::ViewBlockMap, "&Block Map", "Show or hide the block map\nToggle Block Map"},
};

// Shared by StatusTip and ToolTip. toolTip picks the part after the newline; otherwise the part
// before it is returned.
std::string PromptPart(unsigned id, bool toolTip) {
    const CommandText* command = FindCommand(id);
    if (!command) {
        return "";
    }
    std::string prompt = command->Prompt;
    // Only the first newline splits the prompt; any later newline stays inside the tool-tip part.
    std::string::size_type newline = prompt.find('\n');
    if (newline == std::string::npos) {
        // A prompt with no newline is all status text. The recent-file entry "Open this document"
        // gives that as its status tip and "" as its tool tip. ResizePartialRack's empty prompt
        // gives "" for both.
        return toolTip ? "" : prompt;
    }
    // For "Add a rack\nAdd Rack" the newline is at index 10. The status tip is substr(0, 10), "Add
    // a rack", and the tool tip is substr(11), "Add Rack".
    return toolTip ? prompt.substr(newline + 1) : prompt.substr(0, newline);
}
} // namespace

// Returns a pointer into the static table, so it stays valid for the life of the program.
const CommandText* FindCommand(unsigned id) {
    // The recent files share one entry.
    if (id > Cmd::FileMru1 && id < Cmd::FileMru1 + Cmd::MruCount) {
        // FileMru1 + 3 (57619) lies strictly between 57616 and 57626 and becomes 57616. FileMru1
        // itself is left out of the test because it already matches its entry.
        id = Cmd::FileMru1;
    }
    for (const CommandText& command : Table) {
        if (command.Id == id) {
            return &command;
        }
    }
    return nullptr;
}

// Returns the whole prompt when it has no newline.
std::string StatusTip(unsigned id) {
    return PromptPart(id, false);
}

// Returns "" for a prompt without a newline.
std::string ToolTip(unsigned id) {
    return PromptPart(id, true);
}
