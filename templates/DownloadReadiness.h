#pragma once
// Whether a project can go to the module as it is: every rack and BT module
// has both its addresses, and every BT module's template loads. The
// download itself refuses only the first unmapped item; this names them all.

#include "TemplateCache.h"

#include <string>
#include <vector>

struct RioConfigModel;

// One text per problem, racks first, then BT modules in BtIndex order, in
// the words of the download's own refusal ("Rack 01 Input Not Mapped",
// "BT Module 01 2 0 Output Not Mapped"); a template that does not load is
// named with the loader's message and the folder searched. Empty: ready.
std::vector<std::string> FindDownloadProblems(const RioConfigModel& model,
                                              const std::string& templatesDir,
                                              TemplateCache& templates);
