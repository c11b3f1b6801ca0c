#pragma once
// A small mapped project for the address lookup and the I/O report: rack 12
// (octal) over I/O groups 0-3 and 6-7, three BT modules (one whose template
// is missing and whose output is not mapped), free words between the items,
// and its templates in a folder of the test's own.

#include "Addressing.h"
#include "BlockMapping.h"
#include "RackEditing.h"
#include "TemplateCache.h"
#include "support/ModelInvariants.h"
#include "support/RecordingShell.h"
#include "support/TempFolder.h"

#include <cstring>
#include <gtest/gtest.h>
#include <memory>

class IoMapProject : public testing::Test {
  protected:
    // Input block 0:  0-9 rack 12, 10-11 free, 12-17 R12_G2_S0 (TestAI), 18-20
    //                 R12_G6_S1 (TestAO), 21-24 R12_G7_S0 (Missing), 25-249 free.
    // Output block 1: 0-9 rack 12, 10-13 R12_G6_S1, 14-247 free;
    // output block 2: 20-23 R12_G2_S0.
    void SetUp() override {
        Folder.Write("TestAI.BtModTpl", "BtrLen=4 BtwLen=2\r\n"
                                        "AliasInp[0]=\"Ch1\",\"Channel 1\"\r\n"
                                        "AliasInp[3]=\"Ch4\",\"Channel 4\"\r\n"
                                        "AliasInp[5]=\"Beyond\",\"Past the read length\"\r\n"
                                        "AliasOut[1]=\"Ctl\",\"Control word\"\r\n");
        Folder.Write("TestAO.BtModTpl", "BtrLen=1 BtwLen=2\r\n"
                                        "AliasInp[0]=\"Diag\",\"Diagnostics, open wire\"\r\n"
                                        "AliasOut[0]=\"Ch1\",\"=SUM(A1) volts, max\"\r\n");
        NullNotifications notify;
        ASSERT_EQ(AddRack(*Model, 012, 0, 1, notify), "");
        ASSERT_EQ(AddRack(*Model, 012, 3, 3, notify), "");
        Model->Cfg.RackMapTbl[012] = {0, 0, 1, 0};
        MarkRange(*Model, Dir::Input, RackWords, 0, 0);
        MarkRange(*Model, Dir::Output, RackWords, 1, 0);
        PutBtModule(BtIndex(012, 2, 0), "TestAI", BtModeManual, 4, 2, {0, 12, 2, 20});
        PutBtModule(BtIndex(012, 6, 1), "TestAO", BtModeAuto, 1, 2, {0, 18, 1, 10});
        PutBtModule(BtIndex(012, 7, 0), "Missing", BtModeSemiAuto, 2, 2,
                    {0, 21, NotMapped, NotMapped});
        std::strcpy(Model->Cfg.TelvaName, "Line <4> & \"Co\"");
        ASSERT_EQ(CheckModelInvariants(*Model), "");
    }

    void PutBtModule(unsigned btIndex, const char* type, std::uint8_t mode, std::uint8_t btrLen,
                     std::uint8_t btwLen, MapEntry map) {
        BtModRec& rec = Model->Cfg.BtMod[btIndex];
        std::strcpy(rec.Type, type);
        rec.Mode = mode;
        rec.BtrLen = btrLen;
        rec.BtwLen = btwLen;
        rec.BtFlags = BtFlagPresent;
        Model->Cfg.BtMapTbl[btIndex] = map;
        MarkRange(*Model, Dir::Input, btrLen + 2u, map.InpBlk, map.InpOfs);
        if (map.OutBlk != NotMapped) {
            MarkRange(*Model, Dir::Output, btwLen + 2u, map.OutBlk, map.OutOfs);
        }
    }

    TempFolder Folder;
    std::unique_ptr<RioConfigModel> Model = MakeEmptyModel();
    TemplateCache Templates{TemplateFreshness::EveryLookup};
    RecordingPrompter Prompter;
};
