#include "JsonOutput.h"

#include "CliOutput.h"
#include "ProjectText.h"

namespace {

// The document with every string, and every key, decoded from project text.
Json Decoded(const Json& value) {
    if (value.is_string()) {
        return ProjectTextToUtf8(value.get_ref<const std::string&>());
    }
    if (!value.is_structured()) {
        return value;
    }
    Json decoded = value.is_array() ? Json::array() : Json::object();
    for (auto item = value.begin(); item != value.end(); ++item) {
        if (value.is_array()) {
            decoded.push_back(Decoded(*item));
        } else {
            decoded[ProjectTextToUtf8(item.key())] = Decoded(item.value());
        }
    }
    return decoded;
}

} // namespace

std::string JsonText(const Json& document, bool oneLine) {
    return WithDeleteEscaped(
        Decoded(document).dump(oneLine ? -1 : 2, ' ', true, Json::error_handler_t::strict));
}

bool PrintJson(CliContext& ctx, const Json& document) {
    return PrintOut(ctx, JsonText(document) + "\n");
}
