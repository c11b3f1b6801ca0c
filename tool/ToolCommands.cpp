/*
 * Runs the tool commands: the alias file export, the plant status and the template archive and its
 * check. Run dispatches on the command id. Each command reads the document and application through
 * the shared context, and goes through the context's replaceable file dialogs, message boxes and
 * dialog runner. Paths become local 8-bit strings through QFile::encodeName before the non-Qt code
 * gets them.
 */
#include "ToolCommands.h"

#include "AliasExport.h"
#include "AppContext.h"
#include "AtomicFile.h"
#include "CommandIds.h"
#include "CorvaneDoc.h"
#include "ExpDialog.h"
#include "Folders.h"
#include "PlantFile.h"
#include "PlantStatusDialog.h"
#include "TemplateArchive.h"
#include "TemplatesLocation.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMainWindow>

bool ToolCommands::Run(unsigned commandId) {
    AppContext& app = context_.App;
    switch (commandId) {
    case Cmd::ExportAlias:
        ExportAliases();
        return true;
    case Cmd::PlantStatus:
        ShowPlantStatus();
        return true;
    case Cmd::ArchiveTemplates:
        ArchiveTemplates(context_.Doc.Model(), ProjectPath(), app.TemplatesDir(),
                         app.MessageBoxes());
        return true;
    case Cmd::ArchiveCheck:
        CheckTemplateArchive(context_.Doc.Model(), ProjectPath(), app.TemplatesDir(),
                             app.MessageBoxes());
        return true;
    // Any other id is left to another command group.
    default:
        return false;
    }
}

std::string ToolCommands::ProjectPath() const {
    return QFile::encodeName(context_.Doc.PathName()).toStdString();
}

ExportFolders ToolCommands::ExportPlaces() const {
    const std::string exeDirectory = QFile::encodeName(context_.App.ExeDirectory).toStdString();
    const QString project = context_.Doc.PathName();
    // The project folder stays empty when the document has no path name, rather than being derived
    // from an empty path. The writability test is passed in as a function.
    return ExportFolders{exeDirectory, InstallationPrefix(exeDirectory),
                         project.isEmpty()
                             ? std::string()
                             : QFile::encodeName(QFileInfo(project).absolutePath()).toStdString(),
                         QFile::encodeName(QDir::homePath()).toStdString(), IsWritableFolder};
}

void ToolCommands::ExportAliases() {
    AppContext& app = context_.App;
    // The dialog opens with a file the user may write outside the
    // installation; the setting changes only when OK takes the file.
    AliasExportState state{InitialExportFile(app.Settings.ExportFile.toStdString(), ExportPlaces()),
                           app.Module.ModuleDisplayName, app.Module.Telva2};
    // The "..." button's save dialog goes through the replaceable file dialogs.
    FileDialogs& files = app.Files();
    // Captures files by reference; the chooser is used only while ExportAliasFile runs below,
    // inside this function.
    ExportFileChooser chooser = [&files](QWidget*, const QString& current) {
        return files.SaveFileName(QString(), ExpFileFilter, current, ExpFileDefaultExtension);
    };
    bool accepted = false;
    ExportAliasFile(
        context_.Doc.Model(), state, app.TemplatesDir(), app.Templates(),
        [this, &app, &chooser, &accepted](CExpDlg& values) {
            // Goes through RunDialog so that tests can replace it. Cancel returns false and leaves
            // values as they were.
            ExpDialog dialog(values, app.MessageBoxes(), &context_.Window, chooser);
            if (app.RunDialog(dialog) != QDialog::Accepted) {
                return false;
            }
            // Copies the edited values back to the caller. accepted records OK for the settings
            // update after ExportAliasFile returns.
            values = dialog.Values();
            accepted = true;
            return true;
        },
        app.MessageBoxes());
    if (accepted) {
        app.Settings.ExportFile = QString::fromStdString(state.ExportFile);
    }
}

namespace {

constexpr const char* PlantCaption = "Plant Status";

// Puts a newline between lines and none at the end: one error gives its text alone, and no lines
// give an empty string.
std::string Lines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        text += (text.empty() ? "" : "\n") + line;
    }
    return text;
}

} // namespace

// The run reads the plant's projects into models of its own, its templates
// from the program's cache: the document and the modules stay untouched.
void ToolCommands::ShowPlantStatus() {
    AppContext& app = context_.App;
    const QString path =
        app.Files().OpenFileName("Open Plant File", "Plant Files (*.csv);;All Files (*)");
    // An empty path ends the command before anything is read.
    if (path.isEmpty()) {
        return;
    }
    Plant plant;
    const std::vector<std::string> errors =
        ReadPlantFile(QFile::encodeName(path).toStdString(), plant);
    // Any read error stops here, with all errors in one warning, so no dialog opens for a partly
    // read plant.
    if (!errors.empty()) {
        app.MessageBoxes().Ask(Lines(errors), PlantCaption, MsgButtons::Ok, MsgIcon::Warning);
        return;
    }
    PlantStatusSettings settings;
    settings.TemplatesDir = app.TemplatesDir();
    settings.Templates = &app.Templates();
    PlantStatusDialog dialog(
        std::move(plant), settings,
        [this](QWidget*, const std::string& html) { SavePlantReport(html); }, &context_.Window);
    // Start is called before the modal run, and the chosen project is read only after the dialog
    // has closed.
    dialog.Start();
    app.RunDialog(dialog);
    if (!dialog.ChosenProject().empty()) {
        // As File > Open: the save question first.
        context_.Doc.OpenFile(QFile::decodeName(dialog.ChosenProject().c_str()), false);
    }
}

// Called from the dialog's report callback. An empty path writes nothing. Otherwise the HTML goes
// through WriteFileAtomically, whose non-empty return is the error text shown.
void ToolCommands::SavePlantReport(const std::string& html) {
    AppContext& app = context_.App;
    const QString path = app.Files().SaveFileName(
        "Save Report", "HTML Files (*.html *.htm);;All Files (*)", "Plant-Status.html", "html");
    if (path.isEmpty()) {
        return;
    }
    const std::string error = WriteFileAtomically(QFile::encodeName(path).toStdString(), html);
    if (!error.empty()) {
        app.MessageBoxes().Ask(error, "Save Report", MsgButtons::Ok, MsgIcon::Stop);
    }
}
