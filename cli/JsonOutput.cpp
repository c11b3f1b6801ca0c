#include "JsonOutput.h"

#include "CliOutput.h"

bool PrintJson(CliContext& ctx, const Json& document) {
    return PrintOut(ctx, document.dump(2, ' ', true, Json::error_handler_t::replace) + "\n");
}
