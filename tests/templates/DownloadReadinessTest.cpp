// The readiness check before a download: every unmapped direction of every
// rack and BT module, and every template that does not load, in order.

#include "DownloadReadiness.h"

#include "Addressing.h"
#include "ChangeNotifications.h"
#include "RackEditing.h"
#include "support/ModelInvariants.h"
#include "support/TempFolder.h"

#include <cstring>
#include <gtest/gtest.h>

namespace {

// Marks a slot present and sets its map directly, with no template loaded and no range checked.
void PutModule(RioConfigModel& model, unsigned btIndex, const char* type, MapEntry map) {
    BtModRec& rec = model.Cfg.BtMod[btIndex];
    std::strcpy(rec.Type, type);
    rec.BtFlags = BtFlagPresent;
    model.Cfg.BtMapTbl[btIndex] = map;
}

// Both directions have a block, so a module with this map adds only template problems.
constexpr MapEntry Mapped{0, 20, 0, 20};

TEST(DownloadReadiness, NamesEveryProblemInRackAndSlotOrder) {
    TempFolder folder;
    folder.Write("Good.BtModTpl", "BtrLen=4\r\n");
    folder.Write("Broken.BtModTpl", "BtrLen=99\r\n");
    auto model = MakeEmptyModel();
    NullNotifications notify;
    // Rack numbers are octal literals: 012 is rack 10, which the messages show as "12".
    ASSERT_EQ(AddRack(*model, 01, 0, 1, notify), "");
    ASSERT_EQ(AddRack(*model, 02, 2, 3, notify), "");
    ASSERT_EQ(AddRack(*model, 012, 0, 3, notify), "");
    // Rack 01 loses only its output. Rack 02 keeps the map AddRack left it, and is reported for
    // both directions.
    model->Cfg.RackMapTbl[01] = {0, 0, NotMapped, 0};
    model->Cfg.RackMapTbl[012] = {0, 10, 0, 10};
    PutModule(*model, BtIndex(01, 2, 0), "Good", Mapped);
    // One module can be reported twice: once for its unmapped input and once for its missing
    // template.
    PutModule(*model, BtIndex(02, 5, 1), "Nope", {NotMapped, 0, 0, 30});
    PutModule(*model, BtIndex(012, 7, 1), "Broken", Mapped);

    TemplateCache templates{TemplateFreshness::EveryLookup};
    // Every template problem ends by naming the folder that was searched.
    const std::string in = " (templates folder '" + folder.Path() + "')";
    EXPECT_EQ(FindDownloadProblems(*model, folder.Path(), templates),
              (std::vector<std::string>{
                  "Rack 01 Output Not Mapped",
                  "Rack 02 Input Not Mapped",
                  "Rack 02 Output Not Mapped",
                  "BT Module 02 5 1 Input Not Mapped",
                  "BT Module 02 5 1: Unable to Open BtModule Template File Nope.BtModTpl" + in,
                  "BT Module 12 7 1: Error: BtrLen Invalid '99' (0-64) - Line 1" + in,
              }));
}

TEST(DownloadReadiness, AMappedProjectWithItsTemplatesIsReady) {
    TempFolder folder;
    folder.Write("Good.BtModTpl", "BtrLen=4\r\n");
    auto model = MakeEmptyModel();
    TemplateCache templates{TemplateFreshness::EveryLookup};
    // An empty model has nothing to report.
    EXPECT_TRUE(FindDownloadProblems(*model, folder.Path(), templates).empty());
    NullNotifications notify;
    ASSERT_EQ(AddRack(*model, 076, 0, 0, notify), "");
    // Rack 076 gets a block for each direction, so together with a loadable template nothing is
    // left to report.
    model->Cfg.RackMapTbl[076] = {14, 0, 14, 0};
    PutModule(*model, BtIndex(076, 0, 0), "Good", Mapped);
    EXPECT_TRUE(FindDownloadProblems(*model, folder.Path(), templates).empty());
}

} // namespace
