#include "CommunicationCommands.h"

#include "AppContext.h"
#include "AtomicFile.h"
#include "BackupDialog.h"
#include "CTelvaIP.h"
#include "CommandIds.h"
#include "CorvaneDoc.h"
#include "ItemIds.h"
#include "ModuleComparison.h"
#include "ModuleOperationRunner.h"
#include "MonitorLaunch.h"
#include "TelvaIpDialog.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMainWindow>
#include <memory>

// A question asked of the module, and how its answer is summed up: the
// module's address stands between the parts of each summary.
struct ModuleQuestion {
    const char* Title;
    const char* Side; // what the other side of the differences is called
    bool (*Ask)(ModuleOperationContext&, RioConfigModel&, ModelDifferences&);
    const char* Same;         // "The module at " ADDRESS Same
    const char* DifferBefore; // "N differences" DifferBefore ADDRESS DifferAfter
    const char* DifferAfter;
};

namespace {
const ModuleQuestion CompareQuestion{"Compare with Module",
                                     "Module",
                                     &::CompareWithModule,
                                     " holds the project's configuration.",
                                     " between the project and the configuration in the module at ",
                                     ":"};
const ModuleQuestion ScanQuestion{"Scan and Compare",
                                  "Heard",
                                  &::ScanAndCompare,
                                  " hears the project's racks.",
                                  " between the project's racks and the network the module at ",
                                  " hears:"};

std::string Differences(std::size_t count) {
    return std::to_string(count) + (count == 1 ? " difference" : " differences");
}
} // namespace

bool CommunicationCommands::Run(unsigned commandId) {
    switch (commandId) {
    case Cmd::SelectTelvaIp:
        SelectModuleAddress();
        return true;
    case Cmd::CompareWithModule:
        AskModule(CompareQuestion);
        return true;
    case Cmd::ScanAndCompare:
        AskModule(ScanQuestion);
        return true;
    case Cmd::VerifyAfterDownload:
        ToggleVerifyAfterDownload();
        return true;
    case Cmd::BackupBeforeOverwrite:
        SwitchBackup();
        return true;
    case Cmd::MonitorInputs:
    case Cmd::MonitorOutputs:
    case Cmd::MonitorDiag:
    case Cmd::MonitorBtModule:
        LaunchMonitor(commandId);
        return true;
    default:
        return false;
    }
}

void CommunicationCommands::SelectModuleAddress() {
    ModuleAppState& module = context_.App.Module;
    TelvaIpDialog dialog(CTelvaIP{module.TelvaIp}, context_.App.MessageBoxes(), &context_.Window);
    if (context_.App.RunDialog(dialog) != QDialog::Accepted) {
        return;
    }
    module.TelvaIp = dialog.Values().Address;
    // The check shows its own failure; either way the connection closes.
    operations_.Run(IdentityCheckCaption, ProjectTakes::ModuleName,
                    [](ModuleOperationContext& context) {
                        IpCheck(context);
                        context.Connection.Disconnect();
                        return true;
                    });
}

void CommunicationCommands::AskModule(const ModuleQuestion& question) {
    // The module's side is a project of its own, the size of the project.
    auto answer = std::make_unique<RioConfigModel>();
    DifferencesView view{question.Title, "", {}, ModuleWords, question.Side};
    std::string note; // a project without a name counts as named as the module's
    // The worker fills the answer, the list and the note; they are read once it has ended.
    const bool asked =
        operations_.Run(question.Title, ProjectTakes::Nothing,
                        [&question, &answer, &view, &note](ModuleOperationContext& context) {
                            const bool answered = question.Ask(context, *answer, view.List);
                            note = answered ? UnnamedProjectNote(context.Model, *answer) : "";
                            return answered;
                        });
    if (!asked) {
        return;
    }
    const std::string address = DottedAddress(context_.App.Module.TelvaIp);
    view.Summary = view.List.empty() ? "The module at " + address + question.Same
                                     : Differences(view.List.size()) + question.DifferBefore +
                                           address + question.DifferAfter;
    if (!note.empty()) {
        view.Summary += "\n" + note;
    }
    ShowDifferences(view);
}

void CommunicationCommands::ShowDifferences(const DifferencesView& view) {
    DifferencesDialog dialog(
        view, [this, &view](QWidget*) { SaveDifferencesReport(view); }, &context_.Window);
    context_.App.RunDialog(dialog);
}

// A report named .json holds the list as JSON; any other the summary and the lines.
void CommunicationCommands::SaveDifferencesReport(const DifferencesView& view) {
    const QString path = context_.App.Files().SaveFileName(
        "Save Report", "Text Files (*.txt);;JSON Files (*.json);;All Files (*)", "Differences.txt",
        "txt");
    if (path.isEmpty()) {
        return;
    }
    const std::string bytes = path.endsWith(".json", Qt::CaseInsensitive)
                                  ? DifferencesJson(view.List, view.Words)
                                  : view.Summary + "\n" + DifferencesText(view.List, view.Words);
    const std::string error = WriteFileAtomically(QFile::encodeName(path).toStdString(), bytes);
    if (!error.empty()) {
        context_.App.MessageBoxes().Ask(error, "Save Report", MsgButtons::Ok, MsgIcon::Stop);
    }
}

void CommunicationCommands::ToggleVerifyAfterDownload() {
    AppSettings& settings = context_.App.Settings;
    settings.VerifyAfterDownload = !settings.VerifyAfterDownload;
    ShowSafeguardSettings();
}

// The ticked item switches the backup off at once and keeps the folder for
// next time; only switching it on asks for the folder, which must exist.
void CommunicationCommands::SwitchBackup() {
    AppSettings& settings = context_.App.Settings;
    if (settings.BackupBeforeOverwrite) {
        settings.BackupBeforeOverwrite = false;
        ShowSafeguardSettings();
        return;
    }
    CBackupDlg values{true, settings.BackupFolder.toStdString()};
    FileDialogs& files = context_.App.Files();
    BackupDialog dialog(
        values, context_.App.MessageBoxes(),
        [&files](QWidget*, const QString& current) {
            return files.ExistingFolder(BackupDlgTitle, current);
        },
        &context_.Window);
    if (context_.App.RunDialog(dialog) == QDialog::Accepted) {
        settings.BackupBeforeOverwrite = dialog.Values().Enabled;
        settings.BackupFolder = QString::fromStdString(dialog.Values().Folder);
    }
    ShowSafeguardSettings();
}

void CommunicationCommands::ShowSafeguardSettings() {
    const AppSettings& settings = context_.App.Settings;
    if (QAction* verify = context_.Action(Cmd::VerifyAfterDownload)) {
        verify->setChecked(settings.VerifyAfterDownload);
    }
    if (QAction* backup = context_.Action(Cmd::BackupBeforeOverwrite)) {
        backup->setChecked(settings.BackupBeforeOverwrite);
    }
}

void CommunicationCommands::LaunchMonitor(unsigned commandId) {
    if (commandId == Cmd::MonitorBtModule && ItemKind(context_.SelectedItemId) != ItemKindModule) {
        return;
    }
    if (!operations_.CheckModule()) {
        return;
    }
    AppContext& app = context_.App;
    const MonitorCommandLine commandLine =
        MonitorCommand(commandId, app.Module.TelvaIp, context_.SelectedItemId);
    // The monitors are looked up in the program's folder first, and they
    // start there; the folder stays the current one afterwards.
    QDir::setCurrent(app.ExeDirectory);
    const std::string failure = app.Programs().Start(commandLine);
    if (!failure.empty()) {
        app.MessageBoxes().Ask(failure, MonitorStartCaption, MsgButtons::Ok, MsgIcon::Stop);
    }
}
