// The check every save makes first: fields the writer would write and the
// reader refuse or read back otherwise are named, with their range.

#include "ProjectSaveCheck.h"

#include "Addressing.h"
#include "ChangeNotifications.h"
#include "ProjectFileReader.h"
#include "ProjectFileTestSupport.h"
#include "ProjectFileWriter.h"
#include "RackEditing.h"
#include "support/ModelInvariants.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sstream>

namespace {

// Rack 012 (octal, shown as "12" in the refusal texts), module group 3, slot 1.
constexpr unsigned Slot = BtIndex(012, 3, 1);

// Each case changes a freshly built one-module project and gives the exact refusal text it
// expects.
struct Case {
    const char* what;
    void (*change)(RioConfigModel&);
    const char* refusal; // "" when the file holds the project
};

void SetName(RioConfigModel& m, const char* name) {
    // Zeroing the whole field first leaves no bytes of the earlier name behind the new one.
    std::memset(m.Cfg.TelvaName, 0, NameChars);
    std::strcpy(m.Cfg.TelvaName, name);
}

void SetType(RioConfigModel& m, const char* type) {
    // Zeroing matters here because the read-back check compares the whole module record with
    // memcmp.
    std::memset(m.Cfg.BtMod[Slot].Type, 0, TypeChars);
    std::strcpy(m.Cfg.BtMod[Slot].Type, type);
}

// The cases bracket the time limit (16383 passes, 16384 fails) and cover a quote or a line break
// in the name and in a present module's type.
const Case Cases[] = {
    {"as built", [](RioConfigModel&) {}, ""},
    {"name with blanks, commas and a semicolon",
     [](RioConfigModel& m) { SetName(m, " Line 4, west; \t"); }, ""},
    {"name with a double quote", [](RioConfigModel& m) { SetName(m, "Line \"4\""); },
     "TelvaName 'Line \"4\"' Invalid (no '\"' or line break): change it in the TELVA-AB-RIO "
     "Module Properties before saving"},
    {"name with a line feed", [](RioConfigModel& m) { SetName(m, "Line\n4"); },
     "TelvaName 'Line\n4' Invalid (no '\"' or line break): change it in the TELVA-AB-RIO Module "
     "Properties before saving"},
    {"type with a double quote", [](RioConfigModel& m) { SetType(m, "Q\"1"); },
     "BT Module 12 3 1 Type 'Q\"1' Invalid (no '\"' or line break): choose its type in the Module "
     "Properties before saving"},
    {"type with a line feed", [](RioConfigModel& m) { SetType(m, "TC\n8"); },
     "BT Module 12 3 1 Type 'TC\n8' Invalid (no '\"' or line break): choose its type in the "
     "Module Properties before saving"},
    {"type with a quote in an empty slot",
     [](RioConfigModel& m) {
         SetType(m, "Q\"1");
         // Clearing the flags removes the present flag, so the bad type is neither checked nor
         // compared.
         m.Cfg.BtMod[Slot].BtFlags = 0;
     },
     ""},
    {"update times at their limit",
     [](RioConfigModel& m) {
         m.Cfg.BtMod[Slot].BtrTme = 16383;
         m.Cfg.BtMod[Slot].BtwTme = 16383;
     },
     ""},
    {"BTR update time above its limit", [](RioConfigModel& m) { m.Cfg.BtMod[Slot].BtrTme = 16384; },
     "BT Module 12 3 1 BTR Update Time '16384' Invalid (0-16383): correct it in the Module "
     "Properties before saving"},
    {"BTW update time as a module may hold it",
     [](RioConfigModel& m) { m.Cfg.BtMod[Slot].BtwTme = 65535; },
     "BT Module 12 3 1 BTW Update Time '65535' Invalid (0-16383): correct it in the Module "
     "Properties before saving"},
};

std::unique_ptr<RioConfigModel> ProjectWithOneModule() {
    auto m = MakeEmptyModel();
    NullNotifications quiet;
    // Groups 0 to 3 are added so that Slot's group 3 exists.
    EXPECT_EQ(AddRack(*m, 012, 0, 3, quiet), "");
    // TC8 in Auto mode with BtrLen 10, BtwLen 0 and no configuration words.
    DefineBt(*m, Slot, "TC8", BtModeAuto, 10, 0);
    m->Cfg.BtMod[Slot].BtrTme = 100;
    return m;
}

} // namespace

TEST(ProjectSaveCheck, RefusesExactlyWhatTheFileCannotGiveBack) {
    for (const Case& c : Cases) {
        auto m = ProjectWithOneModule();
        c.change(*m);
        const std::string refusal = ProjectSaveRefusal(*m);
        EXPECT_EQ(refusal, c.refusal) << c.what;

        // What is not refused reads back as it was written; what is refused would not.
        std::ostringstream out;
        WriteProjectFile(*m, out);
        auto read = MakeEmptyModel();
        std::istringstream in(out.str());
        ProjectReadError error;
        // The record is compared only for a present module; for an absent one the length is 0 and
        // memcmp reports equal.
        const bool same = ParseProjectStream(*read, in, error) &&
                          std::strcmp(read->Cfg.TelvaName, m->Cfg.TelvaName) == 0 &&
                          std::memcmp(&read->Cfg.BtMod[Slot], &m->Cfg.BtMod[Slot],
                                      IsBtPresent(*m, Slot) ? sizeof(BtModRec) : 0) == 0;
        // A project reads back unchanged exactly when the save check gives no refusal.
        EXPECT_EQ(same, refusal.empty()) << c.what;
    }
}
