#pragma once
// Values of the add/resize rack dialog: the rack and the module groups that a
// partial rack spans, and whether the user may choose the rack. The presets
// of its three callers and what their OK does to the model live here too.

#include <string>

class ChangeNotifications;
class Prompter;
struct RioConfigModel;

struct CAddRackDlg {
    unsigned Rack = 0;        // 0..62, shown in octal
    unsigned FirstModGrp = 0; // 0..3, shown as its first I/O group 0, 2, 4, 6
    unsigned LastModGrp = 0;  // 0..3, shown as its last I/O group 1, 3, 5, 7
    bool RackSelectable = true;
};

inline constexpr const char* AddRackDlgTitle = "Add/Resize Rack";
inline constexpr const char* AddRackCheckCaption = "Add Rack";
inline constexpr const char* AddRackErrorCaption = "Add Rack Error";

// The combo texts: "00".."76", "0" "2" "4" "6", "1" "3" "5" "7".
std::string RackEntryText(unsigned rack);
std::string StartGrpEntryText(unsigned modGrp);
std::string EndGrpEntryText(unsigned modGrp);

// "" or "Start group must be less than end group"; equal groups are a
// partial rack of one module group and are fine.
std::string CheckAddRackDlg(const CAddRackDlg& dlg);

// The dialog as each command opens it.
CAddRackDlg AddRackDlgForRoot();
CAddRackDlg AddRackDlgForRack(const RioConfigModel& model, unsigned rack);
CAddRackDlg ResizeRackDlgFor(const RioConfigModel& model, unsigned segIndex);

// After OK: AddRack, its refusal shown as "Add Rack Error", otherwise the new
// partial rack's tree item.
void ApplyAddRackDlg(RioConfigModel& model, const CAddRackDlg& dlg, Prompter& prompter,
                     ChangeNotifications& notify);
// After OK on a resize: ResizePartialRack with the chosen groups.
void ApplyResizeRackDlg(RioConfigModel& model, unsigned segIndex, const CAddRackDlg& dlg,
                        Prompter& prompter, ChangeNotifications& notify);
