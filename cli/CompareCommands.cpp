// The comparisons from the command line: two projects, a project and the
// module, a project's racks and the network the module's auto-scan hears.
// The list goes to standard output (or -o), as text or with --json; the
// exit status is 0 when there is no difference, 1 when there is one, 2 on a
// usage error and 3 when there was nothing to compare, so that a script
// tells "different" from "could not tell".
#include "CompareCommands.h"

#include "CliAddress.h"
#include "CliModuleSession.h"
#include "CliOutput.h"
#include "CliUsage.h"
#include "DifferenceReport.h"
#include "ModelComparison.h"
#include "ModuleComparison.h"

#include <memory>

namespace {

constexpr int ExitDifferent = 1;

const char* const ExitStatusHelp =
    "Exit status: 0 no difference, 1 differences, 2 usage error, 3 could not compare (a "
    "project or the module could not be read, or a template failed under --strict).\n";

struct CompareArgs {
    std::string Before; // the first project, or the project of compare and scan
    std::string After;
    std::string Ip;
    std::string Out;
    bool Json = false;
};

// Writes the list; 0 for none, 1 for some, 3 when it could not be written.
int Report(CliContext& ctx, const CompareArgs& args, const ModelDifferences& list,
           const DifferenceWords& words) {
    const std::string text =
        args.Json ? DifferencesJson(list, words) : DifferencesText(list, words);
    if (!WriteOutput(ctx, args.Out, text)) {
        return ExitNotCompared;
    }
    return list.empty() ? ExitSuccess : ExitDifferent;
}

int RunDiff(CliContext& ctx, const CompareArgs& args) {
    if (args.Before == "-" && args.After == "-") {
        return UsageError("diff", "only one of the two projects can come from standard input");
    }
    auto before = MakeProjectModel();
    auto after = MakeProjectModel();
    if (!LoadProject(ctx, args.Before, *before) || !LoadProject(ctx, args.After, *after)) {
        return ExitNotCompared;
    }
    const ModelDifferences list =
        CompareModels(*before, *after, ctx.Options.TemplatesDir, ctx.Templates);
    return Report(ctx, args, list, ChangeWords);
}

using ModuleComparison = bool (*)(ModuleOperationContext&, RioConfigModel&, ModelDifferences&);

// The project from the file, the module's side in a model of its own; what
// only the module has is "extra", what only the project has "missing".
int RunWithModule(CliContext& ctx, const CompareArgs& args, const char* command,
                  ModuleComparison compare) {
    ModuleSession session;
    if (std::string bad = ParseModuleIp(args.Ip, session.App.TelvaIp); !bad.empty()) {
        return UsageError(command, bad);
    }
    if (!LoadProject(ctx, args.Before, *session.Model)) {
        return ExitNotCompared;
    }
    ctx.Prompt.Reset();
    auto moduleSide = MakeProjectModel();
    ModelDifferences list;
    auto context = session.Context(ctx);
    if (!compare(context, *moduleSide, list)) {
        return ExitNotCompared;
    }
    return Report(ctx, args, list, ModuleWords);
}

// A project without a name takes the module's (a download of it would);
// that is said, not listed.
bool CompareAndNote(ModuleOperationContext& context, RioConfigModel& moduleModel,
                    ModelDifferences& differences) {
    if (!CompareWithModule(context, moduleModel, differences)) {
        return false;
    }
    const std::string note = UnnamedProjectNote(context.Model, moduleModel);
    if (!note.empty()) {
        SayLine("Compare with Module", note);
    }
    return true;
}

int RunCompare(CliContext& ctx, const CompareArgs& args) {
    return RunWithModule(ctx, args, "compare", CompareAndNote);
}

int RunScan(CliContext& ctx, const CompareArgs& args) {
    return RunWithModule(ctx, args, "scan", ScanAndCompare);
}

void AddOutput(CLI::App* command, CompareArgs& args) {
    command->add_flag("--json", args.Json,
                      "the differences as a JSON array (schema: man corvane-cli, JSON OUTPUT)");
    command->add_option("-o,--output", args.Out, "output file (default and -: standard output)");
}

void AddFooter(CLI::App& app, CLI::App* command, std::initializer_list<const char*> globals) {
    ListGlobalOptions(app, command, globals);
    command->footer(command->get_footer() + "\n" + ExitStatusHelp);
}

void AddProject(CLI::App* command, CompareArgs& args) {
    command->add_option("FILE", args.Before, "project file (.TelvaAbRioScan), - for standard input")
        ->required();
}

} // namespace

void RegisterCompareCommands(CLI::App& app, CliContext& ctx) {
    auto diff = std::make_shared<CompareArgs>();
    CLI::App* diffCmd = app.add_subcommand("diff", "List the differences between two projects");
    diffCmd->add_option("A", diff->Before, "the project compared from, - for standard input")
        ->required();
    diffCmd->add_option("B", diff->After, "the project compared to, - for standard input")
        ->required();
    AddOutput(diffCmd, *diff);
    diffCmd->callback([&ctx, diff] { ctx.ExitCode = RunDiff(ctx, *diff); });
    AddFooter(app, diffCmd, {"--templates", "--strict"});

    auto compare = std::make_shared<CompareArgs>();
    CLI::App* compareCmd =
        app.add_subcommand("compare", "List the differences between a project and the "
                                      "configuration in the module; changes neither");
    AddProject(compareCmd, *compare);
    compareCmd->add_option("--ip", compare->Ip, "the module's address, A.B.C.D")->required();
    AddOutput(compareCmd, *compare);
    compareCmd->callback([&ctx, compare] { ctx.ExitCode = RunCompare(ctx, *compare); });
    AddFooter(app, compareCmd, {"--templates", "--strict"});

    auto scan = std::make_shared<CompareArgs>();
    CLI::App* scanCmd = app.add_subcommand(
        "scan", "Run the module's auto-scan and list the racks heard against the project's "
                "racks (extra, missing, other I/O groups); changes neither");
    AddProject(scanCmd, *scan);
    scanCmd->add_option("--ip", scan->Ip, "the module's address, A.B.C.D")->required();
    AddOutput(scanCmd, *scan);
    scanCmd->callback([&ctx, scan] { ctx.ExitCode = RunScan(ctx, *scan); });
    AddFooter(app, scanCmd, {"--templates", "--strict", "--quiet"});
}
