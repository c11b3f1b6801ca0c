/*
 * Collects every reason a project is not ready to download. These are unmapped sides of racks in
 * use, unmapped sides of present BT modules, and BT modules whose template fails to load through
 * the cache. Racks are listed before modules, each in index order, and a module can appear once
 * for mapping and again for its template.
 */
#include "DownloadReadiness.h"

#include "Addressing.h"
#include "FormatText.h"
#include "ProjectTemplateCheck.h"
#include "RioConfigModel.h"

namespace {

std::string BtWho(unsigned btIndex) {
    return FormatText("BT Module %02o %u %u", BtRack(btIndex), BtIoGroup(btIndex), BtSlot(btIndex));
}

void AddUnmapped(const MapEntry& entry, const std::string& who, std::vector<std::string>& out) {
    if (entry.InpBlk == NotMapped) {
        out.push_back(who + " Input Not Mapped");
    }
    if (entry.OutBlk == NotMapped) {
        out.push_back(who + " Output Not Mapped");
    }
}

bool IsMapped(const MapEntry& entry) {
    return entry.InpBlk != NotMapped && entry.OutBlk != NotMapped;
}

std::string WithoutLineEnd(std::string text) {
    // Every trailing CR and LF is stripped, so the folder note continues on the same line as the
    // loader's message.
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) {
        text.pop_back();
    }
    return text;
}

} // namespace

std::vector<std::string> FindDownloadProblems(const RioConfigModel& model,
                                              const std::string& templatesDir,
                                              TemplateCache& templates) {
    std::vector<std::string> problems;
    for (unsigned rack = 0; rack < RackCount; ++rack) {
        // A rack counts only when its group mask is nonzero. A rack missing either side gets one
        // text per missing side.
        if (model.RackGrpMask[rack] != 0 && !IsMapped(model.Cfg.RackMapTbl[rack])) {
            AddUnmapped(model.Cfg.RackMapTbl[rack], FormatText("Rack %02o", rack), problems);
        }
    }
    for (unsigned bt = 0; bt < BtCount; ++bt) {
        if (!IsBtPresent(model, bt)) {
            continue;
        }
        // The module's words are made only for a problem: a ready project of
        // a thousand modules has none to name.
        if (!IsMapped(model.Cfg.BtMapTbl[bt])) {
            AddUnmapped(model.Cfg.BtMapTbl[bt], BtWho(bt), problems);
        }
        // Every present module is looked up, whether or not its mapping is complete, so one module
        // can add up to three texts.
        const std::string error = templates.Find(templatesDir, ModuleTypeName(model, bt)).Error;
        if (!error.empty()) {
            problems.push_back(BtWho(bt) + ": " + WithoutLineEnd(error) + " (templates folder '" +
                               templatesDir + "')");
        }
    }
    return problems;
}
