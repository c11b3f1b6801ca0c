/*
 * Reads a project file into the model. ParseProjectStream checks the first line against the
 * header, then hands each remaining line that is neither blank nor comment-only to
 * ParseConfigLine, stopping at the first error; only after every line is accepted does it compute
 * the blocks in use. ReadProjectFile wraps this: it clears the model, parses, then either shows
 * the parse error or runs the template check, clears the model again on any failure, and always
 * rebuilds the tree.
 */
#include "ProjectFileReader.h"

#include "BlockMapping.h"
#include "ChangeNotifications.h"
#include "ConfigLineParser.h"
#include "FormatText.h"
#include "LineFields.h"
#include "LineReader.h"
#include "LineTokenizer.h"
#include "ProjectFileWriter.h"
#include "ProjectTemplateCheck.h"
#include "Prompter.h"

namespace {

// Fills the error and returns false, so callers can write return Fail(...).
bool Fail(ProjectReadError& error, const char* caption, std::string text, unsigned line) {
    error.Caption = caption;
    error.Text = std::move(text);
    error.Line = line;
    return false;
}

} // namespace

bool ParseProjectStream(RioConfigModel& model, std::istream& in, ProjectReadError& error) {
    // One more character than the limit, as LineReader needs for a cut line's NUL.
    char cutLine[ProjectLineChars + 1];
    LineReader reader(in, cutLine, ProjectLineChars);
    char* line = nullptr;
    std::size_t length = 0;
    unsigned lineNumber = 1;
    const bool any = reader.Next(line, length);
    if (!any || !EqualsIgnoringCase(line, ProjectHeader)) {
        const char* text =
            any && EqualsIgnoringCase(line, "TELVA-AB-RIO-Adapter")
                ? "Error: File is a 'TELVA-AB-RIO-Adapter' configuration file - Line %u\r\n"
                : "Error: File is not a 'TELVA-AB-RIO-Scanner' configuration file - Line %u\r\n";
        return Fail(error, "Parse AB-RIO Config File", FormatText(text, lineNumber), lineNumber);
    }
    while (reader.Next(line, length)) {
        ++lineNumber;
        char* const end = line + length;
        char* cursor = line;
        // SkipBlanks turns a ";" into the end, so comment-only lines are skipped too; lineNumber
        // still counts them.
        SkipBlanks(cursor);
        if (*cursor == '\0') {
            continue;
        }
        // end is the line's terminating NUL, the limit ParseConfigLine is given.
        std::string lineError = ParseConfigLine(model, cursor, end);
        if (!lineError.empty()) {
            return Fail(error, "Parse RIO Config File",
                        FormatText("Error: %s - Line %u\r\n", lineError.c_str(), lineNumber),
                        lineNumber);
        }
    }
    ComputeBlocksInUse(model);
    return true;
}

bool ReadProjectFile(RioConfigModel& model, std::istream& in, const std::string& templatesDir,
                     TemplateCache& templates, Prompter& prompter, ChangeNotifications& notify) {
    ClearModel(model, &notify);
    ProjectReadError error;
    bool ok = ParseProjectStream(model, in, error);
    if (!ok) {
        prompter.Ask(error.Text, error.Caption, MsgButtons::Ok, MsgIcon::Stop);
    } else {
        // Only a Completed template check counts as success.
        ok = CheckProjectTemplates(model, templatesDir, templates, prompter) ==
             TemplateCheckResult::Completed;
    }
    if (!ok) {
        // Clears what a refused line left partly filled.
        ClearModel(model, &notify);
    }
    // Runs after success and failure alike.
    notify.RebuildTree();
    return ok;
}
