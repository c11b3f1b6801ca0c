#include "JsonOutput.h"

#include "CliOutput.h"

std::string JsonText(const Json& document, bool oneLine) {
    return document.dump(oneLine ? -1 : 2, ' ', true, Json::error_handler_t::replace);
}

bool PrintJson(CliContext& ctx, const Json& document) {
    return PrintOut(ctx, JsonText(document) + "\n");
}
