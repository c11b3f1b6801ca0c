#include "CliModuleSession.h"

#include "CliOutput.h"

void CliOperationHooks::ScanProgress(unsigned poll, unsigned maxPolls) {
    if (!Quiet) {
        SayLine("AutoScan", "poll " + std::to_string(poll) + " of " + std::to_string(maxPolls));
    }
}

void CliOperationHooks::BackupSaved(const std::string& path) {
    SayLine("Backup", "saved '" + path + "'");
}

ModuleOperationContext ModuleSession::Context(CliContext& ctx) {
    Hooks.Quiet = ctx.Options.Quiet;
    return ModuleOperationContext{*Model,    Connection, App,       ctx.Prompt,
                                  Notify,    Hooks,      *Template, ctx.Options.TemplatesDir,
                                  HeardDrops};
}

bool OperationFailed(const CliContext& ctx) {
    return ctx.Prompt.ErrorShown || ctx.Prompt.Aborted;
}
