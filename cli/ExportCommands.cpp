/*
 * Registers export-aliases and params, each with an argument struct held by a shared pointer that
 * the command's callback keeps alive and fills ctx.ExitCode from. export-aliases checks its
 * options against the export dialog's limits before loading the project, then writes the alias
 * list to standard output itself or hands the file to ExportAliasFile. params decodes one BT
 * module's configuration words with the template of its type into controls, then lists them as
 * text or JSON, or edits them with each --set, encodes them all again and saves the project. Every
 * usage check comes before the project is read, so a bad option never consumes standard input.
 */
#include "ExportCommands.h"

#include "Addressing.h"
#include "AliasExport.h"
#include "BlockMapping.h"
#include "BtModTemplate.h"
#include "CliOutput.h"
#include "CliProject.h"
#include "CliUsage.h"
#include "FormatText.h"
#include "JsonOutput.h"
#include "ParmCodec.h"
#include "ProjectTemplateCheck.h"
#include "TemplateFiles.h"
#include "TreeLabels.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <sstream>
#include <vector>

namespace {

// The defaults here are the ones the help texts name; Prefix and BaseTag can still be set empty,
// since their options take zero or one value.
struct ExportArgs {
    std::string File;
    std::string Out;
    std::string Prefix = "RIO_";
    std::string BaseTag = "NoName";
    bool InputOnly = false;
    bool NoDiagnostics = false;
    bool Telva2 = true; // the application's initial TELVA2
};

// "-o -": the same file on standard output, after the same refusal.
int ExportToStandardOutput(CliContext& ctx, const ExportArgs& args, const CExpDlg& options,
                           RioConfigModel& model) {
    // A non-empty text from CheckAllMapped ends the export with a stop message and ExitFailed
    // before any alias line is built or printed.
    std::string unmapped = CheckAllMapped(model);
    if (!unmapped.empty()) {
        ctx.Prompt.Ask(unmapped, "Check Scheduled Addresses", MsgButtons::Ok, MsgIcon::Stop);
        return ExitFailed;
    }
    // The whole alias list is built in memory and then written once, so standard output gets it in
    // one piece.
    std::string text;
    WriteAliasLines(model, options, args.Telva2, ctx.Options.TemplatesDir, ctx.Templates,
                    ctx.Prompt, text);
    return WriteOutput(ctx, "-", text) ? ExitSuccess : ExitFailed;
}

int RunExportAliases(CliContext& ctx, const ExportArgs& args) {
    // The output path and base tag go through MakeExpDlg; the rest is copied from the flags, with
    // DiagCounters the inverse of --no-diagnostics.
    CExpDlg wanted = MakeExpDlg(args.Out, args.BaseTag);
    wanted.AliasPrefix = args.Prefix;
    wanted.InputOnly = args.InputOnly;
    wanted.DiagCounters = !args.NoDiagnostics;
    // The dialog's limits hold here too: its OK would refuse the same values.
    ExpDlgCheck check = CheckExpDlg(wanted);
    if (check.Field != ExpField::None) {
        // Maps the field CheckExpDlg refused to the option that set it: FileName to -o,
        // AliasPrefix to --prefix, any other field to --base-tag; a refused prefix gives
        // "--prefix: " followed by the check's message.
        const char* option = check.Field == ExpField::FileName      ? "-o"
                             : check.Field == ExpField::AliasPrefix ? "--prefix"
                                                                    : "--base-tag";
        return UsageError("export-aliases", std::string(option) + ": " + check.Message);
    }
    // Loaded only after the options passed their check, so a refused option costs no read of the
    // project.
    auto model = MakeProjectModel();
    if (!LoadProject(ctx, args.File, *model)) {
        return ExitFailed;
    }
    // "-" bypasses ExportAliasFile; every other path is written by it.
    if (args.Out == "-") {
        return ExportToStandardOutput(ctx, args, wanted, *model);
    }
    AliasExportState state{args.Out, args.BaseTag, args.Telva2};
    // ExportAliasFile gets the options through the callback: it overwrites the dialog it is given
    // with the values checked above and returns true.
    bool written = ExportAliasFile(
        *model, state, ctx.Options.TemplatesDir, ctx.Templates,
        [&wanted](CExpDlg& dlg) {
            dlg = wanted;
            return true;
        },
        ctx.Prompt);
    return written ? ExitSuccess : ExitFailed;
}

// Sets keeps the --set values in the order given; they are applied in that order, so a later --set
// of the same parameter overwrites an earlier one.
struct ParamsArgs {
    std::string File;
    std::string Module;
    std::vector<std::string> Sets;
    std::string Out;
    bool Json = false;
};

// "RR,G,S": the rack in octal (00..76), I/O group 0..7, slot 0..1.
bool ParseModuleAddress(const std::string& text, unsigned& btIndex) {
    unsigned rack = 0, group = 0, slot = 0;
    char end = 0;
    // The trailing %c must find nothing for the count to be 3, so "17,3,1," (4 fields) is refused;
    // %o reads the rack as octal, so "17,3,1" gives rack 15, group 3, slot 1.
    if (std::sscanf(text.c_str(), "%o,%u,%u%c", &rack, &group, &slot, &end) != 3) {
        return false;
    }
    // The character check refuses what sscanf alone would let through, such as spaces, signs or
    // the digits 8 and 9.
    if (text.find_first_not_of("01234567,") != std::string::npos || rack >= RackCount ||
        group > 7 || slot > 1) {
        return false;
    }
    btIndex = BtIndex(rack, group, slot);
    return true;
}

// Strips spaces and tabs from both ends; a text of only those gives "".
std::string Trimmed(const std::string& text) {
    std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) {
        return "";
    }
    std::size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

// The parameter named by "desc=value"; a desc may itself hold "=", so every
// "=" is tried from the left. Returns the parameter's index or -1.
int FindSetParm(const BtModTemplate& tpl, const std::string& set, std::string& value) {
    // With a parameter named "A=B" and the set "A=B=5", the first "=" gives desc "A"; if no
    // parameter is named "A", the second gives desc "A=B" and value "5".
    for (std::size_t eq = set.find('='); eq != std::string::npos; eq = set.find('=', eq + 1)) {
        std::string desc = Trimmed(set.substr(0, eq));
        for (unsigned i = 0; i < tpl.ParmCount; ++i) {
            if (desc == tpl.Parms[i].Desc) {
                value = Trimmed(set.substr(eq + 1));
                return static_cast<int>(i);
            }
        }
    }
    return -1;
}

// An exact, case-sensitive match against the choice texts; -1 when none matches.
int FindChoice(const BtModParm& parm, const std::string& text) {
    for (unsigned c = 0; c < parm.SelCount; ++c) {
        if (text == parm.Choices[c].Text) {
            return static_cast<int>(c);
        }
    }
    return -1;
}

// The choices joined with ", ", for the message that refuses a value.
std::string ChoiceList(const BtModParm& parm) {
    std::string list;
    for (unsigned c = 0; c < parm.SelCount; ++c) {
        list += (c ? ", " : "") + std::string(parm.Choices[c].Text);
    }
    return list;
}

// The parameters' names and texts come from the template file.
void PrintParms(CliContext& ctx, const BtModTemplate& tpl,
                const std::vector<ParmControl>& controls) {
    std::string text;
    // controls[i] belongs to tpl.Parms[i]: DecodeParms builds one control per parameter in
    // template order.
    for (unsigned i = 0; i < controls.size(); ++i) {
        const BtModParm& parm = tpl.Parms[i];
        std::string shown = controls[i].Text;
        if (parm.Kind == ParmKindSelect) {
            // A select shows the text of its chosen entry, or "(none)" when its Choice is
            // negative; every other kind shows the control's text as decoded.
            shown = controls[i].Choice < 0 ? "(none)" : parm.Choices[controls[i].Choice].Text;
        }
        text += ForTerminal(ctx, parm.Desc) + " = " + ForTerminal(ctx, shown) + "\n";
    }
    PrintOut(ctx, text);
}

// The "kind" strings of the --json listing; any kind byte not named here becomes "unknown".
const char* ParmKindName(std::uint8_t kind) {
    switch (kind) {
    case ParmKindSelect:
        return "select";
    case ParmKindBinUns:
        return "bin_uns";
    case ParmKindBinSgn:
        return "bin_sgn";
    case ParmKindBcdUns:
        return "bcd_uns";
    case ParmKindBcdSgn:
        return "bcd_sgn";
    default:
        return "unknown";
    }
}

// A value the editor shows as a decimal number is a number; anything else
// (a BCD field holding a digit above 9) stays the text the editor shows.
Json ParmValueJson(const std::string& text) {
    char* end = nullptr;
    errno = 0;
    // strtol in base 10: "42" gives 42 and "-7" gives -7, while "1A" (text left over), "" or a
    // value beyond long's range (errno set) stay strings.
    const long value = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || errno != 0) {
        return Json(text);
    }
    return Json(value);
}

Json ParmJson(const BtModParm& parm, const ParmControl& control) {
    Json item = {{"desc", std::string(parm.Desc)}, {"kind", ParmKindName(parm.Kind)}};
    // Numeric kinds carry their text as a number where possible, plus the template's min and max;
    // selects carry the chosen text, its index and every choice instead.
    if (parm.Kind != ParmKindSelect) {
        item["value"] = ParmValueJson(control.Text);
        item["min"] = parm.MinVal;
        item["max"] = parm.MaxVal;
        return item;
    }
    Json choices = Json::array();
    for (unsigned c = 0; c < parm.SelCount; ++c) {
        choices.push_back(
            Json{{"text", std::string(parm.Choices[c].Text)}, {"value", parm.Choices[c].Value}});
    }
    // Without a choice both value and choice are null, never a missing key.
    item["value"] =
        control.Choice < 0 ? Json(nullptr) : Json(std::string(parm.Choices[control.Choice].Text));
    item["choice"] = control.Choice < 0 ? Json(nullptr) : Json(control.Choice);
    item["choices"] = std::move(choices);
    return item;
}

Json ParamsJson(const RioConfigModel& model, unsigned btIndex, const BtModTemplate& tpl,
                const std::vector<ParmControl>& controls) {
    Json parms = Json::array();
    for (unsigned i = 0; i < controls.size(); ++i) {
        parms.push_back(ParmJson(tpl.Parms[i], controls[i]));
    }
    return Json{{"module", SlotName(btIndex)},
                {"bt_index", btIndex},
                {"type", ModuleTypeName(model, btIndex)},
                {"parameters", std::move(parms)}};
}

// The checks run in order: module address, --json with --set, then each --set having an "="; all
// three are usage errors before the project is loaded.
int RunParams(CliContext& ctx, const ParamsArgs& args) {
    unsigned btIndex = 0;
    if (!ParseModuleAddress(args.Module, btIndex)) {
        return UsageError("params",
                          "--module: '" + args.Module +
                              "' is not RR,G,S (rack 00-76 in octal, group 0-7, slot 0-1)");
    }
    if (args.Json && !args.Sets.empty()) {
        return UsageError("params", "--json lists the parameters; it does not go with --set");
    }
    for (const std::string& set : args.Sets) {
        if (set.find('=') == std::string::npos) {
            return UsageError("params", "--set: '" + set + "' is not \"desc=value\"");
        }
    }
    auto model = MakeProjectModel();
    if (!LoadProject(ctx, args.File, *model)) {
        return ExitFailed;
    }
    if (!IsBtPresent(*model, btIndex)) {
        // The address is printed back in the RR,G,S form, so "17,3,1" reports R17_G3_S1.
        SayLine("params", FormatText("no BT module at R%02o_G%o_S%o", BtRack(btIndex),
                                     BtIoGroup(btIndex), BtSlot(btIndex)));
        return ExitFailed;
    }
    const std::string type = ModuleTypeName(*model, btIndex);
    // The template is looked up by the module's type name in the templates folder; a failure is
    // shown against that template's file path.
    const TemplateLookup found = ctx.Templates.Find(ctx.Options.TemplatesDir, type);
    if (!found.Error.empty()) {
        ctx.Prompt.AskAboutFile(TemplateFilePath(ctx.Options.TemplatesDir, type), found.Error,
                                "Load BT Module Template", MsgButtons::Ok, MsgIcon::Exclamation);
        return ExitFailed;
    }
    const BtModTemplate* tpl = found.Template.get();
    CfgWords words;
    // A local copy of the module's words is decoded and encoded; CfgDataTbl changes only after
    // encoding succeeds.
    std::memcpy(words, model->CfgDataTbl[btIndex], sizeof(words));
    std::vector<ParmControl> controls = DecodeParms(*tpl, words);
    // Both listings return without saving anything.
    if (args.Json) {
        PrintJson(ctx, ParamsJson(*model, btIndex, *tpl, controls));
        return ExitSuccess;
    }
    if (args.Sets.empty()) {
        PrintParms(ctx, *tpl, controls);
        return ExitSuccess;
    }
    // A --set that is no "desc=value" is a usage error; one the template
    // refuses (no such parameter, no such choice, a value out of range) is
    // refused as the dialog would refuse it.
    for (const std::string& set : args.Sets) {
        std::string value;
        int index = FindSetParm(*tpl, set, value);
        if (index < 0) {
            SayLine("params", "--set: no parameter of '" + std::string(tpl->Name) +
                                  "' is named by '" + set + "'");
            return ExitFailed;
        }
        const BtModParm& parm = tpl->Parms[index];
        if (parm.Kind == ParmKindSelect) {
            int choice = FindChoice(parm, value);
            if (choice < 0) {
                SayLine("params", "--set: '" + value + "' is not a choice of '" + parm.Desc +
                                      "' (" + ChoiceList(parm) + ")");
                return ExitFailed;
            }
            // A select stores the index of the matched choice; other kinds store the text as
            // given, leaving its range to EncodeParms.
            controls[index].Choice = choice;
        } else {
            controls[index].Text = value;
        }
    }
    // Every parameter is encoded again from its control, as the dialog's OK does.
    if (!EncodeParms(*tpl, controls, words, ctx.Prompt)) {
        return ExitFailed;
    }
    std::memcpy(model->CfgDataTbl[btIndex], words, sizeof(words));
    return SaveProject(ctx, *model, args.Out) ? ExitSuccess : ExitFailed;
}

} // namespace

// ctx is captured by reference in every callback, so it must outlive the parse of app.
void RegisterExportCommands(CLI::App& app, CliContext& ctx) {
    auto exp = std::make_shared<ExportArgs>();
    CLI::App* exportCmd =
        app.add_subcommand("export-aliases", "Write the controller alias file of a project");
    exportCmd->add_option("FILE", exp->File, "project file (.TelvaAbRioScan), - for standard input")
        ->required();
    exportCmd
        ->add_option("-o,--output", exp->Out, "alias file to write (.csv), - for standard output")
        ->required();
    // An empty prefix or tag is a value of its own: --prefix= or --prefix "".
    exportCmd->add_option("--prefix", exp->Prefix, "alias prefix (default: RIO_)")->expected(0, 1);
    exportCmd
        ->add_option("--base-tag", exp->BaseTag, "the controller's module tag (default: NoName)")
        ->expected(0, 1);
    exportCmd->add_flag("--input-only", exp->InputOnly, "leave out every output word");
    exportCmd->add_flag("--no-diagnostics", exp->NoDiagnostics,
                        "leave out the diagnostic counter comments");
    // One flag pair: --telva2 sets Telva2 true, --no-telva2 sets it false; without either it keeps
    // the struct's true.
    exportCmd->add_flag("--telva2,!--no-telva2", exp->Telva2,
                        "the module is a TELVA2 (default) or not");
    exportCmd->callback([&ctx, exp] { ctx.ExitCode = RunExportAliases(ctx, *exp); });
    ListGlobalOptions(app, exportCmd, {"--templates", "--strict"});

    auto params = std::make_shared<ParamsArgs>();
    CLI::App* paramsCmd = app.add_subcommand("params", "List or set the parameters of a BT module");
    paramsCmd
        ->add_option("FILE", params->File, "project file (.TelvaAbRioScan), - for standard input")
        ->required();
    paramsCmd->add_option("--module", params->Module, "the module's slot RR,G,S (rack in octal)")
        ->required();
    paramsCmd->add_option("--set", params->Sets,
                          "\"desc=value\": a new value (repeatable); the project is written");
    paramsCmd->add_option("-o,--output", params->Out,
                          "project file to write with --set (default and -: standard output)");
    paramsCmd->add_flag("--json", params->Json,
                        "list the parameters as JSON (schema: man corvane-cli, JSON OUTPUT)");
    paramsCmd->callback([&ctx, params] { ctx.ExitCode = RunParams(ctx, *params); });
    ListGlobalOptions(app, paramsCmd, {"--templates", "--strict"});
}
