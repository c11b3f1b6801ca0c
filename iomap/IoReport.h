#pragma once
// The I/O report: every rack and BT module of the project with its type,
// mode, lengths and mapped addresses in the controller's terms, and each
// alias its BT module template names, as the alias file names them. Written
// as CSV for spreadsheets or as an HTML page that stands on its own (and
// prints); the project is only read.

#include "AddressLookup.h"
#include "RioConfigModel.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

class TemplateCache;
class Prompter;

struct ReportAlias {
    std::string Name;
    std::string Desc;
    std::string Address; // "" while that direction is not mapped
};

struct ReportItem {
    std::string Item; // "Rack 02", "R02_G1_S0"
    bool IsRack = true;
    std::string Type; // BT module: its template; rack: its partial racks ("I/O Grp 0->3, 6->7")
    std::string Mode; // BT module: "Manual", "SemiAuto", "Auto" or "????????"
    unsigned BtrLen = 0;
    unsigned BtwLen = 0;
    unsigned InputWords = 0; // the range's length, mapped or not
    unsigned OutputWords = 0;
    std::string Input; // the first word, as the controller names it; "" when not mapped
    std::string Output;
    std::vector<ReportAlias> Aliases; // BT module: the template's, input first
};

struct IoReport {
    std::string ModuleName;
    std::string Baud;
    std::string Connections;       // "0 3 14", as after "Required Connections:"
    std::vector<ReportItem> Items; // tree order: each rack, then its BT modules
};

enum class ReportFormat { Html, Csv };

// Collects the report. A template that does not load is said through the
// prompter (caption "I/O Report - BT MOD Template"); its module is listed
// without aliases.
IoReport BuildIoReport(const RioConfigModel& model, const AliasNaming& naming,
                       const std::string& templatesDir, TemplateCache& templates,
                       Prompter& prompter);

// "I/O Report", and " - " and the module's name when it has one.
std::string IoReportTitle(const IoReport& report);
// "Baud: 115k. Required Connections: 0 3. Racks: 4, BT modules: 6."
std::string IoReportSummary(const IoReport& report);

// One header row, then a row per item and a row per alias; CR LF line ends.
std::string IoReportCsv(const IoReport& report);
// A whole page, styles inside, nothing to fetch.
std::string IoReportHtml(const IoReport& report);
std::string IoReportText(const IoReport& report, ReportFormat format);
// The same text handed to write in pieces of some tens of kilobytes, in
// order, so that a large report goes to its file without being held whole.
using ReportTextSink = std::function<void(std::string_view)>;
void WriteIoReportText(const IoReport& report, ReportFormat format, const ReportTextSink& write);

// The format a file name asks for by its extension (.csv, .html, .htm, any
// letter case); false for any other.
bool ReportFormatOfFile(const std::string& path, ReportFormat& format);

// Builds the report and replaces the file atomically. Failures are shown
// with caption "Export Report"; true when the file was written.
bool ExportIoReport(const RioConfigModel& model, const std::string& path, ReportFormat format,
                    const AliasNaming& naming, const std::string& templatesDir,
                    TemplateCache& templates, Prompter& prompter);
