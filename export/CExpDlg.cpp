/*
 * Builds the export dialog's values from the remembered file and the module name, finds the first
 * field that runs past its limit, and copies the chosen file back into the caller's string.
 */
#include "CExpDlg.h"

#include "PlatformNotices.h"

CExpDlg MakeExpDlg(const std::string& exportFile, const std::string& moduleDisplayName) {
    CExpDlg dlg;
    dlg.FileName = exportFile;
    dlg.BaseTag = moduleDisplayName;
    return dlg;
}

namespace {
ExpDlgCheck TooLong(ExpField field, unsigned maxChars) {
    return ExpDlgCheck{field, TooManyCharactersText(maxChars)};
}
} // namespace

// Fields are tried in the dialog's order: file name, alias prefix, base tag. Only the first over
// its limit is reported, so a dialog with a long file name and a long prefix names just the file
// name.
ExpDlgCheck CheckExpDlg(const CExpDlg& dlg) {
    if (CharacterCount(dlg.FileName) > ExpFileNameMaxChars) {
        return TooLong(ExpField::FileName, ExpFileNameMaxChars);
    }
    if (CharacterCount(dlg.AliasPrefix) > ExpAliasPrefixMaxChars) {
        return TooLong(ExpField::AliasPrefix, ExpAliasPrefixMaxChars);
    }
    if (CharacterCount(dlg.BaseTag) > ExpBaseTagMaxChars) {
        return TooLong(ExpField::BaseTag, ExpBaseTagMaxChars);
    }
    return ExpDlgCheck{};
}

void RememberExportFile(const CExpDlg& dlg, std::string& exportFile) {
    exportFile = dlg.FileName;
}
