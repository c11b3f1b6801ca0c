// The comparisons from the command line: two projects, a project and the
// module, a project's racks and the network the module's auto-scan hears.
// The list goes to standard output (or -o), as text or with --json; the
// exit status is 0 when there is no difference, 1 when there is one or the
// comparison failed, 2 on a usage error.
#include "CompareCommands.h"

#include "CliModuleSession.h"
#include "CliOutput.h"
#include "CliUsage.h"
#include "DifferenceReport.h"
#include "ModelComparison.h"
#include "ModuleComparison.h"

#include <memory>

namespace {

struct CompareArgs {
    std::string Before; // the first project, or the project of compare and scan
    std::string After;
    std::string Ip;
    std::string Out;
    bool Json = false;
};

// Writes the list; 0 for none, 1 for some, 1 when it could not be written.
int Report(CliContext& ctx, const CompareArgs& args, const ModelDifferences& list,
           const DifferenceWords& words) {
    const std::string text =
        args.Json ? DifferencesJson(list, words) : DifferencesText(list, words);
    if (!WriteOutput(ctx, args.Out, text)) {
        return ExitFailed;
    }
    return list.empty() ? ExitSuccess : ExitFailed;
}

int RunDiff(CliContext& ctx, const CompareArgs& args) {
    if (args.Before == "-" && args.After == "-") {
        return Complain("diff", "only one of the two projects can come from standard input",
                        ExitUsage);
    }
    auto before = MakeProjectModel();
    auto after = MakeProjectModel();
    if (!LoadProject(ctx, args.Before, *before) || !LoadProject(ctx, args.After, *after)) {
        return ExitFailed;
    }
    auto tpl = std::make_unique<BtModTemplate>();
    const ModelDifferences list = CompareModels(*before, *after, ctx.Options.TemplatesDir, *tpl);
    return Report(ctx, args, list, ChangeWords);
}

using ModuleComparison = bool (*)(ModuleOperationContext&, RioConfigModel&, ModelDifferences&);

// The project from the file, the module's side in a model of its own; what
// only the module has is "extra", what only the project has "missing".
int RunWithModule(CliContext& ctx, const CompareArgs& args, const char* command,
                  ModuleComparison compare) {
    ModuleSession session;
    if (!ParseIp(args.Ip, session.App.TelvaIp)) {
        return BadIp(command, args.Ip);
    }
    if (!LoadProject(ctx, args.Before, *session.Model)) {
        return ExitFailed;
    }
    ctx.Prompt.Reset();
    auto moduleSide = MakeProjectModel();
    ModelDifferences list;
    auto context = session.Context(ctx);
    if (!compare(context, *moduleSide, list)) {
        return ExitFailed;
    }
    return Report(ctx, args, list, ModuleWords);
}

int RunCompare(CliContext& ctx, const CompareArgs& args) {
    return RunWithModule(ctx, args, "compare", CompareWithModule);
}

int RunScan(CliContext& ctx, const CompareArgs& args) {
    return RunWithModule(ctx, args, "scan", ScanAndCompare);
}

void AddOutput(CLI::App* command, CompareArgs& args) {
    command->add_flag("--json", args.Json, "the differences as a JSON array");
    command->add_option("-o,--output", args.Out, "output file (default and -: standard output)");
}

void AddProject(CLI::App* command, CompareArgs& args) {
    command->add_option("FILE", args.Before, "project file (.TelvaAbRioScan), - for standard input")
        ->required();
}

} // namespace

void RegisterCompareCommands(CLI::App& app, CliContext& ctx) {
    auto diff = std::make_shared<CompareArgs>();
    CLI::App* diffCmd = app.add_subcommand(
        "diff", "List the differences between two projects (exit 0: none, 1: some)");
    diffCmd->add_option("A", diff->Before, "the project compared from, - for standard input")
        ->required();
    diffCmd->add_option("B", diff->After, "the project compared to, - for standard input")
        ->required();
    AddOutput(diffCmd, *diff);
    diffCmd->callback([&ctx, diff] { ctx.ExitCode = RunDiff(ctx, *diff); });
    ListGlobalOptions(app, diffCmd, {"--templates", "--strict"});

    auto compare = std::make_shared<CompareArgs>();
    CLI::App* compareCmd =
        app.add_subcommand("compare", "List the differences between a project and the "
                                      "configuration in the module; changes neither");
    AddProject(compareCmd, *compare);
    compareCmd->add_option("--ip", compare->Ip, "the module's address, A.B.C.D")->required();
    AddOutput(compareCmd, *compare);
    compareCmd->callback([&ctx, compare] { ctx.ExitCode = RunCompare(ctx, *compare); });
    ListGlobalOptions(app, compareCmd, {"--templates", "--strict"});

    auto scan = std::make_shared<CompareArgs>();
    CLI::App* scanCmd = app.add_subcommand(
        "scan", "Run the module's auto-scan and list the racks heard against the project's "
                "racks (extra, missing, other I/O groups); changes neither");
    AddProject(scanCmd, *scan);
    scanCmd->add_option("--ip", scan->Ip, "the module's address, A.B.C.D")->required();
    AddOutput(scanCmd, *scan);
    scanCmd->callback([&ctx, scan] { ctx.ExitCode = RunScan(ctx, *scan); });
    ListGlobalOptions(app, scanCmd, {"--templates", "--strict"});
}
