#include "JsonOutput.h"

#include "CliOutput.h"
#include "ProjectText.h"

#include <memory>
#include <string_view>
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

// Where the library's serializer writes a document: one buffer, which with
// a context goes to standard output whenever it is full, so that a large
// document is neither held whole nor copied for the line end. DEL is
// escaped where the buffer is handed on, in one scan of the whole buffer:
// the serializer writes in pieces of a few bytes.
class JsonSink final : public nlohmann::detail::output_adapter_protocol<char> {
  public:
    // The pipe's buffer size: each write fills it once.
    static constexpr std::size_t ChunkBytes = 64 * 1024;

    JsonSink(std::string& text, CliContext* out) : Text(text), Out(out) {
        if (Out) {
            // A piece is the serializer's own buffer of 512 bytes at most,
            // or an indent; the room stays below the size malloc maps.
            Text.reserve(ChunkBytes + 1024);
        }
    }

    void write_character(char c) override { Text += c; }

    void write_characters(const char* s, std::size_t length) override {
        Text.append(s, length);
        if (Out && Text.size() >= ChunkBytes) {
            Flush();
        }
    }

    // False when this or an earlier write to standard output failed.
    bool Flush() {
        const bool printed = Text.find('\x7f') == std::string::npos
                                 ? PrintOut(*Out, Text)
                                 : PrintOut(*Out, WithDeleteEscaped(Text));
        Written = printed && Written;
        Text.clear();
        return Written;
    }

  private:
    std::string& Text;
    CliContext* Out;
    bool Written = true;
};

void Serialize(const Json& document, const std::shared_ptr<JsonSink>& sink, bool oneLine,
               Json::error_handler_t errors) {
    nlohmann::detail::serializer<Json> serializer(sink, ' ', errors);
    serializer.dump(document, !oneLine, true, oneLine ? 0 : 2);
}

bool PrintDocument(CliContext& ctx, const Json& document, Json::error_handler_t errors) {
    std::string buffer;
    auto sink = std::make_shared<JsonSink>(buffer, &ctx);
    Serialize(document, sink, false, errors);
    buffer += '\n';
    return sink->Flush();
}

} // namespace

Json DecodedProjectText(Json value) {
    DecodeInPlace(value);
    return value;
}

std::string JsonText(Json document, bool oneLine) {
    DecodeInPlace(document);
    std::string text;
    Serialize(document, std::make_shared<JsonSink>(text, nullptr), oneLine,
              Json::error_handler_t::strict);
    return WithDeleteEscaped(std::move(text));
}

bool PrintJson(CliContext& ctx, Json document) {
    DecodeInPlace(document);
    return PrintDocument(ctx, document, Json::error_handler_t::strict);
}

bool PrintUtf8Json(CliContext& ctx, const Json& document) {
    return PrintDocument(ctx, document, Json::error_handler_t::replace);
}

void KeepUntilExit(Json document) {
    static Json* const kept = new Json;
    *kept = std::move(document);
}

Json ProjectTextJson(std::string text) {
    if (IsAscii(text)) {
        return Json(std::move(text));
    }
    return Json(ProjectTextToUtf8(text));
}

Json ObjectWithRoom(std::size_t members) {
    // Made from its type: Json::object() goes through the library's
    // initializer-list constructor, which costs more than the object.
    Json object(Json::value_t::object);
    object.get_ref<Json::object_t&>().reserve(members);
    return object;
}

void AddMember(Json& object, const char* key, Json value) {
    // Appended without the library's search for the key among those already
    // there (a comparison with each): the builders add each key of their own
    // once, and that search was a tenth of the tree's cost.
    object.get_ref<Json::object_t&>().emplace_back(key, std::move(value));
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
