#include "TemplateLoader.h"

#include "FormatText.h"
#include "LineTokenizer.h"
#include "RegularFile.h"
#include "TemplateFiles.h"
#include "TemplateStatement.h"

#include <algorithm>
#include <cstring>

namespace {

// The file's bytes, handed out a line at a time as a text-mode stream reads
// them on the module's home platform: CR LF counts as one line feed, so line
// numbers and the line cut do not depend on where the file was written.
class LinePieces {
  public:
    explicit LinePieces(std::string_view text) : text_(text) {}

    // The next piece of at most TemplateLineChars characters, its line feed
    // (if any) kept, into line; false at the end of the text.
    bool Next(char (&line)[TemplateLineChars + 1]) {
        std::size_t length = 0;
        while (length < TemplateLineChars && pos_ < text_.size()) {
            char c = text_[pos_++];
            if (c == '\r' && pos_ < text_.size() && text_[pos_] == '\n') {
                c = '\n';
                ++pos_;
            }
            line[length++] = c;
            if (c == '\n') {
                break;
            }
        }
        line[length] = '\0';
        return length > 0;
    }

  private:
    std::string_view text_;
    std::size_t pos_ = 0;
};

void CutLine(char* line) {
    std::size_t length = std::strlen(line);
    while (length > 0 && line[length - 1] == '\n') {
        line[--length] = '\0';
    }
    // A ";" starts a comment anywhere, also inside quotes.
    char* comment = std::strchr(line, ';');
    if (comment != nullptr) {
        *comment = '\0';
    }
}

std::string ParseLines(std::string_view contents, BtModTemplate& tpl) {
    LinePieces pieces(contents);
    char line[TemplateLineChars + 1];
    unsigned lineNumber = 0;
    while (pieces.Next(line)) {
        ++lineNumber;
        CutLine(line);
        char* cursor = line;
        for (;;) {
            SkipBlanks(cursor);
            if (*cursor == '\0') {
                break;
            }
            std::string error = ParseTemplateStatement(cursor, tpl);
            if (!error.empty()) {
                return FormatText("Error: %s - Line %u\r\n", error.c_str(), lineNumber);
            }
        }
    }
    return "";
}

// The tables give back the room they grew into and did not use: a template
// is kept for the whole run.
void Compact(BtModTemplate& tpl) {
    for (BtModParm& parm : tpl.Parms) {
        parm.Choices.shrink_to_fit();
    }
    tpl.Parms.shrink_to_fit();
}

std::string OpenFailure(const std::string& name) {
    return FormatText("Unable to Open BtModule Template File %s\r\n",
                      TemplateFileName(name).c_str());
}

} // namespace

std::string ReadBtModTemplate(std::string_view contents, BtModTemplate& tpl) {
    tpl = BtModTemplate{};
    std::string error = ParseLines(contents, tpl);
    if (!error.empty()) {
        tpl = BtModTemplate{};
        return error;
    }
    Compact(tpl);
    return "";
}

std::string LoadBtModTemplate(const std::string& templatesDir, const std::string& name,
                              BtModTemplate& tpl, std::optional<FileIdentity>& identity) {
    tpl = BtModTemplate{};
    identity.reset();
    std::size_t kept = std::min<std::size_t>(std::strlen(name.c_str()), TplNameChars - 1);
    std::string contents;
    FileIdentity read;
    if (!IsTemplateNameUsable(name) ||
        ReadRegularFile(TemplateFilePath(templatesDir, name), TemplateFileMaxBytes, contents,
                        &read) != 0) {
        std::memcpy(tpl.Name, name.c_str(), kept);
        return OpenFailure(name);
    }
    identity = read;
    std::string error = ReadBtModTemplate(contents, tpl);
    if (error.empty()) {
        std::memcpy(tpl.Name, name.c_str(), kept);
    }
    return error;
}

std::string LoadBtModTemplate(const std::string& templatesDir, const std::string& name,
                              BtModTemplate& tpl) {
    std::optional<FileIdentity> identity;
    return LoadBtModTemplate(templatesDir, name, tpl, identity);
}
