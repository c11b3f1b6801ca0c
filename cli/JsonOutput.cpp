#include "JsonOutput.h"

#include "CliOutput.h"
#include "ProjectText.h"

#include <utility>

namespace {

bool IsAscii(const std::string& text) {
    for (char c : text) {
        if (static_cast<unsigned char>(c) > 0x7F) {
            return false;
        }
    }
    return true;
}

void DecodeInPlace(Json& value);

// An object whose keys are all ASCII keeps its keys; the others are built
// again, as a key cannot be changed where it stands.
void DecodeObject(Json& object) {
    bool keysAscii = true;
    for (auto item = object.begin(); item != object.end(); ++item) {
        DecodeInPlace(item.value());
        keysAscii = keysAscii && IsAscii(item.key());
    }
    if (keysAscii) {
        return;
    }
    Json decoded = Json::object();
    for (auto item = object.begin(); item != object.end(); ++item) {
        decoded[ProjectTextToUtf8(item.key())] = std::move(item.value());
    }
    object = std::move(decoded);
}

// Every string, and every key, decoded from project text. In place: the
// largest project's tree is tens of thousands of values, and a copy of each
// cost more than the rest of the command.
void DecodeInPlace(Json& value) {
    if (value.is_string()) {
        auto& text = value.get_ref<std::string&>();
        if (!IsAscii(text)) {
            text = ProjectTextToUtf8(text);
        }
    } else if (value.is_array()) {
        for (auto& item : value) {
            DecodeInPlace(item);
        }
    } else if (value.is_object()) {
        DecodeObject(value);
    }
}

} // namespace

Json DecodedProjectText(Json value) {
    DecodeInPlace(value);
    return value;
}

std::string JsonText(Json document, bool oneLine) {
    DecodeInPlace(document);
    return WithDeleteEscaped(
        document.dump(oneLine ? -1 : 2, ' ', true, Json::error_handler_t::strict));
}

bool PrintJson(CliContext& ctx, Json document) {
    return PrintOut(ctx, JsonText(std::move(document)) + "\n");
}

bool PrintUtf8Json(CliContext& ctx, const Json& document) {
    return PrintOut(
        ctx, WithDeleteEscaped(document.dump(2, ' ', true, Json::error_handler_t::replace)) + "\n");
}

Json ModuleInfoJson(const ModuleInfo& info) {
    const char* type = info.ModuleType == ModuleTypeScanner   ? "TELVA-AB-RIO-SCAN"
                       : info.ModuleType == ModuleTypeAdapter ? "TELVA-AB-RIO-VOZI"
                                                              : nullptr;
    return Json{{"name", ModuleNameText(info)},
                {"module_type", info.ModuleType},
                {"module_type_name", type ? Json(type) : Json(nullptr)},
                {"generation", unsigned{info.Generation}},
                {"telva2", IsTelva2(info)}};
}
