#include "TemplateLoader.h"

#include "FormatText.h"
#include "LineTokenizer.h"
#include "MemoryFile.h"
#include "RegularFile.h"
#include "TemplateFiles.h"
#include "TemplateStatement.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace {

// One line of at most TemplateLineChars characters, read as a text-mode
// stream reads it on the module's home platform: CR LF counts as one line
// feed, so line numbers and the line cut do not depend on where the file
// was written. Returns false at the end of the file.
bool ReadLinePiece(std::FILE* file, char (&line)[TemplateLineChars + 1]) {
    std::size_t length = 0;
    while (length < TemplateLineChars) {
        int c = std::getc(file);
        if (c == EOF) {
            break;
        }
        if (c == '\r') {
            int next = std::getc(file);
            if (next == '\n') {
                c = '\n';
            } else if (next != EOF) {
                std::ungetc(next, file);
            }
        }
        line[length++] = static_cast<char>(c);
        if (c == '\n') {
            break;
        }
    }
    line[length] = '\0';
    return length > 0;
}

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

std::string ParseLines(std::FILE* file, BtModTemplate& tpl) {
    char line[TemplateLineChars + 1];
    unsigned lineNumber = 0;
    while (ReadLinePiece(file, line)) {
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

std::string OpenFailure(const std::string& name) {
    return FormatText("Unable to Open BtModule Template File %s\r\n",
                      TemplateFileName(name).c_str());
}

} // namespace

void ClearBtModTemplate(BtModTemplate& tpl) {
    // Only the parameters up to the current one (also the uncounted one after
    // the last "ParmEnd") and their counted choices can have been written.
    unsigned usedParms = std::min<unsigned>(tpl.ParmCount + 1u, TplMaxParms);
    for (unsigned i = 0; i < usedParms; ++i) {
        BtModParm& parm = tpl.Parms[i];
        unsigned usedChoices = std::min<unsigned>(parm.SelCount, TplMaxChoices);
        std::memset(static_cast<void*>(parm.Choices), 0, usedChoices * sizeof(ParmSelect));
        std::memset(static_cast<void*>(&parm), 0, offsetof(BtModParm, Choices));
    }
    std::memset(static_cast<void*>(&tpl), 0, offsetof(BtModTemplate, Parms));
    std::memset(static_cast<void*>(&tpl.ParmCount), 0,
                sizeof(BtModTemplate) - offsetof(BtModTemplate, ParmCount));
}

std::string ReadBtModTemplate(std::FILE* file, BtModTemplate& tpl) {
    ClearBtModTemplate(tpl);
    std::string error = ParseLines(file, tpl);
    if (!error.empty()) {
        ClearBtModTemplate(tpl);
    }
    return error;
}

std::string LoadBtModTemplate(const std::string& templatesDir, const std::string& name,
                              BtModTemplate& tpl) {
    ClearBtModTemplate(tpl);
    std::size_t kept = std::min<std::size_t>(std::strlen(name.c_str()), TplNameChars - 1);
    std::memcpy(tpl.Name, name.c_str(), kept);
    if (!IsTemplateNameUsable(name)) {
        return OpenFailure(name);
    }
    std::string contents;
    if (ReadRegularFile(TemplateFilePath(templatesDir, name), TemplateFileMaxBytes, contents) !=
        0) {
        return OpenFailure(name);
    }
    if (contents.empty()) {
        return ""; // an empty file is an empty template, as it always was
    }
    // The bytes go through the same stream reading as an open file, so that
    // line ends and the cut of long lines stay as they are.
    std::FILE* file = OpenBytesAsFile(contents);
    if (file == nullptr) {
        return OpenFailure(name);
    }
    std::string error = ParseLines(file, tpl);
    std::fclose(file);
    if (!error.empty()) {
        ClearBtModTemplate(tpl);
    }
    return error;
}
