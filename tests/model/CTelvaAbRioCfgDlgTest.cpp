/*
 * Tests the scanner properties dialog. It covers mapping the baud selection to a code, the
 * byte-length limit on the name, loading the dialog from the model and the separate Telva2 flag,
 * and applying it back. Applying always refreshes the root label and marks the project modified
 * only when a value really changed.
 */
#include "CTelvaAbRioCfgDlg.h"
#include "support/ModelInvariants.h"
#include "support/RecordingShell.h"

#include <cstring>
#include <gtest/gtest.h>

TEST(CTelvaAbRioCfgDlg, BaudIsTheSelectionOrThreeForNone) {
    struct Case {
        int selection;
        unsigned baud;
    } cases[] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {-1, 3}, {4, 3}, {200, 3}};
    for (const Case& c : cases) {
        EXPECT_EQ(BaudFromSelection(c.selection), c.baud) << c.selection;
    }
}

TEST(CTelvaAbRioCfgDlg, NameOfMoreThan31CharactersIsRefused) {
    CTelvaAbRioCfgDlg dlg;
    dlg.Name = std::string(31, 'N');
    EXPECT_EQ(CheckTelvaAbRioCfgDlg(dlg), "");
    dlg.Name = std::string(32, 'N');
    EXPECT_EQ(CheckTelvaAbRioCfgDlg(dlg), "Please enter no more than 31 characters.");
    // 16 two-byte characters do not fit the 32-byte field with its terminator.
    dlg.Name.clear();
    // The limit counts bytes: 16 × 2 = 32 bytes, one too many for the 32-byte field with its
    // terminator.
    for (int i = 0; i < 16; ++i) {
        dlg.Name += "\xC3\xA9";
    }
    EXPECT_EQ(CheckTelvaAbRioCfgDlg(dlg), "Please enter no more than 31 characters.");
}

TEST(CTelvaAbRioCfgDlg, OpensWithTheProjectsValues) {
    auto model = MakeEmptyModel();
    std::strcpy(model->Cfg.TelvaName, "Line3");
    model->Cfg.BaudCode = 2;
    model->Cfg.CfgFlags = 0x11;
    CTelvaAbRioCfgDlg dlg = ScannerPropertiesFromModel(*model, true);
    EXPECT_EQ(dlg.Name, "Line3");
    EXPECT_EQ(dlg.Baud, 2u);
    EXPECT_TRUE(dlg.Telva2);
    EXPECT_TRUE(dlg.LedDebugMode);

    std::memset(model->Cfg.TelvaName, 'X', sizeof model->Cfg.TelvaName); // no terminator
    // With no terminator, the name is read as the field's full 32 bytes.
    EXPECT_EQ(ScannerPropertiesFromModel(*model, false).Name, std::string(32, 'X'));
}

TEST(CTelvaAbRioCfgDlg, OkMarksModifiedOnlyForARealChange) {
    struct Case {
        const char* what;
        void (*change)(CTelvaAbRioCfgDlg&);
        bool modified;
    } cases[] = {
        {"nothing", [](CTelvaAbRioCfgDlg&) {}, false},
        {"name", [](CTelvaAbRioCfgDlg& d) { d.Name = "line3"; }, true},
        {"baud", [](CTelvaAbRioCfgDlg& d) { d.Baud = 0; }, true},
        {"telva2", [](CTelvaAbRioCfgDlg& d) { d.Telva2 = false; }, true},
        {"led", [](CTelvaAbRioCfgDlg& d) { d.LedDebugMode = false; }, true},
    };
    for (const Case& c : cases) {
        auto model = MakeEmptyModel();
        std::strcpy(model->Cfg.TelvaName, "Line3");
        model->Cfg.BaudCode = 1;
        model->Cfg.CfgFlags = 0x81;
        bool telva2 = true;
        CTelvaAbRioCfgDlg dlg = ScannerPropertiesFromModel(*model, telva2);
        c.change(dlg);
        RecordingNotifications notify;
        ApplyScannerProperties(*model, telva2, dlg, notify);

        std::vector<std::string> expected{"UpdateRootLabel"};
        if (c.modified) {
            expected.insert(expected.begin(), "MarkModified");
        }
        EXPECT_EQ(notify.Calls, expected) << c.what;
        EXPECT_EQ(std::string(model->Cfg.TelvaName), dlg.Name) << c.what;
        EXPECT_EQ(model->Cfg.BaudCode, dlg.Baud) << c.what;
        EXPECT_EQ(telva2, dlg.Telva2) << c.what;
        // The LED option sets or clears only the low bit of the flags and keeps the other bits.
        EXPECT_EQ(model->Cfg.CfgFlags, dlg.LedDebugMode ? 0x81u : 0x80u) << c.what;
    }
}

TEST(CTelvaAbRioCfgDlg, NameIsStoredWithItsTerminator) {
    auto model = MakeEmptyModel();
    std::memset(model->Cfg.TelvaName, 'X', sizeof model->Cfg.TelvaName);
    bool telva2 = false;
    CTelvaAbRioCfgDlg dlg;
    dlg.Baud = 0;
    dlg.Name = std::string(31, 'A');
    NullNotifications quiet;
    ApplyScannerProperties(*model, telva2, dlg, quiet);
    // 31 characters fill the field exactly, with room for the terminator.
    EXPECT_EQ(std::string(model->Cfg.TelvaName), std::string(31, 'A'));

    dlg.Name = "ab";
    ApplyScannerProperties(*model, telva2, dlg, quiet);
    // A shorter name also zeroes the following bytes, so none of the earlier 'A's remain.
    EXPECT_EQ(std::memcmp(model->Cfg.TelvaName, "ab\0\0", 4), 0);
}
