/*
 * Carries the scanner properties between the project's configuration record and the dialog.
 * ScannerPropertiesFromModel fills the dialog, CheckTelvaAbRioCfgDlg guards its OK, and
 * ApplyScannerProperties writes the values back after comparing them with a fresh read of the
 * model.
 */
#include "CTelvaAbRioCfgDlg.h"

#include "ChangeNotifications.h"
#include "PlatformNotices.h"
#include "RioConfigModel.h"

#include <cstring>

// Selections 0 to 3 pass through as codes, so 3 also means no choice; -1 or 4 gives 3 as well.
unsigned BaudFromSelection(int index) {
    if (index < 0 || index > 3) {
        return NoBaudChosen;
    }
    return static_cast<unsigned>(index);
}

std::string CheckTelvaAbRioCfgDlg(const CTelvaAbRioCfgDlg& dlg) {
    if (dlg.Name.size() > TelvaNameMaxChars) {
        return TooManyCharactersText(TelvaNameMaxChars);
    }
    return "";
}

CTelvaAbRioCfgDlg ScannerPropertiesFromModel(const RioConfigModel& model, bool telva2) {
    CTelvaAbRioCfgDlg dlg;
    // strnlen bounds the read, so a name field with no NUL yields at most NameChars characters.
    dlg.Name.assign(model.Cfg.TelvaName, strnlen(model.Cfg.TelvaName, NameChars));
    dlg.Baud = model.Cfg.BaudCode;
    dlg.Telva2 = telva2;
    dlg.LedDebugMode = (model.Cfg.CfgFlags & CfgFlagLedDebugMode) != 0;
    return dlg;
}

void ApplyScannerProperties(RioConfigModel& model, bool& telva2, const CTelvaAbRioCfgDlg& dlg,
                            ChangeNotifications& notify) {
    // Reading the old values through the same function makes the comparison cover exactly the four
    // values the dialog shows.
    CTelvaAbRioCfgDlg old = ScannerPropertiesFromModel(model, telva2);
    if (dlg.Baud != old.Baud || dlg.Name != old.Name || dlg.Telva2 != old.Telva2 ||
        dlg.LedDebugMode != old.LedDebugMode) {
        notify.MarkModified();
    }
    model.Cfg.BaudCode = static_cast<std::uint8_t>(dlg.Baud);
    // The field keeps its terminating NUL even if a caller skipped the check.
    std::memset(model.Cfg.TelvaName, 0, NameChars);
    // A name of NameChars characters or more keeps only its first NameChars - 1.
    std::memcpy(model.Cfg.TelvaName, dlg.Name.data(),
                dlg.Name.size() < NameChars ? dlg.Name.size() : NameChars - 1);
    telva2 = dlg.Telva2;
    if (dlg.LedDebugMode) {
        model.Cfg.CfgFlags |= CfgFlagLedDebugMode;
    } else {
        model.Cfg.CfgFlags &= ~CfgFlagLedDebugMode;
    }
    notify.UpdateRootLabel();
}
