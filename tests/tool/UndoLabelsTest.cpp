// The names of undo steps and the Edit menu's texts built from them.

#include "UndoLabels.h"
#include "CommandIds.h"

#include <gtest/gtest.h>

namespace {

TEST(UndoLabels, StepsAreNamedAfterTheirCommands) {
    const struct {
        unsigned Id;
        const char* Label;
    } cases[] = {
        {Cmd::DeleteRack, "Delete Rack"},
        {Cmd::AddPartialRack, "Add Partial Rack"},
        {Cmd::RemapAll, "Re-Map All"},
        {Cmd::ScannerProps, "TELVA-AB-RIO Properties"},
        {Cmd::UploadConfig, "Upload Configuration"},
        // A check that names an unnamed project is what these commands change.
        {Cmd::DownloadConfig, "Module Name"},
        {Cmd::MonitorBtModule, "Module Name"},
        // Commands without a name of their own: the menu text, plain.
        {Cmd::ExportAlias, "Export Alias File"},
        {Cmd::ArchiveCheck, "Archive Template Check"},
        {Cmd::ReadRevInfo, "Edit"},
        {12345, "Edit"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(UndoStepLabel(c.Id), c.Label) << c.Id;
    }
}

TEST(UndoLabels, MenuTextsAndToolTips) {
    const struct {
        const char* Label;
        const char* Undo;
        const char* Redo;
        const char* UndoTip;
        const char* RedoTip;
    } cases[] = {
        {"Delete Rack", "&Undo \"Delete Rack\"", "&Redo \"Delete Rack\"", "Undo \"Delete Rack\"",
         "Redo \"Delete Rack\""},
        {"", "&Undo", "&Redo", "Undo", "Redo"},
        // An ampersand in a name is shown, not taken for a mnemonic.
        {"A & B", "&Undo \"A && B\"", "&Redo \"A && B\"", "Undo \"A & B\"", "Redo \"A & B\""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(UndoMenuText(c.Label), c.Undo);
        EXPECT_EQ(RedoMenuText(c.Label), c.Redo);
        EXPECT_EQ(UndoToolTip(c.Label), c.UndoTip);
        EXPECT_EQ(RedoToolTip(c.Label), c.RedoTip);
    }
}

} // namespace
