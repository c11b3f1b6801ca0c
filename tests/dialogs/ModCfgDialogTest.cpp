// The module properties dialog driven through its controls, and what its OK
// and Cancel do to the project.

#include "ModCfgDialog.h"
#include "Addressing.h"
#include "BlockMapping.h"
#include "DialogDriving.h"
#include "ModParmDialog.h"
#include "RackEditing.h"
#include "support/ModelInvariants.h"
#include "support/RecordingShell.h"
#include "support/TempFolder.h"

#include <QButtonGroup>
#include <QRadioButton>
#include <cstring>
#include <memory>

namespace {

// Each test starts from an empty model with rack 2 added and two module templates written to a
// temporary folder. Edit runs EditModuleProperties on a single slot while the test drives the
// dialog. The recording prompter and notifications then show which message boxes appeared and
// which model updates were sent.
struct ModCfgDialogFixture : ::testing::Test {
    TempFolder templates;
    std::unique_ptr<RioConfigModel> model = MakeEmptyModel();
    TemplateCache cache{TemplateFreshness::EveryLookup};
    RecordingPrompter prompter;
    RecordingNotifications notify;
    // Rack 2, group 5, slot 1; the dialog titles it R02_G5_S1.
    const unsigned slot = BtIndex(2, 5, 1);

    void SetUp() override {
        // AI4 fixes lengths 6, 2 and 3, presets three configuration words and describes one Filter
        // parameter. Template positions count from 2, so CfgData[3] lands in configuration word 1
        // and the Filter at Ofs=2 reads word 0, as later tests check.
        templates.Write("AI4.BtModTpl", "BtrLen=6 BtwLen=2 CfgLen=3\r\n"
                                        "CfgData[2]=0x11 CfgData[3]=0x22 CfgData[4]=0x33\r\n"
                                        "ParmDesc=\"Filter\" Col=0 Row=0 BinUns Ofs=2 Shift=0 "
                                        "Mask=0xff MinVal=0 MaxVal=100 ParmEnd\r\n");
        // BT-MODULE gives only lengths, and the dialog leaves its length lists editable.
        templates.Write("BT-MODULE.BtModTpl", "BtrLen=8 BtwLen=8\r\n");
        NullNotifications quiet;
        // Adds rack 2 so the slot under test lies in an existing rack; an empty string means
        // success.
        ASSERT_EQ(AddRack(*model, 2, 0, 3, quiet), "");
    }

    void AddMappedModule(const char* type, std::uint8_t btrLen, std::uint8_t btwLen,
                         std::uint8_t cfgLen) {
        // Writes the record directly as a present Auto module with 40 for both update times.
        // MapAllUnassigned then gives it input and output ranges, so these tests start from a
        // mapped module.
        BtModRec& rec = model->Cfg.BtMod[slot];
        std::strcpy(rec.Type, type);
        rec.BtrLen = btrLen;
        rec.BtwLen = btwLen;
        rec.CfgLen = cfgLen;
        rec.Mode = BtModeAuto;
        rec.BtrTme = 40;
        rec.BtwTme = 40;
        rec.BtFlags = BtFlagPresent;
        NullNotifications quiet;
        ASSERT_EQ(MapAllUnassigned(*model, quiet), "");
    }

    // Runs the command with the dialog driven by drive(); drive returns
    // whether it pressed OK successfully.
    void Edit(const std::function<void(ModCfgDialog&)>& drive) {
        // The runner returns the dialog's values after it closes, together with whether OK
        // accepted them. After Cancel the model and notifications stay untouched, as
        // RefusalsKeepTheDialogOpen checks.
        EditModuleProperties(*model, slot, templates.Path(), cache, prompter, notify,
                             [&](CModCfgDlg& values) {
                                 // The dialog is built over the command's values and the shared
                                 // template cache, with nullptr as its parent.
                                 ModCfgDialog dialog(values, cache, prompter, nullptr);
                                 dialog.show();
                                 drive(dialog);
                                 values = dialog.Values();
                                 return dialog.result() == QDialog::Accepted;
                             });
    }
};

// findText gives -1 for a missing entry; the failure is recorded with the text, and -1 is still
// returned.
int EntryIndex(QComboBox* list, const char* text) {
    int index = list->findText(text);
    EXPECT_GE(index, 0) << text;
    return index;
}

QRadioButton* Radio(QWidget* dialog, const char* name) {
    return Control<QRadioButton>(dialog, name);
}

TEST_F(ModCfgDialogFixture, AnEmptySlotShowsDiscreteWithEveryOtherControlDisabled) {
    Edit([&](ModCfgDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "I/O Module Properties - R02_G5_S1");
        auto* type = Control<QComboBox>(&dialog, "ModuleType");
        // Discrete comes first, followed by one entry per template file in the folder, three in
        // all.
        EXPECT_EQ(type->itemText(0), "Discrete");
        EXPECT_EQ(type->count(), 3);
        EXPECT_EQ(type->currentText(), "Discrete");
        for (const char* name : {"Auto", "SemiAuto", "Manual"}) {
            EXPECT_FALSE(Radio(&dialog, name)->isEnabled()) << name;
        }
        EXPECT_EQ(Radio(&dialog, "SemiAuto")->text(), "Semi-Auto");
        for (const char* name : {"BtrTme", "BtwTme"}) {
            EXPECT_FALSE(Control<QLineEdit>(&dialog, name)->isEnabled()) << name;
        }
        for (const char* name : {"BtrLen", "BtwLen", "CfgLen"}) {
            auto* list = Control<QComboBox>(&dialog, name);
            EXPECT_FALSE(list->isEnabled()) << name;
            // Each length list offers 0 to 64, which is 65 entries, so an entry's index equals its
            // value.
            EXPECT_EQ(list->count(), 65);
            EXPECT_EQ(list->itemText(64), "64");
        }
        auto* configure = Control<QPushButton>(&dialog, "Configure");
        EXPECT_EQ(configure->text(), "&Configure");
        EXPECT_FALSE(configure->isEnabled());
        Click(&dialog, "OK");
    });
    // OK with Discrete on an empty slot still leaves no module there.
    EXPECT_FALSE(IsBtPresent(*model, slot));
    EXPECT_EQ(CheckModelInvariants(*model), "");
}

TEST_F(ModCfgDialogFixture, ChoosingATemplateShowsItsLengthsInAutoMode) {
    Edit([&](ModCfgDialog& dialog) {
        auto* type = Control<QComboBox>(&dialog, "ModuleType");
        ChooseEntry(type, EntryIndex(type, "AI4"));
        // Choosing a template selects Auto, fills the lengths from the template and locks the
        // length lists, while the update times and Configure become usable.
        EXPECT_TRUE(Radio(&dialog, "Auto")->isChecked());
        EXPECT_TRUE(Radio(&dialog, "Manual")->isEnabled());
        EXPECT_EQ(Control<QComboBox>(&dialog, "BtrLen")->currentText(), "6");
        EXPECT_EQ(Control<QComboBox>(&dialog, "BtwLen")->currentText(), "2");
        EXPECT_EQ(Control<QComboBox>(&dialog, "CfgLen")->currentText(), "3");
        EXPECT_FALSE(Control<QComboBox>(&dialog, "BtrLen")->isEnabled());
        EXPECT_FALSE(Control<QComboBox>(&dialog, "CfgLen")->isEnabled());
        EXPECT_TRUE(Control<QLineEdit>(&dialog, "BtrTme")->isEnabled());
        EXPECT_TRUE(Control<QPushButton>(&dialog, "Configure")->isEnabled());
        Click(&dialog, "OK");
    });
    const BtModRec& rec = model->Cfg.BtMod[slot];
    EXPECT_STREQ(rec.Type, "AI4");
    EXPECT_EQ(rec.BtFlags, BtFlagPresent);
    EXPECT_EQ(rec.Mode, BtModeAuto);
    EXPECT_EQ(rec.BtrLen, 6);
    // The template's CfgData[3]=0x22 lands in configuration word 1.
    EXPECT_EQ(model->CfgDataTbl[slot][1], 0x22);
    EXPECT_EQ(model->Cfg.BtMapTbl[slot].InpBlk, NotMapped); // a new module starts unmapped
    EXPECT_EQ(CheckModelInvariants(*model), "");
}

TEST_F(ModCfgDialogFixture, ManualShowsTheWriteWithTheWordsAndNoCfgLength) {
    AddMappedModule("AI4", 6, 2, 3);
    Edit([&](ModCfgDialog& dialog) {
        // Manual folds the configuration words into the write: BtwLen 2 plus CfgLen 3 shows as 5
        // with CfgLen 0, and update times and Configure are disabled.
        QTest::mouseClick(Radio(&dialog, "Manual"), Qt::LeftButton);
        EXPECT_EQ(Control<QComboBox>(&dialog, "BtwLen")->currentText(), "5");
        EXPECT_EQ(Control<QComboBox>(&dialog, "CfgLen")->currentText(), "0");
        EXPECT_TRUE(Control<QComboBox>(&dialog, "BtwLen")->isEnabled());
        EXPECT_FALSE(Control<QLineEdit>(&dialog, "BtrTme")->isEnabled());
        EXPECT_FALSE(Control<QPushButton>(&dialog, "Configure")->isEnabled());

        // Auto restores the template's 2 and 3; Semi-Auto then shows the write as 5 again but
        // keeps CfgLen 3.
        QTest::mouseClick(Radio(&dialog, "Auto"), Qt::LeftButton);
        EXPECT_EQ(Control<QComboBox>(&dialog, "BtwLen")->currentText(), "2");
        EXPECT_EQ(Control<QComboBox>(&dialog, "CfgLen")->currentText(), "3");
        QTest::mouseClick(Radio(&dialog, "SemiAuto"), Qt::LeftButton);
        EXPECT_EQ(Control<QComboBox>(&dialog, "BtwLen")->currentText(), "5");
        EXPECT_EQ(Control<QComboBox>(&dialog, "CfgLen")->currentText(), "3");
        Click(&dialog, "OK");
    });
    EXPECT_EQ(model->Cfg.BtMod[slot].Mode, BtModeSemiAuto);
    EXPECT_EQ(model->Cfg.BtMod[slot].BtwLen, 5);
    // The longer write unmaps only the output, and the input range stays.
    EXPECT_NE(model->Cfg.BtMapTbl[slot].InpBlk, NotMapped);
    EXPECT_EQ(model->Cfg.BtMapTbl[slot].OutBlk, NotMapped);
    EXPECT_EQ(CheckModelInvariants(*model), "");
}

TEST_F(ModCfgDialogFixture, DiscreteForABtModuleRemovesItAndFreesItsRanges) {
    AddMappedModule("AI4", 6, 2, 3);
    Edit([&](ModCfgDialog& dialog) {
        // Entry 0 is Discrete; choosing it for a mapped module disables the mode buttons.
        ChooseEntry(Control<QComboBox>(&dialog, "ModuleType"), 0);
        EXPECT_FALSE(Radio(&dialog, "Auto")->isEnabled());
        Click(&dialog, "OK");
    });
    // OK removes the module and frees both of its ranges.
    EXPECT_FALSE(IsBtPresent(*model, slot));
    EXPECT_EQ(model->Cfg.BtMapTbl[slot].InpBlk, NotMapped);
    EXPECT_EQ(model->Cfg.BtMapTbl[slot].OutBlk, NotMapped);
    EXPECT_EQ(CheckModelInvariants(*model), "");
}

TEST_F(ModCfgDialogFixture, OnlyAnUpdateTimeChangedKeepsBothMappings) {
    AddMappedModule("AI4", 6, 2, 3);
    const MapEntry before = model->Cfg.BtMapTbl[slot];
    Edit([&](ModCfgDialog& dialog) {
        TypeInto(Control<QLineEdit>(&dialog, "BtrTme"), "120");
        Click(&dialog, "OK");
    });
    EXPECT_EQ(model->Cfg.BtMod[slot].BtrTme, 120);
    // Changing only an update time leaves the map entry byte for byte as it was. The notifications
    // are exactly one module label update, the root label and the modified mark, in that order.
    EXPECT_EQ(std::memcmp(&model->Cfg.BtMapTbl[slot], &before, sizeof before), 0);
    EXPECT_EQ(notify.Calls, (std::vector<std::string>{"UpdateModuleLabel(43)", "UpdateRootLabel",
                                                      "MarkModified"}));
}

TEST_F(ModCfgDialogFixture, AnotherBtrLenUnmapsTheInputOnly) {
    AddMappedModule("BT-MODULE", 8, 8, 0);
    const MapEntry before = model->Cfg.BtMapTbl[slot];
    Edit([&](ModCfgDialog& dialog) {
        auto* btrLen = Control<QComboBox>(&dialog, "BtrLen");
        EXPECT_TRUE(btrLen->isEnabled()); // the generic module's lengths are free
        // Entry 12 is the value 12 because the list starts at 0.
        ChooseEntry(btrLen, 12);
        Click(&dialog, "OK");
    });
    EXPECT_EQ(model->Cfg.BtMod[slot].BtrLen, 12);
    // A new read length unmaps the input, while the output block and offset are kept.
    EXPECT_EQ(model->Cfg.BtMapTbl[slot].InpBlk, NotMapped);
    EXPECT_EQ(model->Cfg.BtMapTbl[slot].OutBlk, before.OutBlk);
    EXPECT_EQ(model->Cfg.BtMapTbl[slot].OutOfs, before.OutOfs);
    EXPECT_EQ(CheckModelInvariants(*model), "");
}

TEST_F(ModCfgDialogFixture, RefusalsKeepTheDialogOpen) {
    AddMappedModule("BT-MODULE", 8, 8, 0);
    Edit([&](ModCfgDialog& dialog) {
        // 20000 is over the 16383 limit, so OK raises one exclamation box. The Ok answer is
        // scripted before the click, and the dialog stays open.
        TypeInto(Control<QLineEdit>(&dialog, "BtwTme"), "20000");
        prompter.Script({MsgAnswer::Ok});
        Click(&dialog, "OK");
        ASSERT_EQ(prompter.Boxes.size(), 1u);
        EXPECT_EQ(prompter.Boxes[0],
                  (RecordedBox{"Please enter an integer between 0 and 16383.", "Corvane",
                               MsgButtons::Ok, MsgIcon::Exclamation}));
        EXPECT_TRUE(StillOpen(dialog));

        TypeInto(Control<QLineEdit>(&dialog, "BtwTme"), "200");
        // With the time corrected, both lengths at 0 are refused by a second box with a stop icon.
        ChooseEntry(Control<QComboBox>(&dialog, "BtrLen"), 0);
        ChooseEntry(Control<QComboBox>(&dialog, "BtwLen"), 0);
        prompter.Script({MsgAnswer::Ok});
        Click(&dialog, "OK");
        ASSERT_EQ(prompter.Boxes.size(), 2u);
        EXPECT_EQ(prompter.Boxes[1],
                  (RecordedBox{"BTR Len and BTW Len cannot both be 0",
                               "BT Module Configuration Error", MsgButtons::Ok, MsgIcon::Stop}));
        EXPECT_TRUE(StillOpen(dialog));
        Click(&dialog, "Cancel");
    });
    // Cancel leaves the original 40 and sends no notifications.
    EXPECT_EQ(model->Cfg.BtMod[slot].BtwTme, 40); // Cancel changed nothing
    EXPECT_TRUE(notify.Calls.empty());
}

TEST_F(ModCfgDialogFixture, ConfigureEditsTheWordsThroughTheParameterEditor) {
    AddMappedModule("AI4", 6, 2, 3);
    // Word 0 holds 5, which the Filter field (Shift 0, Mask 0xff) shows as "5".
    model->CfgDataTbl[slot][0] = 0x0005;
    Edit([&](ModCfgDialog& dialog) {
        // Replaces the parameter editor with one that opens ModParmDialog over the template and
        // words and types 99 into Filter. It copies the editor's words back into the array and
        // returns whether the editor accepted.
        dialog.SetEditorRunner([&](const BtModTemplate& t, unsigned btIndex,
                                   std::uint16_t(&words)[CfgWordsPerModule]) {
            CModParmDlg values;
            OpenModParmDlg(values, t, btIndex, words);
            ModParmDialog editor(t, values, prompter, &dialog);
            editor.show();
            auto* filter = Control<QLineEdit>(&editor, "Parm0");
            EXPECT_EQ(filter->text(), "5");
            TypeInto(filter, "99");
            Click(&editor, "OK");
            std::memcpy(words, editor.Values().Words, sizeof words);
            return editor.result() == QDialog::Accepted;
        });
        // Configure runs that editor, and the module dialog's OK then carries word 0 = 99 into the
        // model.
        Click(&dialog, "Configure");
        Click(&dialog, "OK");
    });
    EXPECT_EQ(model->CfgDataTbl[slot][0], 99);
}

} // namespace
