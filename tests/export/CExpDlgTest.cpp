/*
 * Checks the export dialog's data. MakeExpDlg fills it from the remembered file and the module's
 * name, and sets a fixed prefix and option defaults. CheckExpDlg tests the three text lengths in
 * dialog order and reports the first field over its limit with its message. RememberExportFile
 * copies the chosen file back into the caller's string.
 */
#include "CExpDlg.h"

#include <gtest/gtest.h>

TEST(CExpDlg, OpensWithTheRememberedFileAndTheModulesName) {
    CExpDlg dlg = MakeExpDlg("/srv/plant/TelvaAbRioAlias.csv", "Line3");
    EXPECT_EQ(dlg.FileName, "/srv/plant/TelvaAbRioAlias.csv");
    EXPECT_EQ(dlg.AliasPrefix, "RIO_");
    EXPECT_EQ(dlg.BaseTag, "Line3");
    EXPECT_FALSE(dlg.InputOnly);
    EXPECT_TRUE(dlg.DiagCounters);
}

TEST(CExpDlg, EachFieldHasItsLimitCheckedInDialogOrder) {
    struct Case {
        unsigned file, prefix, tag;
        ExpField field;
        const char* message;
    } cases[] = {
        {120, 15, 39, ExpField::None, ""},
        {121, 15, 39, ExpField::FileName, "Please enter no more than 120 characters."},
        {0, 16, 39, ExpField::AliasPrefix, "Please enter no more than 15 characters."},
        {0, 0, 40, ExpField::BaseTag, "Please enter no more than 39 characters."},
        {121, 16, 40, ExpField::FileName, "Please enter no more than 120 characters."},
    };
    // In the last case all three fields are over their limits, yet only FileName is reported, so
    // checking stops at the first failure.
    for (const Case& c : cases) {
        CExpDlg dlg;
        dlg.FileName = std::string(c.file, 'f');
        dlg.AliasPrefix = std::string(c.prefix, 'p');
        dlg.BaseTag = std::string(c.tag, 't');
        ExpDlgCheck check = CheckExpDlg(dlg);
        EXPECT_EQ(check.Field, c.field) << c.file << " " << c.prefix << " " << c.tag;
        EXPECT_EQ(check.Message, c.message);
    }
}

// Each appended pair of bytes forms one two-byte character. The name is 240 bytes but 120
// characters, so it passes only if the limit counts characters.
TEST(CExpDlg, LimitsCountCharactersNotBytes) {
    CExpDlg dlg;
    dlg.FileName.clear();
    for (int i = 0; i < 120; ++i) {
        dlg.FileName += "\xC3\xBC"; // a path of 120 two-byte characters fits
    }
    EXPECT_EQ(CheckExpDlg(dlg).Field, ExpField::None);
}

TEST(CExpDlg, OkRemembersTheFile) {
    std::string exportFile = "/old.csv";
    CExpDlg dlg = MakeExpDlg(exportFile, "NoName");
    dlg.FileName = "/new.csv";
    RememberExportFile(dlg, exportFile);
    EXPECT_EQ(exportFile, "/new.csv");
}
