/*
 * Builds the status page as one string: the head with its inline style sheet, the summary line, a
 * table with one row per module, and then one section per module. Each row links to its module's
 * section through a shared anchor. Every text from the system or the modules passes through Text,
 * which makes it terminal-safe and HTML-escaped; difference lines and notes go through
 * ProjectTextHtml instead. The state word of each module also picks the CSS class that colours it.
 */
#include "PlantReport.h"

#include "DifferenceReport.h"
#include "HtmlText.h"
#include "ModuleConnection.h"
#include "PlantStatusText.h"
#include "TerminalText.h"

namespace {

// Paths and messages are the system's text, UTF-8 as a rule: what is not is
// shown escaped rather than guessed at.
std::string Text(const std::string& text) {
    return HtmlEscaped(TerminalSafe(text));
}

const char* const Style = R"(<style>
body { font-family: sans-serif; font-size: 10pt; margin: 1em; }
h1 { font-size: 14pt; margin: 0 0 0.3em 0; }
h2 { font-size: 11pt; margin: 1.2em 0 0.3em 0; }
p, ul { margin: 0 0 0.6em 0; }
table { border-collapse: collapse; }
th, td { border: 1px solid #999; padding: 2px 6px; text-align: left; vertical-align: top; }
th { background: #ddd; }
.state { font-weight: bold; }
.equal, .ok { color: #176317; }
.different { color: #9a5a00; }
.fault, .not-checked, .timed-out, .cancelled { color: #b00020; }
.message { color: #333; }
</style>
)";

// The state's word as a class name: "timed out" as "timed-out".
std::string StateClass(const PlantModuleStatus& status) {
    // PlantStateWord yields words such as 'ok' or 'not checked'; replacing spaces makes them match
    // the style's class names, so 'not checked' becomes 'not-checked'.
    std::string name = PlantStateWord(status);
    for (char& c : name) {
        c = c == ' ' ? '-' : c;
    }
    return name;
}

// Index 0 gives 'm1', so anchors number the modules from one; a module's row and its section use
// the same anchor.
std::string Anchor(std::size_t index) {
    std::string anchor = "m";
    anchor += std::to_string(index + 1);
    return anchor;
}

std::string TableRow(std::size_t index, const PlantModule& module,
                     const PlantModuleStatus& status) {
    return "<tr><td><a href=\"#" + Anchor(index) + "\">" + Text(module.Name) + "</a></td><td>" +
           DottedAddress(module.Address) + "</td><td>" + PlantKindWord(module.Kind) + "</td><td>" +
           ProjectTextHtml(PlantIdentityName(status)) + "</td><td>" + PlantGenerationText(status) +
           "</td><td class=\"state " + StateClass(status) + "\">" + PlantStateWord(status) +
           "</td><td>" + Text(PlantDetailText(status)) + "</td></tr>\n";
}

std::string Items(const std::vector<std::string>& lines, bool projectText) {
    // No lines give no list at all rather than an empty ul.
    if (lines.empty()) {
        return "";
    }
    std::string html = "<ul>\n";
    for (const std::string& line : lines) {
        // projectText picks ProjectTextHtml, which the difference lines use; messages take the
        // plain escaping of Text.
        html += "<li>" + (projectText ? ProjectTextHtml(line) : Text(line)) + "</li>\n";
    }
    return html + "</ul>\n";
}

std::string ModuleSection(std::size_t index, const PlantModule& module,
                          const PlantModuleStatus& status) {
    std::string html = "<h2 id=\"" + Anchor(index) + "\">" + Text(module.Name) + " (" +
                       DottedAddress(module.Address) + ", " + PlantKindWord(module.Kind) +
                       ")</h2>\n";
    html +=
        "<p><span class=\"state " + StateClass(status) + "\">" + PlantStateWord(status) + "</span>";
    const std::string detail = PlantDetailText(status);
    html += detail.empty() ? "" : ": " + Text(detail);
    html += "</p>\n";
    // Only a scanner is compared against a project, so only a scanner's section names one.
    if (module.Kind == PlantKind::Scanner) {
        html += "<p>Project: " + Text(module.Project) + "</p>\n";
    }
    std::vector<std::string> lines;
    for (const ModelDifference& difference : status.Differences) {
        lines.push_back(DifferenceLine(difference, ModuleWords));
    }
    html += Items(lines, true);
    if (!status.Note.empty()) {
        html += "<p>" + ProjectTextHtml(status.Note) + "</p>\n";
    }
    lines.clear();
    // Each kept message box shows as 'caption: text', and the message wrapper appears only when
    // there is at least one.
    for (const PlantMessage& message : status.Messages) {
        lines.push_back(message.Caption + ": " + message.Text);
    }
    if (!lines.empty()) {
        html += "<div class=\"message\">" + Items(lines, false) + "</div>\n";
    }
    return html;
}

} // namespace

std::string PlantReportHtml(const Plant& plant, const std::vector<PlantModuleStatus>& statuses,
                            const std::string& when) {
    // The title is escaped once and then used for both the title element and the heading.
    const std::string title = "Plant Status: " + Text(plant.Path);
    std::string html = "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n";
    html += "<title>" + title + "</title>\n" + Style + "</head>\n<body>\n";
    html += "<h1>" + title + "</h1>\n";
    html += "<p>" + Text(when) + "</p>\n";
    html += "<p class=\"summary\">" + Text(PlantSummaryText(plant, statuses)) + "</p>\n";
    html += "<table>\n<thead><tr><th>Name</th><th>Address</th><th>Kind</th><th>Module</th>"
            "<th>Generation</th><th>State</th><th>Details</th></tr></thead>\n<tbody>\n";
    // statuses is indexed alongside plant.Modules, so it must be in the plant's order with no more
    // entries than modules, as RunPlantStatus returns it.
    for (std::size_t i = 0; i < statuses.size(); ++i) {
        html += TableRow(i, plant.Modules[i], statuses[i]);
    }
    html += "</tbody>\n</table>\n";
    for (std::size_t i = 0; i < statuses.size(); ++i) {
        html += ModuleSection(i, plant.Modules[i], statuses[i]);
    }
    return html + "</body>\n</html>\n";
}
