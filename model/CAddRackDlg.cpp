/*
 * Turns racks and module groups into the dialog's combo texts and presets the dialog for its three
 * commands. Accepted answers are passed to AddRack or ResizePartialRack.
 */
#include "CAddRackDlg.h"

#include "Addressing.h"
#include "ChangeNotifications.h"
#include "Prompter.h"
#include "RackEditing.h"

#include <cstdio>

// Two octal digits, so rack 62 gives "76".
std::string RackEntryText(unsigned rack) {
    char text[8];
    std::snprintf(text, sizeof text, "%02o", rack);
    return text;
}

// A module group shows as its I/O groups: group 3 starts at "6" and ends at "7".
std::string StartGrpEntryText(unsigned modGrp) {
    return std::to_string(modGrp * 2);
}

std::string EndGrpEntryText(unsigned modGrp) {
    return std::to_string(modGrp * 2 + 1);
}

std::string CheckAddRackDlg(const CAddRackDlg& dlg) {
    if (dlg.FirstModGrp > dlg.LastModGrp) {
        return "Start group must be less than end group";
    }
    return "";
}

CAddRackDlg AddRackDlgForRoot() {
    return CAddRackDlg{0, 0, 0, true};
}

// Both ends start at the rack's first free module group.
CAddRackDlg AddRackDlgForRack(const RioConfigModel& model, unsigned rack) {
    unsigned modGrp = FirstFreeModGrp(model, rack);
    return CAddRackDlg{rack, modGrp, modGrp, false};
}

// The end group comes from the segment's byte through EndModGrpMask, and the rack and start group
// come from the segment index.
CAddRackDlg ResizeRackDlgFor(const RioConfigModel& model, unsigned segIndex) {
    unsigned last = model.Cfg.RackTbl[segIndex] & EndModGrpMask;
    return CAddRackDlg{SegRack(segIndex), SegModGrp(segIndex), last, false};
}

void ApplyAddRackDlg(RioConfigModel& model, const CAddRackDlg& dlg, Prompter& prompter,
                     ChangeNotifications& notify) {
    std::string error = AddRack(model, dlg.Rack, dlg.FirstModGrp, dlg.LastModGrp, notify);
    if (!error.empty()) {
        prompter.Ask(error, AddRackErrorCaption, MsgButtons::Ok, MsgIcon::Stop);
        return;
    }
    // The new partial rack's tree item is added only when AddRack accepted, keyed by the segment
    // of its first module group.
    notify.InsertPartialRackItem(SegIndex(dlg.Rack, dlg.FirstModGrp));
}

void ApplyResizeRackDlg(RioConfigModel& model, unsigned segIndex, const CAddRackDlg& dlg,
                        Prompter& prompter, ChangeNotifications& notify) {
    ResizePartialRack(model, segIndex, dlg.FirstModGrp, dlg.LastModGrp, prompter, notify);
}
