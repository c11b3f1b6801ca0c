/*
 * Registers check, format, map and tree as subcommands, each parsing into its own ProjectArgs.
 * When a subcommand is chosen, its Run function loads the project from FILE, acts on it and stores
 * its exit code in the shared CliContext. check and tree can print JSON built in ProjectJson.
 * format and map write the project back to --output or to standard output.
 */
#include "ProjectCommands.h"

#include "Addressing.h"
#include "BlockMapping.h"
#include "ChangeNotifications.h"
#include "CliOutput.h"
#include "CliProject.h"
#include "CliUsage.h"
#include "DownloadReadiness.h"
#include "ProjectJson.h"
#include "TreeLabels.h"

#include <memory>

namespace {

// Options of one subcommand; each subcommand gets its own instance, so flags given to one never
// reach another.
struct ProjectArgs {
    std::string File;
    std::string Out;
    bool Remap = false;
    bool Json = false;
};

// "racks: 3, partial racks: 4, BT modules: 5, unmapped items: 1".
std::string Summary(const RioConfigModel& m) {
    const ProjectCounts c = CountProject(m);
    return "racks: " + std::to_string(c.Racks) +
           ", partial racks: " + std::to_string(c.PartialRacks) +
           ", BT modules: " + std::to_string(c.BtModules) +
           ", unmapped items: " + std::to_string(c.UnmappedItems);
}

// Ready to download only when every item is mapped and every template
// loads; otherwise each problem on a line of its own after the summary.
int RunCheck(CliContext& ctx, const ProjectArgs& args) {
    auto model = MakeProjectModel();
    // A failed load ends the command before anything is printed.
    if (!LoadProject(ctx, args.File, *model)) {
        return ExitFailed;
    }
    std::vector<std::string> problems =
        FindDownloadProblems(*model, ctx.Options.TemplatesDir, ctx.Templates);
    if (args.Json) {
        PrintJson(ctx, CheckJson(CountProject(*model), problems));
        // With problems the exit code is failure in JSON mode too, so a script can test the exit
        // code alone.
        return problems.empty() ? ExitSuccess : ExitFailed;
    }
    std::string text = Summary(*model) + "\n";
    for (const std::string& problem : problems) {
        text += ForTerminal(ctx, problem) + "\n";
    }
    PrintOut(ctx, text);
    return problems.empty() ? ExitSuccess : ExitFailed;
}

int RunFormat(CliContext& ctx, const ProjectArgs& args) {
    auto model = MakeProjectModel();
    if (!LoadProject(ctx, args.File, *model)) {
        return ExitFailed;
    }
    return SaveProject(ctx, *model, args.Out) ? ExitSuccess : ExitFailed;
}

int RunMap(CliContext& ctx, const ProjectArgs& args) {
    auto model = MakeProjectModel();
    if (!LoadProject(ctx, args.File, *model)) {
        return ExitFailed;
    }
    NullNotifications notify;
    // Clears the Declined and ErrorShown flags, so only answers given during this mapping decide
    // below whether anything is written.
    ctx.Prompt.Reset();
    if (args.Remap) {
        RemapAll(*model, ctx.Prompt, notify);
    } else {
        AutoMapCommand(*model, ctx.Prompt, notify);
    }
    // A question answered No or a mapping that ran out of room: nothing is written.
    if (ctx.Prompt.Declined || ctx.Prompt.ErrorShown) {
        return ExitFailed;
    }
    return SaveProject(ctx, *model, args.Out) ? ExitSuccess : ExitFailed;
}

// Tree order: root, then each rack with its partial racks and their slots,
// indented two blanks per level.
// Labels carry the module's name and the modules' types, as read.
std::string TreeText(const CliContext& ctx, const RioConfigModel& m) {
    std::string out = ForTerminal(ctx, RootLabel(m)) + "\n";
    for (unsigned rack = 0; rack < RackCount; ++rack) {
        if (!IsRackConfigured(m, rack)) {
            continue;
        }
        out += "  " + RackLabel(m, rack) + "\n";
        for (unsigned g = 0; g < 4; ++g) {
            unsigned s = SegIndex(rack, g);
            std::uint8_t b = m.Cfg.RackTbl[s];
            if (!(b & SegPresent)) {
                continue;
            }
            out += "    " + PartialRackLabel(m, s) + "\n";
            // Slots run from slot 0 of group g*2 to slot 1 of group end*2+1. For example, a
            // partial rack at g 1 with end module group 2 spans I/O groups 2 to 5.
            unsigned last = BtIndex(rack, (b & EndModGrpMask) * 2 + 1, 1);
            for (unsigned bt = BtIndex(rack, g * 2, 0); bt <= last; ++bt) {
                out += "      " + ForTerminal(ctx, SlotLabel(m, bt)) + "\n";
            }
        }
    }
    return out;
}

int RunTree(CliContext& ctx, const ProjectArgs& args) {
    auto model = MakeProjectModel();
    if (!LoadProject(ctx, args.File, *model)) {
        return ExitFailed;
    }
    // TreeJson reads BlockInUse for required_connections, so the blocks must be computed first.
    ComputeBlocksInUse(*model);
    if (args.Json) {
        Json document = TreeJson(*model);
        PrintUtf8Json(ctx, document);
        KeepUntilExit(std::move(document));
        return ExitSuccess;
    }
    PrintOut(ctx, TreeText(ctx, *model));
    return ExitSuccess;
}

using Runner = int (*)(CliContext&, const ProjectArgs&);

CLI::App* AddCommand(CLI::App& app, CliContext& ctx, const char* name, const char* description,
                     Runner run, std::shared_ptr<ProjectArgs> args) {
    CLI::App* sub = app.add_subcommand(name, description);
    sub->add_option("FILE", args->File, "project file (.TelvaAbRioScan), - for standard input")
        ->required();
    // The callback holds its own copy of the shared pointer, so the ProjectArgs the options write
    // into stays alive after registration returns. ctx is captured by reference and must live
    // until parsing ends; the exit code is set only when this subcommand runs.
    sub->callback([&ctx, run, args] { ctx.ExitCode = run(ctx, *args); });
    return sub;
}

} // namespace

void RegisterProjectCommands(CLI::App& app, CliContext& ctx) {
    // Options bind to this object's fields by reference during registration; the callback reads
    // them after parsing.
    auto checkArgs = std::make_shared<ProjectArgs>();
    CLI::App* check = AddCommand(
        app, ctx, "check",
        "Read a project with its templates, print a summary and what keeps it from a download",
        RunCheck, checkArgs);
    check->add_flag("--json", checkArgs->Json, "print JSON (schema: man corvane-cli, JSON OUTPUT)");
    ListGlobalOptions(app, check, {"--templates", "--strict"});

    auto formatArgs = std::make_shared<ProjectArgs>();
    CLI::App* format =
        AddCommand(app, ctx, "format", "Read a project and write it back", RunFormat, formatArgs);
    format->add_option("-o,--output", formatArgs->Out,
                       "output file (default and -: standard output)");
    ListGlobalOptions(app, format, {"--templates", "--strict"});

    auto mapArgs = std::make_shared<ProjectArgs>();
    CLI::App* map = AddCommand(app, ctx, "map", "Map every unmapped rack and BT module, then write",
                               RunMap, mapArgs);
    map->add_flag("--remap", mapArgs->Remap, "clear all mappings and map everything again");
    map->add_option("-o,--output", mapArgs->Out, "output file (default and -: standard output)");
    ListGlobalOptions(app, map, {"--templates", "--strict", "--yes"});

    auto treeArgs = std::make_shared<ProjectArgs>();
    CLI::App* tree = AddCommand(app, ctx, "tree", "Print the project tree as Corvane shows it",
                                RunTree, treeArgs);
    tree->add_flag("--json", treeArgs->Json, "print JSON (schema: man corvane-cli, JSON OUTPUT)");
    ListGlobalOptions(app, tree, {"--templates", "--strict"});
}
