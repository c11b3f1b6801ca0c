#include "ProjectCommands.h"

#include "Addressing.h"
#include "BlockMapping.h"
#include "ChangeNotifications.h"
#include "CliOutput.h"
#include "CliProject.h"
#include "CliUsage.h"
#include "DownloadReadiness.h"
#include "TreeLabels.h"

#include <memory>

namespace {

struct ProjectArgs {
    std::string File;
    std::string Out;
    bool Remap = false;
};

// "racks: 3, partial racks: 4, BT modules: 5, unmapped items: 1"; an item
// (rack or BT module) counts as unmapped when either direction is.
std::string Summary(const RioConfigModel& m) {
    unsigned racks = 0;
    unsigned partialRacks = 0;
    unsigned modules = 0;
    unsigned unmapped = 0;
    for (unsigned r = 0; r < RackCount; ++r) {
        if (!IsRackConfigured(m, r)) {
            continue;
        }
        ++racks;
        const MapEntry& e = m.Cfg.RackMapTbl[r];
        unmapped += e.InpBlk == NotMapped || e.OutBlk == NotMapped;
    }
    for (unsigned s = 0; s < SegCount; ++s) {
        partialRacks += (m.Cfg.RackTbl[s] & SegPresent) != 0;
    }
    for (unsigned bt = 0; bt < BtCount; ++bt) {
        if (!IsBtPresent(m, bt)) {
            continue;
        }
        ++modules;
        const MapEntry& e = m.Cfg.BtMapTbl[bt];
        unmapped += e.InpBlk == NotMapped || e.OutBlk == NotMapped;
    }
    return "racks: " + std::to_string(racks) + ", partial racks: " + std::to_string(partialRacks) +
           ", BT modules: " + std::to_string(modules) +
           ", unmapped items: " + std::to_string(unmapped);
}

// Ready to download only when every item is mapped and every template
// loads; otherwise each problem on a line of its own after the summary.
int RunCheck(CliContext& ctx, const ProjectArgs& args) {
    auto model = MakeProjectModel();
    if (!LoadProject(ctx, args.File, *model)) {
        return ExitFailed;
    }
    auto tpl = std::make_unique<BtModTemplate>();
    std::vector<std::string> problems =
        FindDownloadProblems(*model, ctx.Options.TemplatesDir, *tpl);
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
    ComputeBlocksInUse(*model);
    PrintOut(ctx, TreeText(ctx, *model));
    return ExitSuccess;
}

using Runner = int (*)(CliContext&, const ProjectArgs&);

CLI::App* AddCommand(CLI::App& app, CliContext& ctx, const char* name, const char* description,
                     Runner run, std::shared_ptr<ProjectArgs> args) {
    CLI::App* sub = app.add_subcommand(name, description);
    sub->add_option("FILE", args->File, "project file (.TelvaAbRioScan), - for standard input")
        ->required();
    sub->callback([&ctx, run, args] { ctx.ExitCode = run(ctx, *args); });
    return sub;
}

} // namespace

void RegisterProjectCommands(CLI::App& app, CliContext& ctx) {
    CLI::App* check = AddCommand(
        app, ctx, "check",
        "Read a project with its templates, print a summary and what keeps it from a download",
        RunCheck, std::make_shared<ProjectArgs>());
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

    CLI::App* tree = AddCommand(app, ctx, "tree", "Print the project tree as Corvane shows it",
                                RunTree, std::make_shared<ProjectArgs>());
    ListGlobalOptions(app, tree, {"--templates", "--strict"});
}
