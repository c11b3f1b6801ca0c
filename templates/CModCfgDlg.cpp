/*
 * Drives the I/O module properties dialog through one CModCfgDlg value. OpenModCfgDlg copies a
 * slot's BT module record and configuration words into it, lists "Discrete" and the template
 * names, selects the module's type and loads its template. Choosing a type or a mode, and
 * "&Configure", then rework the working lengths and words from the template held in dlg.Template.
 * ModCfgAccept checks the texts and lengths and builds the working record, and ApplyModCfgDlg
 * writes the record and words back, freeing each mapping whose length changed.
 * EditModuleProperties chains these: it opens the dialog, runs it, and applies the result only on
 * OK.
 */
#include "CModCfgDlg.h"

#include "Addressing.h"
#include "BlockMapping.h"
#include "ChangeNotifications.h"
#include "FormatText.h"
#include "LineTokenizer.h"
#include "PlatformNotices.h"
#include "ProjectTemplateCheck.h"
#include "Prompter.h"
#include "RioConfigModel.h"
#include "TemplateFiles.h"

#include <cctype>
#include <cstring>

namespace {
const char* const LoadTemplateCaption = "Load BT Module Template";

// Strings of different sizes never match. Each byte goes to tolower as unsigned char, so bytes
// above 127 are never passed in as negative values.
bool SameTextIgnoringCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

// An empty string stands for "Discrete" or for a stale index, so callers never index Types out of
// range.
std::string SelectedType(const CModCfgDlg& dlg) {
    return IsTypeSelected(dlg) ? dlg.Types[dlg.TypeIndex] : std::string();
}

// Loads the selected type's template; a failure is shown and leaves the
// dialog with an empty template.
bool LoadSelectedTemplate(CModCfgDlg& dlg, TemplateCache& templates, Prompter& prompter) {
    // The lookup gives either an Error text or a template. On error, dlg.Template is reset so that
    // later readers such as ModCfgChooseMode see the empty template and not the previous type's.
    TemplateLookup found = templates.Find(dlg.TemplatesDir, SelectedType(dlg));
    if (!found.Error.empty()) {
        dlg.Template = EmptyTemplate();
        prompter.Ask(found.Error, LoadTemplateCaption, MsgButtons::Ok, MsgIcon::Exclamation);
        return false;
    }
    dlg.Template = std::move(found.Template);
    return true;
}

// A list without a selection keeps the record's own length.
std::uint8_t ChosenLength(int selection, std::uint8_t own) {
    // For example, selection 12 gives 12. Selection -1, which LengthEntry sets for a stored length
    // above 64, gives the record's own value.
    return selection >= 0 ? static_cast<std::uint8_t>(selection) : own;
}

int LengthEntry(unsigned length) {
    // Lengths 0..64 are their own list indexes, so a selection is the length itself. A larger
    // stored length has no entry and shows as -1.
    return length <= ModuleLengthMax ? static_cast<int>(length) : -1;
}

void ListTypes(CModCfgDlg& dlg, Prompter& prompter) {
    // "Discrete" always sits at index 0, which TypeIndex 0 and IsTypeSelected rely on. Earlier
    // entries are dropped.
    dlg.Types.assign(1, DiscreteTypeEntry);
    for (const std::string& name : ListTemplateNames(dlg.TemplatesDir)) {
        // A rejected name is reported and skipped, so no listed type can be chosen that is longer
        // than TemplateNameMaxChars.
        if (name.size() > TemplateNameMaxChars) {
            prompter.Ask("BT Module Template File Name too long (15 chars max)",
                         "Load BT Module Templates", MsgButtons::Ok, MsgIcon::Exclamation);
            continue;
        }
        // The project file quotes the type: a module of this type would be
        // saved as a line that never reads back.
        if (!CanStandBetweenQuotes(name)) {
            prompter.Ask(FormatText("BT Module Template File Name '%s' Invalid (no '\"' or "
                                    "line break)",
                                    name.c_str()),
                         "Load BT Module Templates", MsgButtons::Ok, MsgIcon::Exclamation);
            continue;
        }
        dlg.Types.push_back(name);
    }
}

// The module's own type among the templates; without one the slot shows
// "Discrete" and the working record is no BT module any more.
void SelectModuleType(CModCfgDlg& dlg, const std::string& type, Prompter& prompter) {
    // A record without BtFlagPresent keeps "Discrete" silently.
    dlg.TypeIndex = 0;
    if ((dlg.Rec.BtFlags & BtFlagPresent) == 0) {
        return;
    }
    // The same name in another letter case only counts when the exact name
    // is not listed: a file system may hold both.
    for (bool exact : {true, false}) {
        for (std::size_t i = 1; i < dlg.Types.size(); ++i) {
            if (exact ? dlg.Types[i] == type : SameTextIgnoringCase(dlg.Types[i], type)) {
                dlg.TypeIndex = static_cast<int>(i);
                return;
            }
        }
    }
    // If no listed type matches, the working record stops being a BT module. Accepting the dialog
    // then frees both of its mappings in ApplyModCfgDlg.
    dlg.Rec.BtFlags &= ~BtFlagPresent;
    prompter.Ask("Module Template Not Found", "Set Module Type", MsgButtons::Ok,
                 MsgIcon::Exclamation);
}

void FreeChangedSide(RioConfigModel& model, Dir dir, unsigned oldLength, bool release,
                     std::uint8_t& block, std::uint8_t offset) {
    // A side is released only when asked to and only when it is mapped. Setting the block to
    // NotMapped afterwards stops the same range from being freed a second time.
    if (!release || block == NotMapped) {
        return;
    }
    FreeRange(model, dir, oldLength, block, offset);
    block = NotMapped;
}
} // namespace

std::string ModCfgDlgTitle(unsigned btIndex) {
    // Rack, group and slot are printed in octal, with the rack padded to two digits.
    return FormatText("I/O Module Properties - R%02o_G%o_S%o", BtRack(btIndex), BtIoGroup(btIndex),
                      BtSlot(btIndex));
}

bool IsTypeSelected(const CModCfgDlg& dlg) {
    // Index 0 is "Discrete", so only 1..size-1 name a template. An index beyond a shrunken list
    // counts as no type.
    return dlg.TypeIndex > 0 && dlg.TypeIndex < static_cast<int>(dlg.Types.size());
}

ModCfgEnabling ModCfgEnablingFor(const CModCfgDlg& dlg) {
    if (!IsTypeSelected(dlg)) {
        return ModCfgEnabling{false, false, false, false, false};
    }
    // Exact and case-sensitive: only this one template is the generic module.
    bool generic = SelectedType(dlg) == GenericBtModuleType;
    // Update times are editable only in Auto and Semi-Auto, and Configure only in Auto. Outside
    // Manual, the lengths unlock only for the generic type. The configuration-length list is never
    // enabled.
    switch (dlg.ModeRadio) {
    case RadioAuto:
        return ModCfgEnabling{true, true, generic, false, true};
    case RadioSemiAuto:
        return ModCfgEnabling{true, true, generic, false, false};
    default: // Manual, or a mode the radios cannot show
        return ModCfgEnabling{true, false, true, false, false};
    }
}

void OpenModCfgDlg(CModCfgDlg& dlg, const RioConfigModel& model, unsigned btIndex,
                   const std::string& templatesDir, TemplateCache& templates, Prompter& prompter) {
    // Resetting the whole value first drops the template, types and texts left over from an
    // earlier use of the same object.
    dlg = CModCfgDlg{};
    dlg.BtIndex = btIndex;
    dlg.TemplatesDir = templatesDir;
    dlg.Rec = model.Cfg.BtMod[btIndex];
    std::memcpy(dlg.Words, model.CfgDataTbl[btIndex], sizeof dlg.Words);

    ListTypes(dlg, prompter);
    SelectModuleType(dlg, ModuleTypeName(model, btIndex), prompter);

    // Mode = 2 - radio. For example, Mode 0 selects radio 2, "Manual". A mode above BtModeAuto
    // selects no radio (-1).
    dlg.ModeRadio = dlg.Rec.Mode <= BtModeAuto ? 2 - dlg.Rec.Mode : -1;
    dlg.BtrTme = std::to_string(dlg.Rec.BtrTme);
    dlg.BtwTme = std::to_string(dlg.Rec.BtwTme);
    dlg.BtrLen = LengthEntry(dlg.Rec.BtrLen);
    dlg.BtwLen = LengthEntry(dlg.Rec.BtwLen);
    dlg.CfgLen = LengthEntry(dlg.Rec.CfgLen);

    // Only a listed type loads a template. "Discrete" keeps the empty template given by the
    // member's default.
    if (IsTypeSelected(dlg)) {
        LoadSelectedTemplate(dlg, templates, prompter);
    }
}

void ModCfgChooseType(CModCfgDlg& dlg, int typeIndex, TemplateCache& templates,
                      Prompter& prompter) {
    // An index outside the list is ignored. Index 0 records "Discrete" but leaves the words,
    // lengths and mode as they were.
    if (typeIndex < 0 || typeIndex >= static_cast<int>(dlg.Types.size())) {
        return;
    }
    dlg.TypeIndex = typeIndex;
    if (!IsTypeSelected(dlg)) {
        return;
    }
    LoadSelectedTemplate(dlg, templates, prompter); // on failure the empty template is used
    const BtModTemplate& tpl = *dlg.Template;
    // A new type replaces the working words and lengths wholesale with the template's Auto values,
    // discarding earlier edits.
    std::memcpy(dlg.Words, tpl.CfgData, sizeof dlg.Words);
    dlg.BtrLen = tpl.BtrLen;
    dlg.BtwLen = tpl.BtwLen;
    dlg.CfgLen = tpl.CfgLen;
    dlg.ModeRadio = RadioAuto;
}

void ModCfgChooseMode(CModCfgDlg& dlg, int radio) {
    // No template is reloaded here; with "Discrete" this reads the empty template. For example,
    // with template BtwLen 4 and CfgLen 3: Auto gives 4 and 3, Semi-Auto gives 7 and 3, and Manual
    // gives 7 and 0.
    const BtModTemplate& tpl = *dlg.Template;
    dlg.ModeRadio = radio;
    dlg.BtrLen = tpl.BtrLen;
    switch (radio) {
    case RadioAuto:
        dlg.BtwLen = tpl.BtwLen;
        dlg.CfgLen = tpl.CfgLen;
        if (IsTypeSelected(dlg)) {
            // Only Auto with a listed type restores the template's default words. Semi-Auto and
            // Manual keep the words the user configured.
            std::memcpy(dlg.Words, tpl.CfgData, sizeof dlg.Words);
        }
        break;
    case RadioSemiAuto:
        // Outside Auto the mapped write carries the configuration words itself.
        dlg.BtwLen = tpl.BtwLen + tpl.CfgLen;
        dlg.CfgLen = tpl.CfgLen;
        break;
    default:
        dlg.BtwLen = tpl.BtwLen + tpl.CfgLen;
        dlg.CfgLen = 0;
        break;
    }
}

void ModCfgConfigure(CModCfgDlg& dlg, TemplateCache& templates, Prompter& prompter,
                     const ParmEditorRunner& runEditor) {
    // The template is loaded again before each run. A failed load leaves the working words
    // untouched and does not run the editor.
    if (!LoadSelectedTemplate(dlg, templates, prompter)) {
        return;
    }
    std::uint16_t words[CfgWordsPerModule];
    // The editor works on a copy, so a Cancel leaves dlg.Words exactly as they were.
    std::memcpy(words, dlg.Words, sizeof words);
    if (runEditor(*dlg.Template, dlg.BtIndex, words)) {
        std::memcpy(dlg.Words, words, sizeof words);
    }
}

bool ModCfgAccept(CModCfgDlg& dlg, Prompter& prompter) {
    int btrTme = 0;
    int btwTme = 0;
    // Both texts are parsed before anything changes. The first refusal shows ReadIntegerField's
    // notice and returns with Rec untouched.
    for (auto [text, value] : {std::pair{&dlg.BtrTme, &btrTme}, std::pair{&dlg.BtwTme, &btwTme}}) {
        std::string notice = ReadIntegerField(*text, 0, UpdateTimeMax, *value);
        if (!notice.empty()) {
            prompter.Ask(notice, ProgramName, MsgButtons::Ok, MsgIcon::Exclamation);
            return false;
        }
    }
    if (!IsTypeSelected(dlg)) {
        // An accepted "Discrete" becomes a default record, which ApplyModCfgDlg treats as a module
        // that is gone.
        dlg.Rec = BtModRec{};
        return true;
    }
    std::uint8_t btrLen = ChosenLength(dlg.BtrLen, dlg.Rec.BtrLen);
    std::uint8_t btwLen = ChosenLength(dlg.BtwLen, dlg.Rec.BtwLen);
    // For example, BTR 0 with BTW 4 is accepted, but 0 with 0 is refused.
    if (btrLen == 0 && btwLen == 0) {
        prompter.Ask("BTR Len and BTW Len cannot both be 0", "BT Module Configuration Error",
                     MsgButtons::Ok, MsgIcon::Stop);
        return false;
    }
    std::string type = SelectedType(dlg);
    std::memset(dlg.Rec.Type, 0, sizeof dlg.Rec.Type);
    // At most TypeChars - 1 bytes are copied, so the memset leaves at least one terminating zero.
    std::memcpy(dlg.Rec.Type, type.data(), type.size() < TypeChars ? type.size() : TypeChars - 1);
    // The template's flags replace the record's earlier flags, with the present bit added.
    dlg.Rec.BtFlags = dlg.Template->TplFlags | BtFlagPresent;
    // With no radio selected (-1), the record keeps its stored mode.
    if (dlg.ModeRadio >= RadioAuto && dlg.ModeRadio <= RadioManual) {
        dlg.Rec.Mode = static_cast<std::uint8_t>(2 - dlg.ModeRadio);
    }
    dlg.Rec.BtrTme = static_cast<std::uint16_t>(btrTme);
    dlg.Rec.BtwTme = static_cast<std::uint16_t>(btwTme);
    dlg.Rec.BtrLen = btrLen;
    dlg.Rec.BtwLen = btwLen;
    dlg.Rec.CfgLen = ChosenLength(dlg.CfgLen, dlg.Rec.CfgLen);
    return true;
}

void ApplyModCfgDlg(RioConfigModel& model, const CModCfgDlg& dlg, ChangeNotifications& notify) {
    BtModRec& rec = model.Cfg.BtMod[dlg.BtIndex];
    MapEntry& entry = model.Cfg.BtMapTbl[dlg.BtIndex];
    // Only a changed record touches the mappings. Both sides are freed using the old record's
    // lengths, so this must happen before rec is overwritten.
    if (std::memcmp(&rec, &dlg.Rec, sizeof rec) != 0) {
        bool gone = (dlg.Rec.BtFlags & BtFlagPresent) == 0;
        FreeChangedSide(model, Dir::Input, BtInpLen(rec), gone || dlg.Rec.BtrLen != rec.BtrLen,
                        entry.InpBlk, entry.InpOfs);
        FreeChangedSide(model, Dir::Output, BtOutLen(rec), gone || dlg.Rec.BtwLen != rec.BtwLen,
                        entry.OutBlk, entry.OutOfs);
        rec = dlg.Rec;
    }
    // The words are copied and every notification fires even when nothing changed, so the project
    // is always marked modified.
    std::memcpy(model.CfgDataTbl[dlg.BtIndex], dlg.Words, sizeof dlg.Words);
    notify.UpdateModuleLabel(dlg.BtIndex);
    notify.UpdateRootLabel();
    notify.MarkModified();
}

void EditModuleProperties(RioConfigModel& model, unsigned btIndex, const std::string& templatesDir,
                          TemplateCache& templates, Prompter& prompter, ChangeNotifications& notify,
                          const ModCfgDialogRunner& runDialog) {
    // A slot beyond BtCount does nothing, not even open the dialog.
    if (btIndex >= BtCount) {
        return;
    }
    CModCfgDlg dlg;
    OpenModCfgDlg(dlg, model, btIndex, templatesDir, templates, prompter);
    // All edits live in dlg, so a dialog that does not end with OK leaves the model untouched.
    if (!runDialog(dlg)) {
        return;
    }
    ApplyModCfgDlg(model, dlg, notify);
}
