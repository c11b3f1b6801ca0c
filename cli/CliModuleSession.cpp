#include "CliModuleSession.h"

#include "CliOutput.h"
#include "Socket.h"

#include <iostream>

bool ParseIp(const std::string& text, std::uint32_t& address) {
    return ParseIPv4(text, address);
}

int BadIp(const std::string& command, const std::string& text) {
    return Complain(command, "--ip: '" + text + "' is not an IPv4 address (A.B.C.D)", ExitUsage);
}

void CliOperationHooks::ScanProgress(unsigned poll, unsigned maxPolls) {
    std::cerr << "AutoScan: poll " << poll << " of " << maxPolls << '\n';
}

void CliOperationHooks::BackupSaved(const std::string& path) {
    Complain("Backup", "saved '" + path + "'", ExitSuccess);
}

ModuleOperationContext ModuleSession::Context(CliContext& ctx) {
    return ModuleOperationContext{*Model,    Connection, App,       ctx.Prompt,
                                  Notify,    Hooks,      *Template, ctx.Options.TemplatesDir,
                                  HeardDrops};
}

bool OperationFailed(const CliContext& ctx) {
    return ctx.Prompt.ErrorShown || ctx.Prompt.Aborted;
}
