// corvane-cli: Corvane's project operations from the command line. Every
// message box becomes a line "CAPTION: TEXT" on standard error; the exit
// status is 0 on success, 1 when the operation failed or was refused (or
// its output could not be written), 2 on a usage error; compare, scan and
// diff exit 1 for differences and 3 when they could not compare.

#include "CliContext.h"
#include "CliUsage.h"
#include "CompareCommands.h"
#include "DiagCommand.h"
#include "ExportCommands.h"
#include "IoMapCommands.h"
#include "ModuleCommands.h"
#include "PlantCommands.h"
#include "Program.h"
#include "ProjectCommands.h"
#include "Signals.h"
#include "TemplatesLocation.h"

#include <CLI/CLI.hpp>

int main(int argc, char** argv) {
    // Past a file-size limit an output or the log fails like a full disk.
    IgnoreFileSizeLimit();
    CliContext ctx;
    ctx.Options.TemplatesDir = LocateTemplatesFolder(ExeDirectory());

    CLI::App app{"corvane-cli: batch work on TELVA AB-RIO scanner projects", "corvane-cli"};
    app.set_version_flag("--version", "corvane-cli " TELVA_VERSION);
    app.require_subcommand(1);
    // Common options may also follow the command.
    app.fallthrough();
    app.add_option("--templates", ctx.Options.TemplatesDir,
                   "folder of the BT module templates (default: Templates beside the program, "
                   "else the installed ones)")
        ->type_name("DIR");
    app.add_flag("--yes", ctx.Options.Yes,
                 "answer Yes to every question, without showing it (default: No)");
    app.add_flag("--strict", ctx.Options.Strict,
                 "answer Abort when a template fails to load (default: Ignore)");
    app.add_flag("--quiet", ctx.Options.Quiet, "leave out the auto-scan's poll lines");

    // One line per command group.
    RegisterProjectCommands(app, ctx);
    RegisterExportCommands(app, ctx);
    RegisterModuleCommands(app, ctx);
    RegisterDiagCommand(app, ctx);
    RegisterIoMapCommands(app, ctx);
    RegisterCompareCommands(app, ctx);
    RegisterPlantCommands(app, ctx);

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return ExitForParseError(app, e, argc, argv);
    }
    if (ctx.OutputFailed && ctx.ExitCode == ExitSuccess) {
        return ExitFailed;
    }
    return ctx.ExitCode;
}
