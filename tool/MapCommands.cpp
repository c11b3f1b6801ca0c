/*
 * MapCommands::Run sends each mapping command to the free function that runs it, passing the
 * document's model, its change notifications and, where the function may ask the user, the
 * application's message boxes. The commands on one rack or BT module act only when the selected
 * tree item is of the right kind, and otherwise do nothing. Manual mapping gets its values from
 * the map dialog through MapRunner.
 */
#include "MapCommands.h"

#include "AppContext.h"
#include "CommandIds.h"
#include "CorvaneDoc.h"
#include "ItemIds.h"
#include "MapDialog.h"
#include "SelectedItem.h"

#include <QMainWindow>

// Returns true for each of the seven mapping ids, whether or not anything changed; false tells the
// caller the command belongs to another group.
bool MapCommands::Run(unsigned commandId) {
    RioConfigModel& model = context_.Doc.Model();
    Prompter& boxes = context_.App.MessageBoxes();
    switch (commandId) {
    case Cmd::AutoMap:
        AutoMapCommand(model, boxes, context_.Doc.Notify());
        return true;
    case Cmd::RemapAll:
        RemapAll(model, boxes, context_.Doc.Notify());
        return true;
    case Cmd::ClearAllMappings:
        ClearAllMappingsCommand(model, boxes, context_.Doc.Notify());
        return true;
    case Cmd::MapRackManually:
        MapRackManually();
        return true;
    case Cmd::ClearRackMap:
        ClearRackMap();
        return true;
    case Cmd::MapBtManually:
        MapBtModManually();
        return true;
    case Cmd::ClearBtMap:
        ClearBtModMap();
        return true;
    default:
        return false;
    }
}

// The runner changes values only when the dialog is accepted; on any other result it returns false
// and values stay as they came. It captures this, so it must not outlive the group.
MapDialogRunner MapCommands::MapRunner() {
    return [this](CMapDlg& values) {
        MapDialog dialog(context_.Doc.Model(), values, &context_.Window);
        if (context_.App.RunDialog(dialog) != QDialog::Accepted) {
            return false;
        }
        values = dialog.Values();
        return true;
    };
}

void MapCommands::MapRackManually() {
    RioConfigModel& model = context_.Doc.Model();
    if (IsRackSelected(model, context_.SelectedItemId)) {
        ::MapRackManually(model, ItemRack(context_.SelectedItemId), MapRunner(),
                          context_.Doc.Notify());
    }
}

void MapCommands::ClearRackMap() {
    RioConfigModel& model = context_.Doc.Model();
    if (IsRackSelected(model, context_.SelectedItemId)) {
        ::ClearRackMap(model, ItemRack(context_.SelectedItemId), context_.App.MessageBoxes(),
                       context_.Doc.Notify());
    }
}

void MapCommands::MapBtModManually() {
    RioConfigModel& model = context_.Doc.Model();
    const unsigned btIndex = ItemBtIndex(context_.SelectedItemId);
    // Mapping by hand needs a selected slot and a BT module present at its index, while clearing
    // below needs only the slot.
    if (IsSlotSelected(model, context_.SelectedItemId) && IsBtPresent(model, btIndex)) {
        ::MapBtModManually(model, btIndex, MapRunner(), context_.Doc.Notify());
    }
}

void MapCommands::ClearBtModMap() {
    RioConfigModel& model = context_.Doc.Model();
    if (IsSlotSelected(model, context_.SelectedItemId)) {
        ::ClearBtModMap(model, ItemBtIndex(context_.SelectedItemId), context_.App.MessageBoxes(),
                        context_.Doc.Notify());
    }
}
