/*
 * Tests the alias export dialog. Each dialog is built from a CExpDlg made by MakeExpDlg, a
 * recording prompter that stands in for message boxes, no parent, and a function that the Browse
 * button calls to choose a file. The tests cover the opening fields, the rule that alias texts
 * must fit ISO 8859-1, Browse, the typing limits of 15, 39 and 120 characters, a remembered path
 * over the limit, and Cancel. The last test runs the dialog inside ExportAliasFile's callback.
 * There the chosen path is kept in the AliasExportState and the file is written only when OK is
 * clicked.
 */
#include "ExpDialog.h"
#include "DialogDriving.h"
#include "TemplateCache.h"
#include "support/ModelInvariants.h"
#include "support/RecordingShell.h"
#include "support/TempFolder.h"

#include <QCheckBox>
#include <memory>

namespace {
// Given as the file chooser wherever Browse must not be clicked. Any call fails the test and
// returns an empty path.
QString NoFileChosen(QWidget*, const QString&) {
    ADD_FAILURE() << "the save-file dialog was opened";
    return QString();
}
} // namespace

// The prefix "RIO_" and the two check box states are not among the arguments; they come from the
// dialog or from MakeExpDlg.
TEST(ExpDialog, OpensWithTheRememberedFileAndTheModulesName) {
    RecordingPrompter prompter;
    ExpDialog dialog(MakeExpDlg("/srv/plant/TelvaAbRioAlias.csv", "Line3"), prompter, nullptr,
                     NoFileChosen);
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), "Export RSLogix5000 Aliases");
    EXPECT_EQ(Control<QLineEdit>(&dialog, "FileName")->text(), "/srv/plant/TelvaAbRioAlias.csv");
    EXPECT_EQ(Control<QLineEdit>(&dialog, "AliasPrefix")->text(), "RIO_");
    EXPECT_EQ(Control<QLineEdit>(&dialog, "BaseTag")->text(), "Line3");
    auto* inputOnly = Control<QCheckBox>(&dialog, "InputOnly");
    auto* diag = Control<QCheckBox>(&dialog, "DiagCounters");
    EXPECT_EQ(inputOnly->text(), "&Input Only");
    EXPECT_FALSE(inputOnly->isChecked());
    EXPECT_EQ(diag->text(), "&Diagnostic Counters");
    EXPECT_TRUE(diag->isChecked());
    EXPECT_EQ(Control<QPushButton>(&dialog, "Browse")->text(), "...");
}

// The base tag and the prefix are project text (ISO 8859-1): the module's
// name shows decoded, and a character ISO 8859-1 lacks is refused.
TEST(ExpDialog, AliasTextsAreLatin1) {
    // The literal is split after the escape because a hex escape takes every hex digit that
    // follows it, and "d" is a hex digit.
    RecordingPrompter prompter;
    ExpDialog dialog(MakeExpDlg("/srv/plant/TelvaAbRioAlias.csv", "S\xfc"
                                                                  "d"),
                     prompter, nullptr, NoFileChosen);
    dialog.show();
    // The module name comes in as Latin-1 bytes and is shown as decoded text, so its one non-ASCII
    // byte appears here as a two-byte UTF-8 sequence.
    EXPECT_EQ(Control<QLineEdit>(&dialog, "BaseTag")->text(), QString::fromUtf8("S\xc3\xbc"
                                                                                "d"));
    // This prefix holds a character outside ISO 8859-1. OK then shows one Exclamation box, which
    // the scripted Ok answers, and the dialog does not close.
    TypeInto(Control<QLineEdit>(&dialog, "AliasPrefix"), QString::fromUtf8("\xe2\x82\xac_"));
    prompter.Script({MsgAnswer::Ok});
    Click(&dialog, "OK");
    EXPECT_EQ(prompter.Boxes,
              (std::vector<RecordedBox>{{"Alias Prefix Invalid: only the characters of ISO 8859-1 "
                                         "(Latin-1) can be stored",
                                         "Corvane", MsgButtons::Ok, MsgIcon::Exclamation}}));
    EXPECT_TRUE(StillOpen(dialog));
    // This character is in ISO 8859-1, so the prefix is accepted and handed back as its single
    // Latin-1 byte. The base tag comes back as the bytes it was given.
    TypeInto(Control<QLineEdit>(&dialog, "AliasPrefix"), QString::fromUtf8("\xc3\xa9_"));
    Click(&dialog, "OK");
    ASSERT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.Values().AliasPrefix, "\xe9_");
    EXPECT_EQ(dialog.Values().BaseTag, "S\xfc"
                                       "d");
}

// The chooser is given the FileName text as it stands and returns a new path, which replaces that
// text.
TEST(ExpDialog, TheBrowseButtonStartsFromTheNameAndTakesTheChosenPath) {
    RecordingPrompter prompter;
    QString startedWith;
    ExpDialog dialog(MakeExpDlg("/a/old.csv", "Line3"), prompter, nullptr,
                     [&](QWidget*, const QString& current) {
                         startedWith = current;
                         return QString("/b/new.csv");
                     });
    dialog.show();
    Click(&dialog, "Browse");
    EXPECT_EQ(startedWith, "/a/old.csv");
    EXPECT_EQ(Control<QLineEdit>(&dialog, "FileName")->text(), "/b/new.csv");
    EXPECT_TRUE(dialog.isVisible()); // choosing a file does not close the dialog

    TypeInto(Control<QLineEdit>(&dialog, "AliasPrefix"), "L3_");
    TypeInto(Control<QLineEdit>(&dialog, "BaseTag"), "Rio1");
    // Each click flips a box from its opening state (Input Only off, Diagnostic Counters on), so
    // both values come back reversed.
    QTest::mouseClick(Control<QCheckBox>(&dialog, "InputOnly"), Qt::LeftButton);
    QTest::mouseClick(Control<QCheckBox>(&dialog, "DiagCounters"), Qt::LeftButton);
    Click(&dialog, "OK");
    ASSERT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.Values().FileName, "/b/new.csv");
    EXPECT_EQ(dialog.Values().AliasPrefix, "L3_");
    EXPECT_EQ(dialog.Values().BaseTag, "Rio1");
    EXPECT_TRUE(dialog.Values().InputOnly);
    EXPECT_FALSE(dialog.Values().DiagCounters);
}

// Key presses past each limit are dropped, so OK accepts the cut text: 15 of 20 for the prefix, 39
// of 45 for the base tag and 120 of 130 for the file name.
TEST(ExpDialog, TypingStopsAtEachLimit) {
    RecordingPrompter prompter;
    ExpDialog dialog(MakeExpDlg("", ""), prompter, nullptr, NoFileChosen);
    dialog.show();
    TypeInto(Control<QLineEdit>(&dialog, "AliasPrefix"), QString(20, 'p'));
    TypeInto(Control<QLineEdit>(&dialog, "BaseTag"), QString(45, 't'));
    TypeInto(Control<QLineEdit>(&dialog, "FileName"), QString(130, 'f'));
    Click(&dialog, "OK");
    ASSERT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.Values().AliasPrefix, std::string(15, 'p'));
    EXPECT_EQ(dialog.Values().BaseTag, std::string(39, 't'));
    EXPECT_EQ(dialog.Values().FileName, std::string(120, 'f'));
}

// The limit stops only typing. A remembered path of 151 characters is shown whole, and OK refuses
// it with an Exclamation box until it is retyped shorter.
TEST(ExpDialog, ALongRememberedPathMakesOkFailUntilShortened) {
    RecordingPrompter prompter;
    std::string longPath = "/" + std::string(130, 'd') + "/TelvaAbRioAlias.csv";
    ExpDialog dialog(MakeExpDlg(longPath, "Line3"), prompter, nullptr, NoFileChosen);
    dialog.show();
    EXPECT_EQ(Control<QLineEdit>(&dialog, "FileName")->text().toStdString(), longPath);
    prompter.Script({MsgAnswer::Ok});
    Click(&dialog, "OK");
    ASSERT_EQ(prompter.Boxes.size(), 1u);
    EXPECT_EQ(prompter.Boxes[0], (RecordedBox{"Please enter no more than 120 characters.",
                                              "Corvane", MsgButtons::Ok, MsgIcon::Exclamation}));
    EXPECT_TRUE(StillOpen(dialog));

    TypeInto(Control<QLineEdit>(&dialog, "FileName"), "/tmp/a.csv");
    Click(&dialog, "OK");
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.Values().FileName, "/tmp/a.csv");
}

// Typing followed by Cancel leaves Values() with the base tag the dialog was opened with.
TEST(ExpDialog, CancelHandsNothingBack) {
    RecordingPrompter prompter;
    ExpDialog dialog(MakeExpDlg("/a.csv", "Line3"), prompter, nullptr, NoFileChosen);
    dialog.show();
    TypeInto(Control<QLineEdit>(&dialog, "BaseTag"), "Other");
    Click(&dialog, "Cancel");
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(dialog.Values().BaseTag, "Line3");
}

// ExportAliasFile hands its CExpDlg to the callback. The callback drives a real dialog, copies
// Values() back, and reports whether OK closed it. In the Cancel round nothing is written and the
// state keeps the old path. In the OK round the target file is written and remembered.
TEST(ExpDialog, TheExportRemembersTheFileChosenInTheDialog) {
    TempFolder folder;
    auto model = MakeEmptyModel();
    TemplateCache templates{TemplateFreshness::EveryLookup};
    RecordingPrompter prompter;
    AliasExportState state{"/nowhere/TelvaAbRioAlias.csv", "Line3", false};
    const std::string target = folder.Path() + "/Line3.csv";

    for (bool ok : {false, true}) {
        bool written = ExportAliasFile(
            *model, state, folder.Path(), templates,
            [&](CExpDlg& values) {
                ExpDialog dialog(values, prompter, nullptr, NoFileChosen);
                dialog.show();
                EXPECT_EQ(Control<QLineEdit>(&dialog, "BaseTag")->text(), "Line3");
                TypeInto(Control<QLineEdit>(&dialog, "FileName"), QString::fromStdString(target));
                QTest::mouseClick(Control<QCheckBox>(&dialog, "DiagCounters"), Qt::LeftButton);
                Click(&dialog, ok ? "OK" : "Cancel");
                values = dialog.Values();
                return dialog.result() == QDialog::Accepted;
            },
            prompter);
        EXPECT_EQ(written, ok);
        EXPECT_EQ(state.ExportFile, ok ? target : "/nowhere/TelvaAbRioAlias.csv");
        EXPECT_EQ(folder.Exists("Line3.csv"), ok);
    }
    // With an empty model, the written file holds only these fixed lines.
    EXPECT_EQ(folder.Read("Line3.csv"),
              "0.1\r\nTYPE,SCOPE,NAME,DESCRIPTION,DATATYPE,SPECIFIER\r\n\r\n");
}
