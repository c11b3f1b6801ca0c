#pragma once
// The check after a project was read (from a file or from the module): the
// template of every BT module must load, or the user says what to do.

#include "TemplateCache.h"

#include <string>

struct RioConfigModel;
class Prompter;

enum class TemplateCheckResult { Completed, Aborted };

// Looks up each present module's template in BtIndex order. A failure is
// shown with caption "BT Module Template" (Abort/Retry/Ignore): Abort ends
// with Aborted, Retry reads the same template file again, Ignore goes on.
TemplateCheckResult CheckProjectTemplates(const RioConfigModel& model,
                                          const std::string& templatesDir, TemplateCache& templates,
                                          Prompter& prompter);

// The module's Type as a name: up to the NUL, at most the field's width.
std::string ModuleTypeName(const RioConfigModel& model, unsigned btIndex);
