#pragma once
// Values of the alias export dialog: the file to write, the alias prefix, the
// controller's module tag and the two options, with their initial values and
// the length limits its OK checks.

#include <string>

struct CExpDlg {
    std::string FileName;
    std::string AliasPrefix = "RIO_";
    std::string BaseTag;
    bool InputOnly = false;
    bool DiagCounters = true;
};

inline constexpr const char* ExpDlgTitle = "Export RSLogix5000 Aliases";
inline constexpr unsigned ExpFileNameMaxChars = 120;
inline constexpr unsigned ExpAliasPrefixMaxChars = 15;
inline constexpr unsigned ExpBaseTagMaxChars = 39;

// The save-file dialog behind "...".
inline constexpr const char* ExpFileFilter = "RSLogix5000 Alias File (*.csv)";
inline constexpr const char* ExpFileDefaultExtension = "csv";

// The dialog as every export opens it: the remembered "ExportFile", "RIO_",
// the module's display name, input and output, diagnostic counters on.
CExpDlg MakeExpDlg(const std::string& exportFile, const std::string& moduleDisplayName);

// Which field breaks its limit first, in the order the dialog shows them.
enum class ExpField { None, FileName, AliasPrefix, BaseTag };
struct ExpDlgCheck {
    ExpField Field = ExpField::None;
    std::string Message; // "" or "Please enter no more than %1 characters."
};
ExpDlgCheck CheckExpDlg(const CExpDlg& dlg);

// After OK the chosen file becomes the remembered "ExportFile".
void RememberExportFile(const CExpDlg& dlg, std::string& exportFile);
