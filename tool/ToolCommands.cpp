#include "ToolCommands.h"

#include "AliasExport.h"
#include "AppContext.h"
#include "CommandIds.h"
#include "CorvaneDoc.h"
#include "ExpDialog.h"
#include "Folders.h"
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
    case Cmd::ArchiveTemplates:
        ArchiveTemplates(context_.Doc.Model(), ProjectPath(), app.TemplatesDir(),
                         app.MessageBoxes());
        return true;
    case Cmd::ArchiveCheck:
        CheckTemplateArchive(context_.Doc.Model(), ProjectPath(), app.TemplatesDir(),
                             app.MessageBoxes());
        return true;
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
    ExportFileChooser chooser = [&files](QWidget*, const QString& current) {
        return files.SaveFileName(QString(), ExpFileFilter, current, ExpFileDefaultExtension);
    };
    bool accepted = false;
    ExportAliasFile(
        context_.Doc.Model(), state, app.TemplatesDir(), app.Templates(),
        [this, &app, &chooser, &accepted](CExpDlg& values) {
            ExpDialog dialog(values, app.MessageBoxes(), &context_.Window, chooser);
            if (app.RunDialog(dialog) != QDialog::Accepted) {
                return false;
            }
            values = dialog.Values();
            accepted = true;
            return true;
        },
        app.MessageBoxes());
    if (accepted) {
        app.Settings.ExportFile = QString::fromStdString(state.ExportFile);
    }
}
