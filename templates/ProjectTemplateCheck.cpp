/*
 * Goes through the present BT modules and looks up each one's template in the cache by its type
 * name. While a lookup fails, the user picks Abort, Retry or Ignore. Retry rereads the file from
 * disk.
 */
#include "ProjectTemplateCheck.h"

#include "Prompter.h"
#include "RioConfigModel.h"
#include "TemplateFiles.h"

#include <cstring>

std::string ModuleTypeName(const RioConfigModel& model, unsigned btIndex) {
    const char* type = model.Cfg.BtMod[btIndex].Type;
    // A record taken from the module may fill the field without a NUL.
    return std::string(type, strnlen(type, TypeChars));
}

TemplateCheckResult CheckProjectTemplates(const RioConfigModel& model,
                                          const std::string& templatesDir, TemplateCache& templates,
                                          Prompter& prompter) {
    for (unsigned btIndex = 0; btIndex < BtCount; ++btIndex) {
        if (!IsBtPresent(model, btIndex)) {
            continue;
        }
        std::string name = ModuleTypeName(model, btIndex);
        TemplateLookup found = templates.Find(templatesDir, name);
        // Repeats as long as retries keep failing; a successful retry leaves the loop and goes on
        // to the next module.
        while (!found.Error.empty()) {
            MsgAnswer answer = prompter.AskAboutFile(
                TemplateFilePath(templatesDir, name), found.Error, "BT Module Template",
                MsgButtons::AbortRetryIgnore, MsgIcon::Exclamation);
            if (answer == MsgAnswer::Retry) {
                // Reread, not Find, so the failed entry the cache holds is replaced by a fresh
                // read of the file.
                found = templates.Reread(templatesDir, name);
                continue;
            }
            if (answer == MsgAnswer::Ignore) {
                // Ignore leaves this module without a template and checks the remaining ones.
                break;
            }
            // Abort, and any answer the box cannot give, keeps nothing.
            return TemplateCheckResult::Aborted;
        }
    }
    return TemplateCheckResult::Completed;
}
