#include "AliasNames.h"

#include "Addressing.h"
#include "BtModTemplate.h"
#include "FormatText.h"

#include <algorithm>

std::string ControllerAddress(const std::string& baseTag, Dir dir, unsigned block, unsigned word) {
    return FormatText("%s:%u:%s.Data[%u]", baseTag.c_str(), block, dir == Dir::Input ? "I" : "O",
                      word);
}

std::string BtAliasStem(const std::string& prefix, unsigned btIndex) {
    return FormatText("%sr%02og%us%u", prefix.c_str(), BtRack(btIndex), BtIoGroup(btIndex),
                      BtSlot(btIndex));
}

std::string RackAliasPrefixes(const std::string& prefix, unsigned rack, Dir dir) {
    return FormatText("%sR%02o_, %s%s%02o", prefix.c_str(), rack, prefix.c_str(),
                      dir == Dir::Input ? "I" : "O", rack);
}

WordAlias RackWordAlias(const RioConfigModel& model, unsigned rack, Dir dir, unsigned word,
                        const std::string& prefix) {
    const bool input = dir == Dir::Input;
    if (word == 0) {
        return WordAlias{FormatText("%sR%02o_%s", prefix.c_str(), rack, input ? "STS" : "CTL"),
                         FormatText("Rack-%02o %s", rack, input ? "Status" : "Control")};
    }
    const unsigned group = word - 2;
    if (word < 2 || group > 7 || ((model.RackGrpMask[rack] >> group) & 1) == 0) {
        return WordAlias{};
    }
    return WordAlias{
        FormatText("%s%s%03o", prefix.c_str(), input ? "I" : "O", rack * 8 + group),
        FormatText("Rack-%02o Grp-%u Discrete %s", rack, group, input ? "Input" : "Output")};
}

WordAlias BtWordAlias(const RioConfigModel& model, unsigned btIndex, Dir dir, unsigned word,
                      const BtModTemplate& tpl, const std::string& prefix) {
    const std::string stem = BtAliasStem(prefix, btIndex);
    const bool input = dir == Dir::Input;
    switch (word) {
    case 0:
        return input ? WordAlias{stem + "_BTR_STS",
                                 "0-7:BtrCtr, 8-10:BtrErrCde, 11:BTR.ER, 12:BTR.DN"}
                     : WordAlias{stem + "_BTR_CTL", "0-5:BtrLen, 8:BTR.EN, 9:BTR.CONT/AutoInh"};
    case 1:
        return input ? WordAlias{stem + "_BTW_STS",
                                 "0-7:BtwCtr, 8-10:BtwErrCde, 11:BTW.ERR, 12:BTW.DN"}
                     : WordAlias{stem + "_BTW_CTL", "0-5:BtwLen, 8:BTW.EN, 9:BTW.CONT"};
    default:
        break;
    }
    // The module's own lengths decide, never more words than the template names.
    const BtModRec& rec = model.Cfg.BtMod[btIndex];
    const unsigned length = std::min<unsigned>(input ? rec.BtrLen : rec.BtwLen, TplMaxWords);
    const unsigned data = word - 2;
    if (data >= length) {
        return WordAlias{};
    }
    const TplAlias& alias = input ? tpl.AliasInp[data] : tpl.AliasOut[data];
    if (alias.Name[0] == '\0') {
        return WordAlias{};
    }
    return WordAlias{stem + (input ? "_BTR" : "_BTW") + alias.Name, alias.Desc};
}
