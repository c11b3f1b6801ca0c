#pragma once
// Values of the I/O module properties dialog: the working copies of one
// slot's BT module record and configuration words, and what its controls
// show. The rules of the dialog work on these values: opening, the enabling
// table, choosing a type or a mode, "&Configure", the checks of OK and
// applying the result to the project.

#include "RioCfg.h"
#include "TemplateCache.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class ChangeNotifications;
class Prompter;
struct RioConfigModel;

inline constexpr const char* DiscreteTypeEntry = "Discrete";
// The one type whose lengths the user sets freely in every mode.
inline constexpr const char* GenericBtModuleType = "BT-MODULE";
inline constexpr int UpdateTimeMax = 16383;
inline constexpr unsigned ModuleLengthMax = 64;

// The mode radios stand as "Auto", "Semi-Auto", "Manual": Mode = 2 - radio.
inline constexpr int RadioAuto = 0;
inline constexpr int RadioSemiAuto = 1;
inline constexpr int RadioManual = 2;
inline constexpr const char* ModeRadioTexts[] = {"Auto", "Semi-Auto", "Manual"};

struct CModCfgDlg {
    unsigned BtIndex = 0;
    std::string TemplatesDir; // where the type list and the templates come from
    // The chosen type's template as last loaded; empty while none loads.
    std::shared_ptr<const BtModTemplate> Template = EmptyTemplate();
    BtModRec Rec{}; // working record
    std::uint16_t Words[CfgWordsPerModule]{};

    std::vector<std::string> Types; // "Discrete", then the template names
    int TypeIndex = 0;              // 0: "Discrete"
    int ModeRadio = -1;             // -1: none, for a mode outside 0..2
    std::string BtrTme;             // the update-time edits' texts
    std::string BtwTme;
    int BtrLen = 0; // the length lists' selections, -1 for none
    int BtwLen = 0;
    int CfgLen = 0;
};

// "I/O Module Properties - R%02o_G%o_S%o".
std::string ModCfgDlgTitle(unsigned btIndex);

struct ModCfgEnabling {
    bool Radios;
    bool UpdateTimes;
    bool Lengths; // BTR and BTW
    bool CfgLength;
    bool Configure;
};
ModCfgEnabling ModCfgEnablingFor(const CModCfgDlg& dlg);

bool IsTypeSelected(const CModCfgDlg& dlg);

// Fills the dialog for the slot: working copies, the type list from the
// templates folder (names over 15 characters are reported, not listed), the
// module's type (or "Discrete" with "Module Template Not Found"), its mode,
// times and lengths; loads the type's template.
void OpenModCfgDlg(CModCfgDlg& dlg, const RioConfigModel& model, unsigned btIndex,
                   const std::string& templatesDir, TemplateCache& templates, Prompter& prompter);

// Another entry of the type list: a template brings its words and lengths
// and the mode Auto.
void ModCfgChooseType(CModCfgDlg& dlg, int typeIndex, TemplateCache& templates, Prompter& prompter);

// A mode radio: the lengths (and in Auto the words) from the loaded template.
void ModCfgChooseMode(CModCfgDlg& dlg, int radio);

// Runs the parameter editor on a copy of the words; true when it ended with OK.
using ParmEditorRunner = std::function<bool(const BtModTemplate& tpl, unsigned btIndex,
                                            std::uint16_t (&words)[CfgWordsPerModule])>;
// "&Configure": loads the type's template and runs the editor; its OK
// replaces the working words.
void ModCfgConfigure(CModCfgDlg& dlg, TemplateCache& templates, Prompter& prompter,
                     const ParmEditorRunner& runEditor);

// OK: checks the update times and the lengths and builds the working record;
// false (after telling the user) keeps the dialog open.
bool ModCfgAccept(CModCfgDlg& dlg, Prompter& prompter);

// Takes an accepted dialog into the project: a changed record loses the
// mappings whose lengths changed, or both when it is no BT module any more.
void ApplyModCfgDlg(RioConfigModel& model, const CModCfgDlg& dlg, ChangeNotifications& notify);

// The command: opens the dialog for the slot, shows it, applies its OK.
using ModCfgDialogRunner = std::function<bool(CModCfgDlg&)>;
void EditModuleProperties(RioConfigModel& model, unsigned btIndex, const std::string& templatesDir,
                          TemplateCache& templates, Prompter& prompter, ChangeNotifications& notify,
                          const ModCfgDialogRunner& runDialog);
