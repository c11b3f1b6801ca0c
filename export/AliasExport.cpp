#include "AliasExport.h"

#include "AliasFileLines.h"
#include "BlockMapping.h"
#include "FormatText.h"
#include "ProjectTemplateCheck.h"
#include "Prompter.h"
#include "TemplateCache.h"
#include "TemplateFiles.h"

#include "AtomicFile.h"

namespace {

// The failure's words, then on the next line the system's reason, which the
// writer's text ("Unable to open 'FILE': REASON") ends with.
void ShowFileFailure(Prompter& prompter, const char* format, const std::string& fileName,
                     const std::string& error) {
    const std::string::size_type colon = error.rfind("': ");
    const std::string reason = colon == std::string::npos ? error : error.substr(colon + 3);
    prompter.Ask(FormatText(format, fileName.c_str()) + reason, "Export Aliases", MsgButtons::Ok,
                 MsgIcon::None);
}

void WriteBtModules(RioConfigModel& model, const CExpDlg& options, const std::string& templatesDir,
                    TemplateCache& templates, Prompter& prompter, std::string& out) {
    for (unsigned btIndex = 0; btIndex < BtCount; ++btIndex) {
        if (!IsBtPresent(model, btIndex)) {
            continue;
        }
        const std::string type = ModuleTypeName(model, btIndex);
        const TemplateLookup found = templates.Find(templatesDir, type);
        if (!found.Error.empty()) {
            prompter.AskAboutFile(TemplateFilePath(templatesDir, type), found.Error,
                                  "Export Aliases - BT MOD Template", MsgButtons::Ok,
                                  MsgIcon::None);
            continue;
        }
        WriteBtModAliases(model, btIndex, *found.Template, options, out);
    }
}

unsigned CountPresentModules(const RioConfigModel& model) {
    unsigned count = 0;
    for (unsigned btIndex = 0; btIndex < BtCount; ++btIndex) {
        count += IsBtPresent(model, btIndex) ? 1 : 0;
    }
    return count;
}

} // namespace

void WriteAliasLines(RioConfigModel& model, const CExpDlg& options, bool telva2,
                     const std::string& templatesDir, TemplateCache& templates, Prompter& prompter,
                     std::string& out) {
    // Room for the lines of every module at once: the largest project's
    // file is about a megabyte, which would otherwise be copied as it grows.
    out.reserve(out.size() + 64 * 1024 + 1024 * CountPresentModules(model));
    WriteAliasHeader(out);
    WriteRackAliases(model, options, out);
    WriteBtModules(model, options, templatesDir, templates, prompter, out);
    if (options.DiagCounters) {
        ComputeBlocksInUse(model);
        WriteDiagnosticComments(model, options, telva2, out);
    }
}

bool WriteAliasFile(RioConfigModel& model, const CExpDlg& options, bool telva2,
                    const std::string& templatesDir, TemplateCache& templates, Prompter& prompter) {
    // Opened first: a file that cannot be written is reported before any
    // template is loaded.
    AtomicFile file;
    if (std::string error = file.Open(options.FileName); !error.empty()) {
        ShowFileFailure(prompter, "Unable to Open RSLogix5000 Alias File %s\n", options.FileName,
                        error);
        return false;
    }
    std::string text;
    WriteAliasLines(model, options, telva2, templatesDir, templates, prompter, text);
    file.Write(text);
    // A failed write must not pass for an export, nor harm the previous file.
    if (std::string error = file.Commit(); !error.empty()) {
        ShowFileFailure(prompter, "Unable to Write RSLogix5000 Alias File %s\n", options.FileName,
                        error);
        return false;
    }
    return true;
}

bool ExportAliasFile(RioConfigModel& model, AliasExportState& state,
                     const std::string& templatesDir, TemplateCache& templates,
                     const ExpDlgRunner& runDialog, Prompter& prompter) {
    std::string unmapped = CheckAllMapped(model);
    if (!unmapped.empty()) {
        prompter.Ask(unmapped, "Check Scheduled Addresses", MsgButtons::Ok, MsgIcon::Stop);
        return false;
    }
    CExpDlg options = MakeExpDlg(state.ExportFile, state.ModuleDisplayName);
    if (!runDialog(options)) {
        return false;
    }
    RememberExportFile(options, state.ExportFile);
    return WriteAliasFile(model, options, state.Telva2, templatesDir, templates, prompter);
}
