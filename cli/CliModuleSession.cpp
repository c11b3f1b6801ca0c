/*
 * Supplies the command line's side of a module operation: hooks that report progress and backups
 * as notes on the error stream, and a session that packs the parts it owns, together with the
 * run's prompter, templates and options, into one operation context.
 */
#include "CliModuleSession.h"

#include "CliOutput.h"
#include "ModuleBackup.h"

void CliOperationHooks::ScanProgress(unsigned poll, unsigned maxPolls) {
    if (!Quiet) {
        SayLine("AutoScan", "poll " + std::to_string(poll) + " of " + std::to_string(maxPolls));
    }
}

void CliOperationHooks::BackupSaved(const std::string& path) {
    SayLine("Backup", "saved '" + path + "'");
}

bool CliOperationHooks::DownloadWithoutBackup(Prompter& prompter, const std::string& reason) {
    prompter.Ask(reason + "\nNothing was downloaded; drop --backup to download without a backup.",
                 BackupCaption, MsgButtons::Ok, MsgIcon::Stop);
    // Always false, so the download stops instead of going on without the backup.
    return false;
}

void CliOperationHooks::NamedAfterModule(const std::string& name) {
    SayLine("Download Configuration",
            "the unnamed project is stored in the module as '" + name + "', the module's name");
}

ModuleOperationContext ModuleSession::Context(CliContext& ctx) {
    // Copied here, so Context must be called after the options are parsed.
    Hooks.Quiet = ctx.Options.Quiet;
    return ModuleOperationContext{*Model,    Connection, App,           ctx.Prompt,
                                  Notify,    Hooks,      ctx.Templates, ctx.Options.TemplatesDir,
                                  HeardDrops};
}

bool OperationFailed(const CliContext& ctx) {
    return ctx.Prompt.ErrorShown || ctx.Prompt.Aborted;
}
