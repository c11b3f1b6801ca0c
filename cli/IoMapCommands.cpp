/*
 * Registers blocks, report and where, each reading the project named by FILE through AddCommand
 * and storing its status in ctx.ExitCode. blocks computes a BlockOccupancy and prints each
 * scheduled block in use, its input side then its output side, with occupied ranges and free runs
 * merged in word order and the totals after, or the same as JSON. report chooses HTML or CSV from
 * --format or the output's extension, builds the IoReport once and writes it whole to a standard
 * stream or piece by piece to a file. where parses one word's address, lets DescribeWord name its
 * owner, alias or free run, and prints that text or its JSON. The JSON of blocks and where holds
 * project texts as UTF-8 and goes out through PrintUtf8Json.
 */
#include "IoMapCommands.h"

#include "AddressLookup.h"
#include "BlockOccupancy.h"
#include "CliOutput.h"
#include "CliProject.h"
#include "CliUsage.h"
#include "FormatText.h"
#include "IoReport.h"
#include "JsonOutput.h"
#include "ProjectTemplateCheck.h"
#include "TerminalText.h"

#include <memory>

namespace {

// One struct serves all three commands, each using part of it: Out and Format for report, Address
// for where, Json for blocks and where, Naming for report and where.
struct IoMapArgs {
    std::string File;
    std::string Out;
    std::string Format;
    std::string Address;
    AliasNaming Naming;
    bool Json = false;
};

// Any direction other than Input is named "output".
const char* DirName(Dir dir) {
    return dir == Dir::Input ? "input" : "output";
}

// "R00_G2_S0 AI8-VI" or "Rack 00": the item with its type.
std::string RangeOwner(const CliContext& ctx, const RioConfigModel& model,
                       const OccupiedRange& range) {
    std::string name = OccupantName(range.Kind, range.Index);
    // Only a BT module gets its type, passed through ForTerminal; a rack shows its name alone.
    if (range.Kind == Occupant::BtModule) {
        name += " " + ForTerminal(ctx, ModuleTypeName(model, range.Index));
    }
    return name;
}

std::string RangeLine(Dir dir, unsigned block, unsigned first, unsigned last,
                      const std::string& what) {
    // The count is last - first + 1, so a range from word 10 to word 17 shows 8 words.
    std::string line = "  " + BlockAddressText(dir, block, first) + " to " +
                       BlockAddressText(dir, block, last) + ' ';
    AppendDecimal(line, last - first + 1, 3);
    line += " words  ";
    line += what;
    line += '\n';
    return line;
}

// The ranges and the free runs of one side, in word order.
std::string SideText(const CliContext& ctx, const RioConfigModel& model, Dir dir, unsigned block,
                     const BlockSide& side) {
    std::string text =
        FormatText("Block %u %s: %u used, %u free (%u words), largest free run %u\n", block,
                   DirName(dir), side.UsedWords, side.FreeWords, BlockWords(dir), side.LargestFree);
    unsigned r = 0;
    unsigned f = 0;
    // A merge of two lists each taken to be in ascending word order: a range is taken while one
    // remains and starts before the next free run, otherwise the free run; once one list runs out
    // the other's rest follows. Ranges at 0 and 20 with a free run at 8 print 0, 8, 20.
    while (r < side.RangeCount || f < side.FreeRunCount) {
        const bool takeRange =
            f == side.FreeRunCount ||
            (r < side.RangeCount && side.Ranges[r].First < side.FreeRuns[f].First);
        if (takeRange) {
            const OccupiedRange& range = side.Ranges[r++];
            text += RangeLine(dir, block, range.First, range.Last, RangeOwner(ctx, model, range));
        } else {
            const FreeRun& run = side.FreeRuns[f++];
            text += RangeLine(dir, block, run.First, run.Last, "free");
        }
    }
    return text;
}

std::string LargestText(Dir dir, const LargestFreeRun& largest) {
    // A negative block means that side has no free run in any block, shown as "input none" or
    // "output none".
    if (largest.Block < 0) {
        return std::string(DirName(dir)) + " none";
    }
    const unsigned block = static_cast<unsigned>(largest.Block);
    // The last word is First + Length - 1: First 40 with Length 24 shows words 40 to 63.
    return std::string(DirName(dir)) + " " + BlockAddressText(dir, block, largest.First) + " to " +
           BlockAddressText(dir, block, largest.First + largest.Length - 1) +
           FormatText(" (%u words)", largest.Length);
}

std::string ConnectionList(const BlockOccupancy& occupancy) {
    // Block 0 is always listed; the others only when in use, giving for example "0 2 3".
    std::string list = "0";
    for (unsigned block = 1; block < BlockCount; ++block) {
        if (occupancy.InUse[block]) {
            list += " " + std::to_string(block);
        }
    }
    return list;
}

std::string BlocksText(const CliContext& ctx, const RioConfigModel& model,
                       const BlockOccupancy& occupancy) {
    std::string text;
    // Blocks not in use print nothing; each block in use prints its input side before its output
    // side.
    for (unsigned block = 0; block < BlockCount; ++block) {
        if (!occupancy.InUse[block]) {
            continue;
        }
        for (Dir dir : {Dir::Input, Dir::Output}) {
            text += SideText(ctx, model, dir, block, occupancy.Side(dir, block));
        }
    }
    text += FormatText("Blocks in use: %u; Required Connections: %s\n", occupancy.BlocksInUse,
                       ConnectionList(occupancy).c_str());
    text += "Largest free run: " + LargestText(Dir::Input, occupancy.LargestInput) + ", " +
            LargestText(Dir::Output, occupancy.LargestOutput) + "\n";
    return text;
}

// first, last and length into object, which has room for them.
void AddRun(Json& object, unsigned first, unsigned last) {
    AddMember(object, "first", first);
    AddMember(object, "last", last);
    // The length counts both ends: first 4, last 9 gives 6.
    AddMember(object, "length", last - first + 1);
}

Json RunJson(unsigned first, unsigned last) {
    Json run = ObjectWithRoom(3);
    AddRun(run, first, last);
    return run;
}

// A range of a UTF-8 document, with room for extra members after it.
Json RangeJson(const RioConfigModel& model, const OccupiedRange& range, std::size_t extra = 0) {
    // Seven members fit a BT module (item, kind, index, type, first, last, length); a rack uses
    // six. extra leaves room for what the caller adds, as WhereJson adds word_in_range with 1.
    Json item = ObjectWithRoom(7 + extra);
    AddMember(item, "item", OccupantName(range.Kind, range.Index));
    // Any occupant other than a rack is written as "bt_module".
    AddMember(item, "kind", range.Kind == Occupant::Rack ? "rack" : "bt_module");
    AddMember(item, "index", range.Index);
    if (range.Kind == Occupant::BtModule) {
        AddMember(item, "type", ProjectTextJson(ModuleTypeName(model, range.Index)));
    }
    AddRun(item, range.First, range.Last);
    return item;
}

Json SideJson(const RioConfigModel& model, Dir dir, const BlockSide& side) {
    Json ranges = Json::array();
    // Both arrays are sized before filling, and the six members below match the room asked for.
    ranges.get_ref<Json::array_t&>().reserve(side.RangeCount);
    for (unsigned i = 0; i < side.RangeCount; ++i) {
        ranges.push_back(RangeJson(model, side.Ranges[i]));
    }
    Json free = Json::array();
    free.get_ref<Json::array_t&>().reserve(side.FreeRunCount);
    for (unsigned i = 0; i < side.FreeRunCount; ++i) {
        free.push_back(RunJson(side.FreeRuns[i].First, side.FreeRuns[i].Last));
    }
    Json sideJson = ObjectWithRoom(6);
    AddMember(sideJson, "words", BlockWords(dir));
    AddMember(sideJson, "used", side.UsedWords);
    AddMember(sideJson, "free", side.FreeWords);
    AddMember(sideJson, "largest_free", side.LargestFree);
    AddMember(sideJson, "ranges", std::move(ranges));
    AddMember(sideJson, "free_runs", std::move(free));
    return sideJson;
}

Json LargestJson(const LargestFreeRun& largest) {
    if (largest.Block < 0) {
        // With no free run, block and first are null and length is 0, so the keys are the same in
        // both cases.
        return Json{{"block", nullptr}, {"first", nullptr}, {"length", 0}};
    }
    return Json{{"block", largest.Block}, {"first", largest.First}, {"length", largest.Length}};
}

// Its strings are UTF-8, for PrintUtf8Json.
Json BlocksJson(const RioConfigModel& model, const BlockOccupancy& occupancy) {
    Json blocks = Json::array();
    // As in ConnectionList, 0 starts the list and only blocks above 0 are appended, so block 0
    // appears once whether or not it is in use.
    Json connections = Json::array({0});
    for (unsigned block = 0; block < BlockCount; ++block) {
        if (!occupancy.InUse[block]) {
            continue;
        }
        if (block > 0) {
            connections.push_back(block);
        }
        Json blockJson = ObjectWithRoom(3);
        AddMember(blockJson, "block", block);
        AddMember(blockJson, "input", SideJson(model, Dir::Input, occupancy.Input[block]));
        AddMember(blockJson, "output", SideJson(model, Dir::Output, occupancy.Output[block]));
        blocks.push_back(std::move(blockJson));
    }
    Json document = ObjectWithRoom(5);
    AddMember(document, "blocks", std::move(blocks));
    AddMember(document, "blocks_in_use", occupancy.BlocksInUse);
    AddMember(document, "blocks_needed", occupancy.BlocksNeeded);
    AddMember(document, "required_connections", std::move(connections));
    AddMember(document, "largest_free",
              Json{{"input", LargestJson(occupancy.LargestInput)},
                   {"output", LargestJson(occupancy.LargestOutput)}});
    return document;
}

int RunBlocks(CliContext& ctx, const IoMapArgs& args) {
    auto model = MakeProjectModel();
    if (!LoadProject(ctx, args.File, *model)) {
        return ExitFailed;
    }
    // The occupancy is computed into a heap object that both printers read.
    auto occupancy = std::make_unique<BlockOccupancy>();
    ComputeBlockOccupancy(*model, *occupancy);
    if (args.Json) {
        Json document = BlocksJson(*model, *occupancy);
        PrintUtf8Json(ctx, document);
        // The printed document is handed to KeepUntilExit rather than destroyed at the end of this
        // function.
        KeepUntilExit(std::move(document));
    } else {
        PrintOut(ctx, BlocksText(ctx, *model, *occupancy));
    }
    return ExitSuccess;
}

int RunReport(CliContext& ctx, const IoMapArgs& args) {
    // --format csv gives CSV and --format html keeps this Html; without --format the -o extension
    // decides, and an extension that is neither is a usage error before the project is read.
    // --format html -o report.txt writes HTML.
    ReportFormat format = ReportFormat::Html;
    if (args.Format == "csv") {
        format = ReportFormat::Csv;
    } else if (args.Format.empty() && !ReportFormatOfFile(args.Out, format)) {
        return UsageError("report", "-o: '" + args.Out +
                                        "' ends neither in .html nor in .csv; say which with "
                                        "--format");
    }
    auto model = MakeProjectModel();
    if (!LoadProject(ctx, args.File, *model)) {
        return ExitFailed;
    }
    const IoReport report =
        BuildIoReport(*model, args.Naming, ctx.Options.TemplatesDir, ctx.Templates, ctx.Prompt);
    // A standard stream gets the whole text at once through WriteOutput; a file is written through
    // a sink, piece by piece, without the full text built as one string.
    if (IsStandardStream(args.Out)) {
        return WriteOutput(ctx, args.Out, IoReportText(report, format)) ? ExitSuccess : ExitFailed;
    }
    const bool written = WriteFileInPieces(
        args.Out, [&](const TextPieceSink& write) { WriteIoReportText(report, format, write); });
    return written ? ExitSuccess : ExitFailed;
}

const char* UseName(WordUse use) {
    // Stray, and any value outside the three, falls out of the switch to "stray".
    switch (use) {
    case WordUse::Owned:
        return "owned";
    case WordUse::Free:
        return "free";
    case WordUse::Stray:
        break;
    }
    return "stray";
}

// Its strings are UTF-8, for PrintUtf8Json, as the item's are.
Json WhereJson(const RioConfigModel& model, const WordDescription& d) {
    const BlockAddress& a = d.Address;
    // item, alias and free_run start null; an owned word fills item (with word_in_range) and, when
    // its alias has a name, alias; a free word fills free_run; a stray word keeps all three null.
    Json doc = {{"address", BlockAddressText(a.Direction, a.Block, a.Word)},
                {"direction", DirName(a.Direction)},
                {"block", a.Block},
                {"word", a.Word},
                {"controller", ProjectTextJson(d.Controller)},
                {"use", UseName(d.Owner.Use)},
                {"item", nullptr},
                {"alias", nullptr},
                {"free_run", nullptr}};
    if (d.Owner.Use == WordUse::Owned) {
        Json item = RangeJson(model, d.Owner.Range, 1);
        AddMember(item, "word_in_range", d.WordInRange);
        doc["item"] = std::move(item);
        if (!d.Alias.Name.empty()) {
            doc["alias"] = Json{{"name", ProjectTextJson(d.Alias.Name)},
                                {"description", ProjectTextJson(d.Alias.Desc)}};
        }
    }
    if (d.Owner.Use == WordUse::Free) {
        doc["free_run"] = RunJson(d.Owner.Run.First, d.Owner.Run.Last);
    }
    return doc;
}

int RunWhere(CliContext& ctx, const IoMapArgs& args) {
    BlockAddress address;
    // The address is checked before the project is loaded, so a bad address is a usage error with
    // nothing read.
    std::string error = ParseBlockAddress(args.Address, address);
    if (!error.empty()) {
        return UsageError("where", error);
    }
    auto model = MakeProjectModel();
    if (!LoadProject(ctx, args.File, *model)) {
        return ExitFailed;
    }
    WordDescription d = DescribeWord(*model, address, args.Naming, ctx.Options.TemplatesDir,
                                     ctx.Templates, ctx.Prompt);
    if (args.Json) {
        PrintUtf8Json(ctx, WhereJson(*model, d));
    } else {
        // Only a terminal gets the text through TerminalSafeLines; a pipe or file gets it
        // unchanged.
        PrintOut(ctx, ctx.OutIsTerminal ? TerminalSafeLines(d.Text) : d.Text);
    }
    return ExitSuccess;
}

using Runner = int (*)(CliContext&, const IoMapArgs&);

// The shared pointer captured by the callback keeps args alive after this returns; ctx is captured
// by reference and must outlive the parse.
CLI::App* AddCommand(CLI::App& app, CliContext& ctx, const char* name, const char* description,
                     Runner run, const std::shared_ptr<IoMapArgs>& args) {
    CLI::App* sub = app.add_subcommand(name, description);
    sub->add_option("FILE", args->File, "project file (.TelvaAbRioScan), - for standard input")
        ->required();
    sub->callback([&ctx, run, args] { ctx.ExitCode = run(ctx, *args); });
    return sub;
}

// The alias file's naming, with the export's own defaults.
void AddNaming(CLI::App* sub, IoMapArgs& args) {
    // Takes zero or one value, so "--prefix=" gives an empty prefix, as export-aliases allows.
    sub->add_option("--prefix", args.Naming.Prefix, "alias prefix (default: RIO_)")->expected(0, 1);
    sub->add_option("--base-tag", args.Naming.BaseTag,
                    "the controller's module tag (default: NoName)")
        ->expected(0, 1);
}

} // namespace

void RegisterIoMapCommands(CLI::App& app, CliContext& ctx) {
    auto blocksArgs = std::make_shared<IoMapArgs>();
    CLI::App* blocks =
        AddCommand(app, ctx, "blocks",
                   "Print what each scheduled block in use holds: ranges, free runs and totals",
                   RunBlocks, blocksArgs);
    blocks->add_flag("--json", blocksArgs->Json,
                     "print JSON (schema: man corvane-cli, JSON OUTPUT)");
    ListGlobalOptions(app, blocks, {"--templates", "--strict"});

    auto reportArgs = std::make_shared<IoMapArgs>();
    CLI::App* report =
        AddCommand(app, ctx, "report",
                   "Write the I/O report: every rack and BT module with its addresses and aliases",
                   RunReport, reportArgs);
    report
        ->add_option("-o,--output", reportArgs->Out,
                     "report to write (.html or .csv), - for "
                     "standard output")
        ->required();
    // IsMember limits --format to html or csv, so RunReport sees only those or "".
    report->add_option("--format", reportArgs->Format, "html or csv (default: by the extension)")
        ->check(CLI::IsMember({"html", "csv"}));
    AddNaming(report, *reportArgs);
    ListGlobalOptions(app, report, {"--templates", "--strict"});

    auto whereArgs = std::make_shared<IoMapArgs>();
    CLI::App* where = AddCommand(app, ctx, "where",
                                 "Name the rack or BT module that holds a word, or say it is free",
                                 RunWhere, whereArgs);
    where->add_option("ADDRESS", whereArgs->Address, "the word: I3.Data[120], O0.Data[10]")
        ->required();
    where->add_flag("--json", whereArgs->Json, "print JSON (schema: man corvane-cli, JSON OUTPUT)");
    AddNaming(where, *whereArgs);
    ListGlobalOptions(app, where, {"--templates", "--strict"});
}
