#include "ToolCommands.h"

#include "AliasExport.h"
#include "AppContext.h"
#include "CommandIds.h"
#include "CorvaneDoc.h"
#include "ExpDialog.h"
#include "TemplateArchive.h"

#include <QFile>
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

void ToolCommands::ExportAliases() {
    AppContext& app = context_.App;
    AliasExportState state{app.Settings.ExportFile.toStdString(), app.Module.ModuleDisplayName,
                           app.Module.Telva2};
    // The "..." button's save dialog goes through the replaceable file dialogs.
    FileDialogs& files = app.Files();
    ExportFileChooser chooser = [&files](QWidget*, const QString& current) {
        return files.SaveFileName(QString(), ExpFileFilter, current, ExpFileDefaultExtension);
    };
    ExportAliasFile(
        context_.Doc.Model(), state, app.TemplatesDir(), app.TemplateBuffer(),
        [this, &app, &chooser](CExpDlg& values) {
            ExpDialog dialog(values, app.MessageBoxes(), &context_.Window, chooser);
            if (app.RunDialog(dialog) != QDialog::Accepted) {
                return false;
            }
            values = dialog.Values();
            return true;
        },
        app.MessageBoxes());
    app.Settings.ExportFile = QString::fromStdString(state.ExportFile);
}
