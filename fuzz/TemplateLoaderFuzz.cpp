// libFuzzer target for the BT module template reader: any bytes as a
// template file. Besides the sanitizers it checks what a load promises: a
// refused file leaves nothing behind, an accepted one stays within the
// record's capacities and keeps its texts terminated.

#include "TemplateLoader.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace {

// Reused like a pass reuses its template: a load must leave nothing of the
// one before.
BtModTemplate Tpl;

bool Terminated(const char* text, std::size_t width) {
    return std::memchr(text, '\0', width) != nullptr;
}

void Require(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "template fuzz: %s\n", what);
        std::abort();
    }
}

void CheckAccepted(const BtModTemplate& tpl) {
    Require(tpl.BtrLen <= 64 && tpl.BtwLen <= 64 && tpl.CfgLen <= 64, "length above 64");
    Require(tpl.BtwLen + tpl.CfgLen <= 64, "BtwLen + CfgLen above 64");
    Require(tpl.ParmCount <= TplMaxParms, "parameter count past the table");
    Require(tpl.Parms.size() == tpl.ParmCount || tpl.Parms.size() == tpl.ParmCount + 1u,
            "parameter table not the counted ones and the one being filled");
    Require(tpl.MaxCol <= 2 && tpl.MaxRow <= 63, "grid position out of range");
    Require(Terminated(tpl.Desc, sizeof(tpl.Desc)) && Terminated(tpl.Note, sizeof(tpl.Note)),
            "description or note not terminated");
    for (const BtModParm& p : tpl.Parms) {
        Require(p.Kind <= ParmKindBcdSgn, "unknown parameter kind");
        Require(p.SelCount <= TplMaxChoices && p.SelCount == p.Choices.size(),
                "choice count past the table or not the choices held");
        Require(p.Ofs < 64 && p.SgnOfs < 64 && p.Shift <= 15 && p.SgnShift <= 15,
                "parameter position out of range");
        Require(Terminated(p.Desc, sizeof(p.Desc)), "parameter text not terminated");
        for (const ParmSelect& choice : p.Choices) {
            Require(Terminated(choice.Text, sizeof(choice.Text)), "choice text not terminated");
        }
    }
    for (unsigned w = 0; w < TplMaxWords; ++w) {
        Require(Terminated(tpl.AliasInp[w].Name, AliasNameChars) &&
                    Terminated(tpl.AliasOut[w].Name, AliasNameChars),
                "alias name not terminated");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view contents(reinterpret_cast<const char*>(data), size);
    std::string error = ReadBtModTemplate(contents, Tpl);
    if (error.empty()) {
        CheckAccepted(Tpl);
    } else {
        Require(error.rfind("Error: ", 0) == 0, "message without its line");
        Require(Tpl == BtModTemplate{}, "something kept after a refusal");
    }
    return 0;
}
