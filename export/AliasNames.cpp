/*
 * Names the words of a project's ranges and gives their controller addresses. Text is appended
 * into strings, and the returning forms only allocate and then call the Append forms.
 * RackWordAlias and BtWordAlias return an empty name for a word the alias file does not name.
 * BtDataAlias alone decides whether a BT data word has a name, and both BtWordAlias and the file
 * writer's data-word loop go through it, so the two cannot disagree.
 */
#include "AliasNames.h"

#include "Addressing.h"
#include "BtModTemplate.h"
#include "FormatText.h"

#include <algorithm>
#include <string_view>

// The alias file and the report name every word of a large project, tens of
// thousands of names: these are put together by hand rather than through a
// format, which costs several times as much.
void AppendControllerAddress(std::string& text, const std::string& baseTag, Dir dir, unsigned block,
                             unsigned word) {
    text += baseTag;
    text += ':';
    AppendDecimal(text, block);
    // For example, tag "T", output, block 0 and word 7 give "T:0:O.Data[7]".
    text += dir == Dir::Input ? ":I.Data[" : ":O.Data[";
    AppendDecimal(text, word);
    text += ']';
}

std::string ControllerAddress(const std::string& baseTag, Dir dir, unsigned block, unsigned word) {
    std::string address;
    // The literal's size includes its terminator and so covers the longest tail of a block and
    // word.
    address.reserve(baseTag.size() + sizeof ":14:I.Data[65535]");
    AppendControllerAddress(address, baseTag, dir, block, word);
    return address;
}

// "%sr%02og%us%u" with the prefix, rack (octal), I/O group and slot.
void AppendBtAliasStem(std::string& text, const std::string& prefix, unsigned btIndex) {
    // Each part becomes one character, so the stem keeps its fixed shape for racks 0..63 and a
    // group and slot of 0..9. For example, prefix "P", rack 10, group 3 and slot 1 give
    // "Pr12g3s1".
    const unsigned rack = BtRack(btIndex);
    const char rest[] = {'r',
                         static_cast<char>('0' + rack / 8),
                         static_cast<char>('0' + rack % 8),
                         'g',
                         static_cast<char>('0' + BtIoGroup(btIndex)),
                         's',
                         static_cast<char>('0' + BtSlot(btIndex))};
    text += prefix;
    text.append(rest, sizeof rest);
}

std::string BtAliasStem(const std::string& prefix, unsigned btIndex) {
    std::string stem;
    AppendBtAliasStem(stem, prefix, btIndex);
    return stem;
}

std::string RackAliasPrefixes(const std::string& prefix, unsigned rack, Dir dir) {
    // For example, prefix "P", rack 9 and output give "PR11_, PO11".
    return FormatText("%sR%02o_, %s%s%02o", prefix.c_str(), rack, prefix.c_str(),
                      dir == Dir::Input ? "I" : "O", rack);
}

// The rack's aliases are made by hand, not through a format: an export of
// a whole plant names ten words of every rack.
WordAlias RackWordAlias(const RioConfigModel& model, unsigned rack, Dir dir, unsigned word,
                        const std::string& prefix) {
    const bool input = dir == Dir::Input;
    WordAlias alias;
    // For example, rack 9 input gives the name prefix + "R11_STS" and the description "Rack-11
    // Status".
    if (word == 0) {
        alias.Name.append(prefix.c_str()).append("R");
        AppendOctal(alias.Name, rack, 2);
        alias.Name.append(input ? "_STS" : "_CTL");
        alias.Desc = "Rack-";
        AppendOctal(alias.Desc, rack, 2);
        alias.Desc.append(input ? " Status" : " Control");
        return alias;
    }
    // Word 1 makes the unsigned group wrap, which the word < 2 test catches. Word 10 gives group
    // 8, past 7. A group must also be set in RackGrpMask; otherwise the alias is empty.
    const unsigned group = word - 2;
    if (word < 2 || group > 7 || ((model.RackGrpMask[rack] >> group) & 1) == 0) {
        return alias;
    }
    alias.Name.append(prefix.c_str()).append(input ? "I" : "O");
    // The rack's octal digits are followed by the group digit. For example, rack 2 group 5 is 21,
    // which is octal 025, giving "I025".
    AppendOctal(alias.Name, rack * 8 + group, 3);
    alias.Desc = "Rack-";
    AppendOctal(alias.Desc, rack, 2);
    alias.Desc.append(" Grp-");
    AppendDecimal(alias.Desc, group);
    alias.Desc.append(input ? " Discrete Input" : " Discrete Output");
    return alias;
}

BtWordName BtStatusControlName(Dir dir, unsigned word) {
    static const BtWordName names[2][2] = {
        {{"_BTR_STS", "0-7:BtrCtr, 8-10:BtrErrCde, 11:BTR.ER, 12:BTR.DN"},
         {"_BTW_STS", "0-7:BtwCtr, 8-10:BtwErrCde, 11:BTW.ERR, 12:BTW.DN"}},
        {{"_BTR_CTL", "0-5:BtrLen, 8:BTR.EN, 9:BTR.CONT/AutoInh"},
         {"_BTW_CTL", "0-5:BtwLen, 8:BTW.EN, 9:BTW.CONT"}},
    };
    // Any word other than 0 selects the BTW row.
    return names[dir == Dir::Input ? 0 : 1][word == 0 ? 0 : 1];
}

const TplAlias* BtDataAlias(const RioConfigModel& model, unsigned btIndex, Dir dir, unsigned data,
                            const BtModTemplate& tpl) {
    // The module's own lengths decide, never more words than the template names.
    const BtModRec& rec = model.Cfg.BtMod[btIndex];
    const bool input = dir == Dir::Input;
    // The cap keeps data from indexing the template's arrays past TplMaxWords, even when the
    // module's length is longer.
    const unsigned length = std::min<unsigned>(input ? rec.BtrLen : rec.BtwLen, TplMaxWords);
    if (data >= length) {
        return nullptr;
    }
    const TplAlias& alias = input ? tpl.AliasInp[data] : tpl.AliasOut[data];
    // An empty template name means the template names no word there.
    return alias.Name[0] == '\0' ? nullptr : &alias;
}

namespace {

// The stem and what follows it, in one allocation.
std::string BtAliasName(const std::string& prefix, unsigned btIndex, std::string_view kind,
                        std::string_view name = {}) {
    std::string text;
    // The literal's size includes its terminator, leaving one spare character.
    text.reserve(prefix.size() + sizeof "r00g0s0" + kind.size() + name.size());
    AppendBtAliasStem(text, prefix, btIndex);
    text += kind;
    text += name;
    return text;
}

} // namespace

WordAlias BtWordAlias(const RioConfigModel& model, unsigned btIndex, Dir dir, unsigned word,
                      const BtModTemplate& tpl, const std::string& prefix) {
    // Words 0 and 1 are the status or control words. From word 2, the data index is word - 2, e.g.
    // input word 5 is data 3 and is named stem + "_BTR" + the template's name.
    if (word < 2) {
        const BtWordName name = BtStatusControlName(dir, word);
        return WordAlias{BtAliasName(prefix, btIndex, name.Suffix), name.Desc};
    }
    const TplAlias* alias = BtDataAlias(model, btIndex, dir, word - 2, tpl);
    if (alias == nullptr) {
        return WordAlias{};
    }
    return WordAlias{BtAliasName(prefix, btIndex, dir == Dir::Input ? "_BTR" : "_BTW", alias->Name),
                     alias->Desc};
}
