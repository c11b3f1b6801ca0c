#pragma once
// Values of the scanner properties dialog: the module's name, baud rate,
// second hardware generation and LED debug mode, with the check of its OK and
// how the command takes them over into the project.

#include <cstdint>
#include <string>

class ChangeNotifications;
struct RioConfigModel;

struct CTelvaAbRioCfgDlg {
    std::string Name;
    unsigned Baud = 3; // 0 57k, 1 115k, 2 230k, 3 none chosen
    bool Telva2 = false;
    bool LedDebugMode = false;
};

inline constexpr const char* TelvaAbRioCfgDlgTitle = "TELVA-AB-RIO Module Properties";
inline constexpr unsigned TelvaNameMaxChars = 31;
inline constexpr unsigned NoBaudChosen = 3;

// The baud list's entries: "57k", "115k", "230k".
inline constexpr const char* BaudEntryTexts[] = {"57k", "115k", "230k"};

// The list's selection as a baud code: none (-1) and anything past the list is 3.
unsigned BaudFromSelection(int index);

// "" or "Please enter no more than 31 characters.". The name goes into a
// 32-byte field; it is project text, ISO 8859-1, a byte per character.
std::string CheckTelvaAbRioCfgDlg(const CTelvaAbRioCfgDlg& dlg);

// The dialog as the properties command opens it.
CTelvaAbRioCfgDlg ScannerPropertiesFromModel(const RioConfigModel& model, bool telva2);

// After OK: stores all four values (telva2 is the application's), marks the
// document modified only when one of them differs, and refreshes the root.
void ApplyScannerProperties(RioConfigModel& model, bool& telva2, const CTelvaAbRioCfgDlg& dlg,
                            ChangeNotifications& notify);
