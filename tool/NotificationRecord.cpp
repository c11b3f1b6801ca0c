/*
 * Tells a real ChangeNotifications target every notification kept, in order. Each recorded kind
 * goes back to the method that made it, and only the kinds that took an index get one.
 */
#include "NotificationRecord.h"

void NotificationRecord::Replay(ChangeNotifications& notify) const {
    // Index is 0 for kinds kept without one and is not passed on for them. Replay leaves calls_ as
    // it is, so a second Replay tells everything again.
    for (const Call& call : calls_) {
        switch (call.What) {
        case Kind::MarkModified:
            notify.MarkModified();
            break;
        case Kind::RefreshTitle:
            notify.RefreshTitle();
            break;
        case Kind::RebuildTree:
            notify.RebuildTree();
            break;
        case Kind::RefreshTreeLabels:
            notify.RefreshTreeLabels();
            break;
        case Kind::InsertPartialRackItem:
            notify.InsertPartialRackItem(call.Index);
            break;
        case Kind::UpdateRootLabel:
            notify.UpdateRootLabel();
            break;
        case Kind::UpdateRackLabel:
            notify.UpdateRackLabel(call.Index);
            break;
        case Kind::UpdatePartialRackLabel:
            notify.UpdatePartialRackLabel(call.Index);
            break;
        case Kind::UpdateModuleLabel:
            notify.UpdateModuleLabel(call.Index);
            break;
        case Kind::DeleteRackItem:
            notify.DeleteRackItem(call.Index);
            break;
        case Kind::DeletePartialRackItem:
            notify.DeletePartialRackItem(call.Index);
            break;
        case Kind::DeleteModuleItem:
            notify.DeleteModuleItem(call.Index);
            break;
        }
    }
}
