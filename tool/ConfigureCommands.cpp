/*
 * Carries out the Configure menu and the tree's popup commands by id, and returns false for any
 * other id. Upload, download and auto-configure pass through the module operation runner with a
 * caption and what the project takes from the module. Each editing command first checks the kind
 * of the selected tree item, then opens a dialog filled from the model. Only accepted values are
 * applied to the model, through the document's change notifications. A cancelled dialog leaves the
 * project unchanged.
 */
#include "ConfigureCommands.h"

#include "AddRackDialog.h"
#include "AppContext.h"
#include "CAddRackDlg.h"
#include "CModParmDlg.h"
#include "CTelvaAbRioCfgDlg.h"
#include "CommandIds.h"
#include "CorvaneDoc.h"
#include "ItemIds.h"
#include "ModCfgDialog.h"
#include "ModParmDialog.h"
#include "ModuleOperationRunner.h"
#include "RackEditing.h"
#include "SelectedItem.h"
#include "TelvaAbRioCfgDialog.h"

#include <QMainWindow>
#include <cstring>

bool ConfigureCommands::Run(unsigned commandId) {
    switch (commandId) {
    case Cmd::AutoConfigure:
        AutoConfigure();
        return true;
    case Cmd::UploadConfig:
        RunOnModule("Upload Configuration", ProjectTakes::ModuleConfiguration,
                    &UploadConfiguration);
        return true;
    case Cmd::DownloadConfig:
        RunOnModule("Download Configuration", ProjectTakes::ModuleName, &DownloadConfiguration);
        return true;
    case Cmd::ReadRevInfo:
        return true;
    case Cmd::ScannerProps:
        EditScannerProperties();
        return true;
    case Cmd::AddRack:
        AddRackFromRoot();
        return true;
    case Cmd::AddPartialRack:
        AddPartialRack();
        return true;
    case Cmd::ResizePartialRack:
        ResizePartialRack();
        return true;
    case Cmd::DeleteRack:
        DeleteRack();
        return true;
    case Cmd::DeletePartialRack:
        DeletePartialRack();
        return true;
    case Cmd::ModuleProps:
        EditModuleProperties();
        return true;
    case Cmd::DeleteBtModule:
        DeleteBtModule();
        return true;
    default:
        return false;
    }
}

// Wraps a plain operation in the callable the runner expects, and that callable always reports
// true.
void ConfigureCommands::RunOnModule(const char* caption, ProjectTakes takes,
                                    void (*operation)(ModuleOperationContext&)) {
    operations_.Run(caption, takes, [operation](ModuleOperationContext& context) {
        operation(context);
        return true;
    });
}

// The save question comes first, on the window; the scan then fills a new
// project of its own, which replaces the document when it is done.
void ConfigureCommands::AutoConfigure() {
    // Cancelling the save question ends the command before any scan. A project that is unmodified,
    // or is saved or discarded at the question, goes on.
    if (!context_.Doc.SaveModified()) {
        return;
    }
    // The leading :: calls the free AutoConfigure function rather than this member of the same
    // name.
    RunOnModule("AutoConfigure", ProjectTakes::NewDocument, &::AutoConfigure);
}

void ConfigureCommands::EditScannerProperties() {
    RioConfigModel& model = context_.Doc.Model();
    // A reference to the module's TELVA2 flag, so applying the dialog writes the chosen value back
    // there. EditCommands::RunAsStep reads that value when it ends the ScannerProps step.
    bool& telva2 = context_.App.Module.Telva2;
    TelvaAbRioCfgDialog dialog(ScannerPropertiesFromModel(model, telva2),
                               context_.App.MessageBoxes(), &context_.Window);
    if (context_.App.RunDialog(dialog) != QDialog::Accepted) {
        return;
    }
    ApplyScannerProperties(model, telva2, dialog.Values(), context_.Doc.Notify());
}

void ConfigureCommands::AddRackFromRoot() {
    AddRackDialog dialog(AddRackDlgForRoot(), context_.App.MessageBoxes(), &context_.Window);
    if (context_.App.RunDialog(dialog) != QDialog::Accepted) {
        return;
    }
    ApplyAddRackDlg(context_.Doc.Model(), dialog.Values(), context_.App.MessageBoxes(),
                    context_.Doc.Notify());
}

void ConfigureCommands::AddPartialRack() {
    RioConfigModel& model = context_.Doc.Model();
    // Without a selected rack there is nothing to extend, and the command ends silently.
    if (!IsRackSelected(model, context_.SelectedItemId)) {
        return;
    }
    AddRackDialog dialog(AddRackDlgForRack(model, ItemRack(context_.SelectedItemId)),
                         context_.App.MessageBoxes(), &context_.Window);
    if (context_.App.RunDialog(dialog) != QDialog::Accepted) {
        return;
    }
    ApplyAddRackDlg(model, dialog.Values(), context_.App.MessageBoxes(), context_.Doc.Notify());
}

void ConfigureCommands::ResizePartialRack() {
    RioConfigModel& model = context_.Doc.Model();
    if (!IsPartialRackSelected(model, context_.SelectedItemId)) {
        return;
    }
    // The segment index is read once, so the dialog is filled from the same partial rack that the
    // resize is applied to.
    const unsigned segIndex = ItemSegIndex(context_.SelectedItemId);
    AddRackDialog dialog(ResizeRackDlgFor(model, segIndex), context_.App.MessageBoxes(),
                         &context_.Window);
    if (context_.App.RunDialog(dialog) != QDialog::Accepted) {
        return;
    }
    ApplyResizeRackDlg(model, segIndex, dialog.Values(), context_.App.MessageBoxes(),
                       context_.Doc.Notify());
}

void ConfigureCommands::DeleteRack() {
    RioConfigModel& model = context_.Doc.Model();
    // Any other selection does nothing and shows no message.
    if (IsRackSelected(model, context_.SelectedItemId)) {
        ::DeleteRack(model, ItemRack(context_.SelectedItemId), context_.App.MessageBoxes(),
                     context_.Doc.Notify());
    }
}

void ConfigureCommands::DeletePartialRack() {
    RioConfigModel& model = context_.Doc.Model();
    if (IsPartialRackSelected(model, context_.SelectedItemId)) {
        DeletePartialRackCommand(model, ItemSegIndex(context_.SelectedItemId),
                                 context_.App.MessageBoxes(), context_.Doc.Notify());
    }
}

void ConfigureCommands::EditModuleProperties() {
    RioConfigModel& model = context_.Doc.Model();
    // Module properties apply only to a selected slot. The BT index comes from the selected item.
    if (!IsSlotSelected(model, context_.SelectedItemId)) {
        return;
    }
    AppContext& app = context_.App;
    ::EditModuleProperties(model, ItemBtIndex(context_.SelectedItemId), app.TemplatesDir(),
                           app.Templates(), app.MessageBoxes(), context_.Doc.Notify(),
                           [this, &app](CModCfgDlg& values) {
                               // The core calls this to run the module dialog on its values. On
                               // cancel it returns false and leaves the values untouched. On
                               // accept it replaces them with the dialog's values.
                               ModCfgDialog dialog(values, app.Templates(), app.MessageBoxes(),
                                                   nullptr, &context_.Window);
                               // The parameter editor gets this dialog as its parent, so it opens
                               // over the module dialog.
                               dialog.SetEditorRunner(ParmEditorFor(&dialog));
                               if (app.RunDialog(dialog) != QDialog::Accepted) {
                                   return false;
                               }
                               values = dialog.Values();
                               return true;
                           });
}

ParmEditorRunner ConfigureCommands::ParmEditorFor(QWidget* parent) {
    // The returned editor captures this and the parent, so it must not run after either is gone.
    return [this, parent](const BtModTemplate& tpl, unsigned btIndex,
                          std::uint16_t(&words)[CfgWordsPerModule]) {
        CModParmDlg values;
        // The parameter dialog's values are filled from the template, the BT index and the
        // module's current words.
        OpenModParmDlg(values, tpl, btIndex, words);
        ModParmDialog editor(tpl, values, context_.App.MessageBoxes(), parent);
        if (context_.App.RunDialog(editor) != QDialog::Accepted) {
            return false;
        }
        // The words are written back only on accept. Because words is a reference to an array,
        // sizeof gives the whole array, for example CfgWordsPerModule × 2 bytes.
        std::memcpy(words, editor.Values().Words, sizeof words);
        return true;
    };
}

void ConfigureCommands::DeleteBtModule() {
    RioConfigModel& model = context_.Doc.Model();
    if (IsSlotSelected(model, context_.SelectedItemId)) {
        ::DeleteBtModule(model, ItemBtIndex(context_.SelectedItemId), context_.App.MessageBoxes(),
                         context_.Doc.Notify());
    }
}
