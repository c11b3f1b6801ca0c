#include "ProjectCommands.h"

#include "Addressing.h"
#include "BlockMapping.h"
#include "ChangeNotifications.h"
#include "CliProject.h"
#include "TreeLabels.h"

#include <iostream>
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

int RunCheck(CliContext& ctx, const ProjectArgs& args) {
    auto model = MakeProjectModel();
    if (!LoadProject(ctx, args.File, *model)) {
        return ExitFailed;
    }
    std::cout << Summary(*model) << '\n';
    return ExitSuccess;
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
void PrintTree(const RioConfigModel& m, std::ostream& out) {
    out << RootLabel(m) << '\n';
    for (unsigned rack = 0; rack < RackCount; ++rack) {
        if (!IsRackConfigured(m, rack)) {
            continue;
        }
        out << "  " << RackLabel(m, rack) << '\n';
        for (unsigned g = 0; g < 4; ++g) {
            unsigned s = SegIndex(rack, g);
            std::uint8_t b = m.Cfg.RackTbl[s];
            if (!(b & SegPresent)) {
                continue;
            }
            out << "    " << PartialRackLabel(m, s) << '\n';
            unsigned last = BtIndex(rack, (b & EndModGrpMask) * 2 + 1, 1);
            for (unsigned bt = BtIndex(rack, g * 2, 0); bt <= last; ++bt) {
                out << "      " << SlotLabel(m, bt) << '\n';
            }
        }
    }
}

int RunTree(CliContext& ctx, const ProjectArgs& args) {
    auto model = MakeProjectModel();
    if (!LoadProject(ctx, args.File, *model)) {
        return ExitFailed;
    }
    ComputeBlocksInUse(*model);
    PrintTree(*model, std::cout);
    return ExitSuccess;
}

using Runner = int (*)(CliContext&, const ProjectArgs&);

CLI::App* AddCommand(CLI::App& app, CliContext& ctx, const char* name, const char* description,
                     Runner run, std::shared_ptr<ProjectArgs> args) {
    CLI::App* sub = app.add_subcommand(name, description);
    sub->add_option("FILE", args->File, "project file (.TelvaAbRioScan)")->required();
    sub->callback([&ctx, run, args] { ctx.ExitCode = run(ctx, *args); });
    return sub;
}

} // namespace

void RegisterProjectCommands(CLI::App& app, CliContext& ctx) {
    AddCommand(app, ctx, "check", "Read a project with its templates and print a summary", RunCheck,
               std::make_shared<ProjectArgs>());

    auto formatArgs = std::make_shared<ProjectArgs>();
    CLI::App* format =
        AddCommand(app, ctx, "format", "Read a project and write it back", RunFormat, formatArgs);
    format->add_option("-o,--output", formatArgs->Out, "output file (default: standard output)");

    auto mapArgs = std::make_shared<ProjectArgs>();
    CLI::App* map = AddCommand(app, ctx, "map", "Map every unmapped rack and BT module, then write",
                               RunMap, mapArgs);
    map->add_flag("--remap", mapArgs->Remap, "clear all mappings and map everything again");
    map->add_option("-o,--output", mapArgs->Out, "output file (default: standard output)");

    AddCommand(app, ctx, "tree", "Print the project tree as Corvane shows it", RunTree,
               std::make_shared<ProjectArgs>());
}
