// libFuzzer target for the BT module template reader: any bytes as a
// template file. Besides the sanitizers it checks what a load promises: a
// refused file leaves nothing behind, an accepted one stays within the
// record's capacities and keeps its texts terminated.

#include "TemplateLoader.h"

#include <cstddef>
#include <cstdint>
#include <cstdio> // fmemopen (POSIX)
#include <cstdlib>
#include <cstring>
#include <stdio.h>
#include <string>

namespace {

// Static, hence zeroed before the first load, as the loader requires; reused
// like the program's one template buffer.
BtModTemplate Tpl;

bool Terminated(const char* text, std::size_t width) {
    return std::memchr(text, '\0', width) != nullptr;
}

// Compared with memcmp, not byte by byte: an instrumented loop over the
// aliases would cost more than the parse itself.
const BtModTemplate Zero{};

bool ZeroBytes(const void* data, std::size_t offset, std::size_t size) {
    return std::memcmp(data, reinterpret_cast<const char*>(&Zero) + offset, size) == 0;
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
    Require(tpl.MaxCol <= 2 && tpl.MaxRow <= 63, "grid position out of range");
    Require(Terminated(tpl.Desc, sizeof(tpl.Desc)) && Terminated(tpl.Note, sizeof(tpl.Note)),
            "description or note not terminated");
    unsigned used = tpl.ParmCount < TplMaxParms ? tpl.ParmCount + 1u : TplMaxParms;
    for (unsigned i = 0; i < used; ++i) {
        const BtModParm& p = tpl.Parms[i];
        Require(p.Kind <= ParmKindBcdSgn, "unknown parameter kind");
        Require(p.SelCount <= TplMaxChoices, "choice count past the table");
        Require(p.Ofs < 64 && p.SgnOfs < 64 && p.Shift <= 15 && p.SgnShift <= 15,
                "parameter position out of range");
        Require(Terminated(p.Desc, sizeof(p.Desc)), "parameter text not terminated");
        for (unsigned c = 0; c < p.SelCount; ++c) {
            Require(Terminated(p.Choices[c].Text, sizeof(p.Choices[c].Text)),
                    "choice text not terminated");
        }
    }
    for (unsigned w = 0; w < TplMaxWords; ++w) {
        Require(Terminated(tpl.AliasInp[w].Name, AliasNameChars) &&
                    Terminated(tpl.AliasOut[w].Name, AliasNameChars),
                "alias name not terminated");
    }
}

void CheckRefused(const BtModTemplate& tpl) {
    const std::size_t parms = offsetof(BtModTemplate, Parms);
    const std::size_t counts = offsetof(BtModTemplate, ParmCount);
    Require(ZeroBytes(&tpl, 0, parms), "header kept after a refusal");
    Require(ZeroBytes(&tpl.ParmCount, counts, sizeof(BtModTemplate) - counts),
            "counts, flags or aliases kept after a refusal");
    Require(ZeroBytes(&tpl.Parms[0], parms, sizeof(BtModParm)),
            "first parameter kept after a refusal");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0; // fmemopen wants a buffer; an empty file is a unit test's case
    }
    std::FILE* file = fmemopen(const_cast<std::uint8_t*>(data), size, "rb");
    if (file == nullptr) {
        return 0;
    }
    std::string error = ReadBtModTemplate(file, Tpl);
    std::fclose(file);
    if (error.empty()) {
        CheckAccepted(Tpl);
    } else {
        Require(error.rfind("Error: ", 0) == 0, "message without its line");
        CheckRefused(Tpl);
    }
    return 0;
}
