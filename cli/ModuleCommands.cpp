// corvane-cli's conversations with the module, through the same operations
// as Corvane's menu commands; the auto-scan's progress goes to stderr.
#include "ModuleCommands.h"

#include "CliAddress.h"
#include "CliModuleSession.h"
#include "CliOutput.h"
#include "CliUsage.h"
#include "JsonOutput.h"

#include <memory>

namespace {

// One per subcommand, held by a shared_ptr so that the option bindings, which write into it while
// the command line is parsed, and the callback, which reads it afterwards, see the same object.
// Json is used only by info, File only by download, Out by upload and autoconfigure, Verify and
// BackupFolder only by the two commands that download.
struct ModuleArgs {
    std::string Ip;
    std::string File;
    std::string Out;
    bool Json = false;
    bool Verify = false;
    std::string BackupFolder;
};

// The Run functions take an operation's outcome from the context after the call, not from the call
// itself.
bool Failed(const CliContext& ctx) {
    return OperationFailed(ctx);
}

// Copied into the session's state before the session's context is made and the operation runs, the
// order every caller keeps.
void UseSafeguards(const ModuleArgs& args, ModuleAppState& app) {
    app.VerifyDownload = args.Verify;
    app.BackupFolder = args.BackupFolder;
}

// The options that guard a download: the image read back and compared, and
// the module's configuration saved before it is replaced.
void AddSafeguards(CLI::App* command, ModuleArgs& args) {
    command->add_flag("--verify", args.Verify,
                      "read the configuration back after the download and compare it with what "
                      "was sent");
    // CLI::ExistingDirectory rejects a missing folder while the command line is parsed, so the
    // command never starts with a backup folder that is not there.
    command
        ->add_option("--backup", args.BackupFolder,
                     "first save the module's configuration as a project file in DIR; nothing "
                     "is downloaded when that fails")
        ->type_name("DIR")
        ->check(CLI::ExistingDirectory);
}

// The suffix follows the numeric type in info's plain output, with its leading blank; an unknown
// type gets nothing, so only the number shows.
const char* ModuleTypeText(std::uint32_t type) {
    if (type == ModuleTypeScanner) {
        return " (TELVA-AB-RIO-SCAN)";
    }
    if (type == ModuleTypeAdapter) {
        return " (TELVA-AB-RIO-VOZI)";
    }
    return "";
}

// CheckModule returns an error text, empty on success. The identity is printed whenever the module
// gave a nonzero type, even when the check failed, and the error is shown only after that, so a
// module of the wrong type is still named before the failure is reported.
int RunInfo(CliContext& ctx, const ModuleArgs& args) {
    ModuleSession session;
    if (std::string bad = ParseModuleIp(args.Ip, session.App.TelvaIp); !bad.empty()) {
        return UsageError("info", bad);
    }
    ModuleConnection& connection = session.Connection;
    std::string error = connection.CheckModule(session.App.TelvaIp);
    const ModuleInfo& info = connection.Info();
    // A module of the wrong type still names itself.
    if (info.ModuleType != 0 && args.Json) {
        PrintJson(ctx, ModuleInfoJson(info));
    } else if (info.ModuleType != 0) {
        PrintOut(ctx, "Name: " + ForTerminal(ctx, ModuleNameText(info)) + "\n" + "ModuleType: " +
                          std::to_string(info.ModuleType) + ModuleTypeText(info.ModuleType) + "\n" +
                          "Generation: " + std::to_string(unsigned{info.Generation}) +
                          (IsTelva2(info) ? " (TELVA2)" : "") + "\n");
    }
    // Closed on both paths, before the error is shown and the exit status chosen.
    connection.Disconnect();
    if (!error.empty()) {
        ctx.Prompt.Ask(error, "TELVA-IP Check", MsgButtons::Ok, MsgIcon::Stop);
        return ExitFailed;
    }
    return ExitSuccess;
}

// A project that does not load ends the command before the module is contacted; the failure is
// reported by LoadProject, not here.
int RunDownload(CliContext& ctx, const ModuleArgs& args) {
    ModuleSession session;
    if (std::string bad = ParseModuleIp(args.Ip, session.App.TelvaIp); !bad.empty()) {
        return UsageError("download", bad);
    }
    if (!LoadProject(ctx, args.File, *session.Model)) {
        return ExitFailed;
    }
    UseSafeguards(args, session.App);
    // The prompt's state is reset before the operation asks its own questions, as autoconfigure
    // does before its confirmation.
    ctx.Prompt.Reset();
    auto context = session.Context(ctx);
    DownloadConfiguration(context);
    return Failed(ctx) ? ExitFailed : ExitSuccess;
}

// Nothing is written when the upload fails; -o - sends the project to standard output.
int RunUpload(CliContext& ctx, const ModuleArgs& args) {
    ModuleSession session;
    if (std::string bad = ParseModuleIp(args.Ip, session.App.TelvaIp); !bad.empty()) {
        return UsageError("upload", bad);
    }
    auto context = session.Context(ctx);
    UploadConfiguration(context);
    // A failed upload leaves an empty project, which is not worth a file.
    if (Failed(ctx)) {
        return ExitFailed;
    }
    return SaveProject(ctx, *session.Model, args.Out) ? ExitSuccess : ExitFailed;
}

int RunAutoConfigure(CliContext& ctx, const ModuleArgs& args) {
    ModuleSession session;
    if (std::string bad = ParseModuleIp(args.Ip, session.App.TelvaIp); !bad.empty()) {
        return UsageError("autoconfigure", bad);
    }
    // The scan's result is downloaded at once: the module's stored
    // configuration goes, so ask as every destructive step asks.
    ctx.Prompt.Reset();
    ctx.Prompt.Ask("The RIO configuration stored in the module at " + args.Ip +
                       " will be replaced by the network its auto-scan finds.\nAre you sure?",
                   "AutoConfigure", MsgButtons::YesNo, MsgIcon::Warning);
    // A declined confirmation ends the command with ExitFailed before any safeguard is set or the
    // module is contacted.
    if (ctx.Prompt.Declined) {
        return ExitFailed;
    }
    UseSafeguards(args, session.App);
    auto context = session.Context(ctx);
    AutoConfigure(context);
    if (Failed(ctx)) {
        return ExitFailed;
    }
    return SaveProject(ctx, *session.Model, args.Out) ? ExitSuccess : ExitFailed;
}

// Only its presence is checked here; ParseModuleIp checks the form later and returns a nonempty
// text on a bad address, which each command turns into a usage error.
void AddIp(CLI::App* command, ModuleArgs& args) {
    command->add_option("--ip", args.Ip, "the module's address, A.B.C.D")->required();
}

} // namespace

// ctx is captured by reference in every callback, so it must outlive the parse and the callbacks;
// each callback leaves its result in ctx.ExitCode.
void RegisterModuleCommands(CLI::App& app, CliContext& ctx) {
    auto info = std::make_shared<ModuleArgs>();
    CLI::App* infoCmd = app.add_subcommand("info", "Show the identity of the module");
    AddIp(infoCmd, *info);
    infoCmd->add_flag("--json", info->Json, "print JSON (schema: man corvane-cli, JSON OUTPUT)");
    infoCmd->callback([&ctx, info] { ctx.ExitCode = RunInfo(ctx, *info); });

    auto download = std::make_shared<ModuleArgs>();
    CLI::App* downloadCmd =
        app.add_subcommand("download", "Send a project to the module (Download Configuration)");
    downloadCmd
        ->add_option("FILE", download->File, "project file (.TelvaAbRioScan), - for standard input")
        ->required();
    AddIp(downloadCmd, *download);
    AddSafeguards(downloadCmd, *download);
    downloadCmd->callback([&ctx, download] { ctx.ExitCode = RunDownload(ctx, *download); });
    ListGlobalOptions(app, downloadCmd, {"--templates", "--strict"});

    auto upload = std::make_shared<ModuleArgs>();
    CLI::App* uploadCmd =
        app.add_subcommand("upload", "Read the module's configuration into a project file");
    AddIp(uploadCmd, *upload);
    uploadCmd
        ->add_option("-o,--output", upload->Out, "project file to write, - for standard output")
        ->required();
    uploadCmd->callback([&ctx, upload] { ctx.ExitCode = RunUpload(ctx, *upload); });
    ListGlobalOptions(app, uploadCmd, {"--templates", "--strict"});

    auto autoconfigure = std::make_shared<ModuleArgs>();
    CLI::App* autoCmd = app.add_subcommand(
        "autoconfigure", "Let the module scan the RIO network; map, download and save the result");
    AddIp(autoCmd, *autoconfigure);
    autoCmd
        ->add_option("-o,--output", autoconfigure->Out,
                     "project file to write, - for standard output")
        ->required();
    AddSafeguards(autoCmd, *autoconfigure);
    autoCmd->callback(
        [&ctx, autoconfigure] { ctx.ExitCode = RunAutoConfigure(ctx, *autoconfigure); });
    ListGlobalOptions(app, autoCmd, {"--yes", "--quiet"});
}
