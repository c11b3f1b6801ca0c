// Property of one run of Corvane: random editing of one project (racks and
// partial racks added, resized and deleted; BT modules defined, changed in
// type, mode, lengths, times and words, and deleted; mappings made, cleared
// and made again, by hand and in bulk; the scanner's properties), with
// downloads to telva-sim and uploads back in between, all on the one model
// the program keeps; now and then the module's image holds baud and mode
// codes this tool never sets, as another firmware's may. After every step
// the model keeps its invariants. After every download the project has
// changed in nothing but what a download fills in (and the name the check
// gives an unnamed project), and the module's image sums to 0, equals the
// project's byte for byte, and equals the image of a fresh model read from
// the project as it would be saved but for what a project file cannot carry
// (the one list of support/ProjectFileGaps.h); after every upload the
// project holds the module's image byte for byte.
// Prints the seed; on a failure, the steps that led to it. Exits 1 then.
//
//   session_property [--steps N] [--seed S] [--address 127.0.11.N]
#include "Addressing.h"
#include "BlockMapping.h"
#include "CModCfgDlg.h"
#include "CTelvaAbRioCfgDlg.h"
#include "CfgPacking.h"
#include "ChangeNotifications.h"
#include "ImageItemText.h"
#include "ModuleOperations.h"
#include "ProjectFileReader.h"
#include "ProjectFileWriter.h"
#include "ProjectSaveCheck.h"
#include "Prompter.h"
#include "RackEditing.h"
#include "RioCfgTransfer.h"
#include "SimOptions.h"
#include "SimServer.h"
#include "TemplateCache.h"
#include "support/ModelInvariants.h"
#include "support/ProjectFileGaps.h"

#include <arpa/inet.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <deque>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

// Defaults used when an option is absent: 3000 steps, a seed taken from the clock later in main,
// and the sim listening on 127.0.11.40.
struct Options {
    unsigned Steps = 3000;
    unsigned Seed = 0;
    // Set only by --seed, so that an explicit seed of 0 is kept rather than replaced by the clock.
    bool SeedGiven = false;
    std::string Address = "127.0.11.40";
};

// Reads argv as name/value pairs; any unknown name fails the whole parse. strtoul with base 0 also
// takes hex and octal, so "--steps 0x10" gives 16, while non-numeric text yields 0 without an
// error.
bool ParseOptions(int argc, char** argv, Options& options) {
    // The loop never reads a name that has no value after it; the parity test at the end rejects
    // that case, e.g. "session_property --steps" has argc 2 and returns false.
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string name = argv[i];
        const char* value = argv[i + 1];
        if (name == "--steps") {
            options.Steps = static_cast<unsigned>(std::strtoul(value, nullptr, 0));
        } else if (name == "--seed") {
            options.Seed = static_cast<unsigned>(std::strtoul(value, nullptr, 0));
            options.SeedGiven = true;
        } else if (name == "--address") {
            options.Address = value;
        } else {
            return false;
        }
    }
    return argc % 2 == 1;
}

// Answers as a user who goes ahead: Yes to every question, OK to every
// notice; keeps what it was shown since the last look.
class GoAheadPrompter : public Prompter {
  public:
    // Records each box as "caption: text", the form Session::Shown matches by prefix. Boxes that
    // offer a retry get Abort or Cancel, so no retry loop can spin forever.
    MsgAnswer Ask(const std::string& text, const std::string& caption, MsgButtons buttons,
                  MsgIcon) override {
        Shown.push_back(caption + ": " + text);
        switch (buttons) {
        case MsgButtons::YesNo:
        case MsgButtons::YesNoCancel:
            return MsgAnswer::Yes;
        case MsgButtons::AbortRetryIgnore:
            return MsgAnswer::Abort;
        case MsgButtons::RetryCancel:
            return MsgAnswer::Cancel;
        default:
            return MsgAnswer::Ok;
        }
    }
    // Cleared at the start of every Session::Step, so Download and Upload see only the boxes of
    // their own step.
    std::vector<std::string> Shown;
};

// Runs one random step at a time against model_, keeps the last steps for the failure report, and
// checks downloads and uploads against the module's image through the scratch models before_,
// fresh_ and received_.
class Session {
  public:
    // The address comes in host byte order; a given seed replays the same picks as long as the
    // program answers in the same way.
    Session(const Options& options, std::uint32_t address)
        : rng_(options.Seed), model_(MakeEmptyModel()), fresh_(MakeEmptyModel()) {
        app_.TelvaIp = address;
    }

    // "" or what went wrong.
    std::string Step(ModuleOperationContext& context, SimModule& module) {
        prompter_.Shown.clear();
        // Pick is a percentage that sets each action's weight: add rack 12, resize 4, delete
        // partial 2, delete rack 1, edit module 24, delete module 5, auto map 10, clear all 2,
        // remap 2, clear one map 4, map by hand 8, scanner 3, download 15, upload 8.
        const unsigned pick = Pick(0, 99);
        std::string failure;
        if (pick < 12) {
            AddSomeRack();
        } else if (pick < 16) {
            ResizeSomePartialRack();
        } else if (pick < 18) {
            DeleteSomePartialRack();
        } else if (pick < 19) {
            DeleteSomeRack();
        } else if (pick < 43) {
            EditSomeModule();
        } else if (pick < 48) {
            DeleteSomeModule();
        } else if (pick < 58) {
            Log("auto map");
            AutoMapCommand(*model_, prompter_, notify_);
        } else if (pick < 60) {
            Log("clear all mappings");
            ClearAllMappingsCommand(*model_, prompter_, notify_);
        } else if (pick < 62) {
            Log("remap all");
            RemapAll(*model_, prompter_, notify_);
        } else if (pick < 66) {
            ClearSomeMap();
        } else if (pick < 74) {
            MapSomethingByHand();
        } else if (pick < 77) {
            EditScannerProperties();
        } else if (pick < 92) {
            failure = Download(context, module);
        } else {
            failure = Upload(context, module);
        }
        // The invariants are checked only when the action passed, so the first failure found is
        // the one reported.
        if (failure.empty()) {
            failure = CheckModelInvariants(*model_);
        }
        return failure;
    }

    const std::deque<std::string>& Steps() const { return steps_; }
    // main builds this context once and hands it to every step.
    ModuleOperationContext Context() {
        return ModuleOperationContext{*model_, connection_, app_,       prompter_,
                                      notify_, hooks_,      templates_, SHIPPED_TEMPLATES_DIR,
                                      heard_};
    }
    unsigned Downloads() const { return downloads_; }
    unsigned Uploads() const { return uploads_; }

  private:
    // Both bounds are inclusive; callers pass size - 1 only after checking that the list is not
    // empty.
    unsigned Pick(unsigned lo, unsigned hi) {
        return std::uniform_int_distribution<unsigned>(lo, hi)(rng_);
    }

    // Keeps only the newest 40 steps, the tail that main prints when a step fails.
    void Log(const std::string& step) {
        steps_.push_back(step);
        if (steps_.size() > 40) {
            steps_.pop_front();
        }
    }

    // Matches by prefix, so "Check Scheduled Addresses: " matches any box with that caption,
    // whatever its text says.
    bool Shown(const std::string& captionAndText) const {
        for (const std::string& box : prompter_.Shown) {
            if (box.rfind(captionAndText, 0) == 0) {
                return true;
            }
        }
        return false;
    }

    // A segment is in use when its RackTbl entry is nonzero.
    std::vector<unsigned> Segments() const {
        std::vector<unsigned> segments;
        for (unsigned s = 0; s < SegCount; ++s) {
            if (model_->Cfg.RackTbl[s] != 0) {
                segments.push_back(s);
            }
        }
        return segments;
    }

    std::vector<unsigned> Modules() const {
        std::vector<unsigned> modules;
        for (unsigned bt = 0; bt < BtCount; ++bt) {
            if (IsBtPresent(*model_, bt)) {
                modules.push_back(bt);
            }
        }
        return modules;
    }

    // A slot of a partial rack, with or without a module.
    bool SomeSlot(unsigned& bt) {
        std::vector<unsigned> segments = Segments();
        if (segments.empty()) {
            return false;
        }
        // The rack comes from a random segment in use, so only racks that have at least one
        // segment are picked.
        const unsigned rack = SegRack(segments[Pick(0, unsigned(segments.size() - 1))]);
        std::vector<unsigned> slots;
        // Each module group set in the rack's RackGrpMask gives two slots, BtIndex halves 0 and 1,
        // whether or not they hold a module.
        for (unsigned g = 0; g < 8; ++g) {
            if (model_->RackGrpMask[rack] & (1u << g)) {
                slots.push_back(BtIndex(rack, g, 0));
                slots.push_back(BtIndex(rack, g, 1));
            }
        }
        bt = slots[Pick(0, unsigned(slots.size() - 1))];
        return true;
    }

    void AddSomeRack() {
        // Few racks, so that the blocks seldom run full.
        const unsigned rack = Pick(0, 15);
        // The range starts at the first free group and ends at a group picked from there up to 3;
        // for example, a first of 1 gives 1..1, 1..2 or 1..3.
        const unsigned first = FirstFreeModGrp(*model_, rack);
        const unsigned last = Pick(first, 3);
        Log("add rack " + std::to_string(rack) + " " + std::to_string(first) + ".." +
            std::to_string(last));
        AddRack(*model_, rack, first, last, notify_);
    }

    void ResizeSomePartialRack() {
        std::vector<unsigned> segments = Segments();
        if (segments.empty()) {
            return;
        }
        const unsigned seg = segments[Pick(0, unsigned(segments.size() - 1))];
        // Any range inside 0..3 with first <= last, for example 2..2 or 0..3; any question
        // ResizePartialRack asks is answered Yes.
        const unsigned first = Pick(0, 3);
        const unsigned last = Pick(first, 3);
        Log("resize partial rack " + std::to_string(seg) + " to " + std::to_string(first) + ".." +
            std::to_string(last));
        ResizePartialRack(*model_, seg, first, last, prompter_, notify_);
    }

    void DeleteSomePartialRack() {
        std::vector<unsigned> segments = Segments();
        if (!segments.empty()) {
            const unsigned seg = segments[Pick(0, unsigned(segments.size() - 1))];
            Log("delete partial rack " + std::to_string(seg));
            // Any confirmation is answered Yes by prompter_, so the deletion goes ahead.
            DeletePartialRackCommand(*model_, seg, prompter_, notify_);
        }
    }

    void DeleteSomeRack() {
        std::vector<unsigned> segments = Segments();
        if (!segments.empty()) {
            const unsigned rack = SegRack(segments[Pick(0, unsigned(segments.size() - 1))]);
            Log("delete rack " + std::to_string(rack));
            DeleteRack(*model_, rack, prompter_, notify_);
        }
    }

    void DeleteSomeModule() {
        std::vector<unsigned> modules = Modules();
        if (!modules.empty()) {
            const unsigned bt = modules[Pick(0, unsigned(modules.size() - 1))];
            Log("delete module " + std::to_string(bt));
            DeleteBtModule(*model_, bt, prompter_, notify_);
        }
    }

    // The module properties dialog as a user drives it: a type (now and
    // then "Discrete"), a mode, lengths where the generic type lets them be
    // set, update times, now and then the parameter editor; then OK.
    void EditSomeModule() {
        unsigned bt = 0;
        if (!SomeSlot(bt)) {
            return;
        }
        // Each choice made inside the dialog callback is appended here, and the whole line is
        // logged once the dialog is done.
        std::string done = "edit module " + std::to_string(bt) + ":";
        EditModuleProperties(
            *model_, bt, SHIPPED_TEMPLATES_DIR, templates_, prompter_, notify_,
            [&](CModCfgDlg& dlg) {
                // A type is chosen three times in four, and always when none is selected yet.
                // Index 0 is picked one time in six; otherwise an index from 1 to the last entry.
                if (Pick(0, 3) != 0 || !IsTypeSelected(dlg)) {
                    const int type =
                        Pick(0, 5) == 0 ? 0
                                        : static_cast<int>(Pick(1, unsigned(dlg.Types.size() - 1)));
                    ModCfgChooseType(dlg, type, templates_, prompter_);
                    done += " type " + dlg.Types[dlg.TypeIndex];
                }
                // A mode radio 0..2 is chosen half the time, and only once a type is selected.
                if (IsTypeSelected(dlg) && Pick(0, 1) == 0) {
                    const int radio = static_cast<int>(Pick(0, 2));
                    ModCfgChooseMode(dlg, radio);
                    done += " mode " + std::string(ModeRadioTexts[radio]);
                }
                // Enabling is asked again before each group of edits, since a type or mode chosen
                // just above can change which fields are enabled.
                if (ModCfgEnablingFor(dlg).Lengths && Pick(0, 1) == 0) {
                    // Lengths range over 0..64 each, read and write picked on their own.
                    dlg.BtrLen = static_cast<int>(Pick(0, 64));
                    dlg.BtwLen = static_cast<int>(Pick(0, 64));
                    done +=
                        " lengths " + std::to_string(dlg.BtrLen) + "/" + std::to_string(dlg.BtwLen);
                }
                if (ModCfgEnablingFor(dlg).UpdateTimes && Pick(0, 1) == 0) {
                    // Times are written as text, as the dialog's edit fields hold them, each from
                    // 0 to UpdateTimeMax.
                    dlg.BtrTme = std::to_string(Pick(0, UpdateTimeMax));
                    dlg.BtwTme = std::to_string(Pick(0, UpdateTimeMax));
                    done += " times " + dlg.BtrTme + "/" + dlg.BtwTme;
                }
                if (ModCfgEnablingFor(dlg).Configure && Pick(0, 2) == 0) {
                    done += " configure";
                    // The editor callback fills every configuration word with a random 16-bit
                    // value and returns true to keep them.
                    ModCfgConfigure(dlg, templates_, prompter_,
                                    [&](const BtModTemplate&, unsigned,
                                        std::uint16_t(&words)[CfgWordsPerModule]) {
                                        for (std::uint16_t& word : words) {
                                            word = static_cast<std::uint16_t>(Pick(0, 0xFFFF));
                                        }
                                        return true;
                                    });
                }
                // The callback's result is whatever ModCfgAccept returns for the edited dialog.
                return ModCfgAccept(dlg, prompter_);
            });
        // Logged after the dialog so the entry holds every choice; if the callback never ran it
        // reads just "edit module N:".
        Log(done);
    }

    void ClearSomeMap() {
        // Half the time the map of a whole rack is cleared, otherwise the map of one present
        // module.
        if (Pick(0, 1) == 0) {
            std::vector<unsigned> segments = Segments();
            if (!segments.empty()) {
                const unsigned rack = SegRack(segments[Pick(0, unsigned(segments.size() - 1))]);
                Log("clear rack map " + std::to_string(rack));
                ClearRackMap(*model_, rack, prompter_, notify_);
            }
            return;
        }
        std::vector<unsigned> modules = Modules();
        if (!modules.empty()) {
            const unsigned bt = modules[Pick(0, unsigned(modules.size() - 1))];
            Log("clear module map " + std::to_string(bt));
            ClearBtModMap(*model_, bt, prompter_, notify_);
        }
    }

    // The manual map dialog, answered with a block and one of the offsets it offers.
    bool ChooseFree(CMapDlg& dlg) {
        // Each direction gets a random block and one of the free offsets FreeOffsetList gives for
        // the dialog's length there. The method returns false as soon as a picked block has no
        // room; in that case input may already have been filled in while output was not.
        for (Dir dir : {Dir::Input, Dir::Output}) {
            const unsigned length = dir == Dir::Input ? dlg.InpLen : dlg.OutLen;
            const int block = static_cast<int>(Pick(0, BlockCount - 1));
            OffsetList offsets = FreeOffsetList(*model_, dir, block, length);
            if (offsets.Count == 0) {
                return false;
            }
            const int offset = offsets.Offsets[Pick(0, offsets.Count - 1)];
            (dir == Dir::Input ? dlg.InpBlk : dlg.OutBlk) = block;
            (dir == Dir::Input ? dlg.InpOfs : dlg.OutOfs) = offset;
        }
        return true;
    }

    void MapSomethingByHand() {
        auto runDialog = [this](CMapDlg& dlg) { return ChooseFree(dlg); };
        // One time in three a whole rack is mapped, otherwise one present module; runDialog
        // answers every map dialog that comes up.
        if (Pick(0, 2) == 0) {
            std::vector<unsigned> segments = Segments();
            if (!segments.empty()) {
                const unsigned rack = SegRack(segments[Pick(0, unsigned(segments.size() - 1))]);
                Log("map rack by hand " + std::to_string(rack));
                MapRackManually(*model_, rack, runDialog, notify_);
            }
            return;
        }
        std::vector<unsigned> modules = Modules();
        if (!modules.empty()) {
            const unsigned bt = modules[Pick(0, unsigned(modules.size() - 1))];
            Log("map module by hand " + std::to_string(bt));
            MapBtModManually(*model_, bt, runDialog, notify_);
        }
    }

    // The scanner properties dialog: any name its edit lets through.
    void EditScannerProperties() {
        // The characters the name may be built from; sizeof counts the terminating NUL as well, so
        // sizeof letters - 2 is the last letter's index, 20 of 22 bytes.
        static const char letters[] = "Press Line 4-7_,.()/#";
        CTelvaAbRioCfgDlg dlg = ScannerPropertiesFromModel(*model_, app_.Telva2);
        dlg.Name.clear();
        // The length ranges from 0 to TelvaNameMaxChars, so the empty name is tried too.
        for (unsigned i = Pick(0, TelvaNameMaxChars); i > 0; --i) {
            dlg.Name += letters[Pick(0, sizeof letters - 2)];
        }
        // Baud picks among 0..2; codes beyond these are put in the module's image only by
        // GiveTheModuleUnknownCodes.
        dlg.Baud = Pick(0, 2);
        dlg.LedDebugMode = Pick(0, 1) == 1;
        Log("scanner properties '" + dlg.Name + "'");
        ApplyScannerProperties(*model_, app_.Telva2, dlg, notify_);
    }

    std::string Download(ModuleOperationContext& context, SimModule& module) {
        Log("download");
        // Whether the project is fully mapped is judged before the download, and before_ keeps the
        // model as it stood then, for WhatTheDownloadChanged.
        const bool mapped = CheckAllMapped(*model_).empty();
        *before_ = *model_;
        DownloadConfiguration(context);
        // An unmapped project must stop at exactly one box captioned "Check Scheduled Addresses"
        // and is not counted as a download.
        if (!mapped) {
            return prompter_.Shown.size() == 1 && Shown("Check Scheduled Addresses: ")
                       ? ""
                       : "a download of an unmapped project ended otherwise";
        }
        ++downloads_;
        // A mapped download must show no box at all; the first one shown is reported.
        if (!prompter_.Shown.empty()) {
            return "the download showed " + prompter_.Shown.front();
        }
        const std::vector<std::uint8_t>& image = module.Image;
        if (ImageSum(image) != 0) {
            return "the module's image does not sum to 0";
        }
        std::string failure = WhatTheDownloadChanged();
        if (!failure.empty()) {
            return "the download changed the project's " + failure;
        }
        // The image's bytes are copied into received_ so that they can be compared item by item as
        // a RioCfg.
        std::memcpy(received_.get(), image.data(), RioCfgBytes);
        failure = ImageDifference(*received_, model_->Cfg);
        if (!failure.empty()) {
            return "the module's image differs from the project's in " + failure;
        }
        std::string refusal = ProjectSaveRefusal(*model_);
        if (!refusal.empty()) {
            return "an edited project cannot be saved: " + refusal;
        }
        // The project as it would be saved now, read into a fresh model and packed.
        std::ostringstream file;
        WriteProjectFile(*model_, file);
        // Cleared before every reading, so nothing from an earlier round trip is left in fresh_.
        ClearModel(*fresh_, nullptr);
        std::istringstream in(file.str());
        ProjectReadError error;
        if (!ParseProjectStream(*fresh_, in, error)) {
            return "the saved project does not reopen: " + error.Text;
        }
        std::string packed = PackCfgData(*fresh_);
        if (!packed.empty()) {
            return "the reopened project does not pack: " + packed;
        }
        // fresh_ was never downloaded, so it is stamped here before the comparison. Both sides are
        // then evened out over the packed-image gaps, so that only bytes a project file can carry
        // are compared.
        StampRioCfg(fresh_->Cfg);
        EvenOutProjectFileGaps(*received_, GapSet::OfPackedImages);
        EvenOutProjectFileGaps(fresh_->Cfg, GapSet::OfPackedImages);
        failure = ImageDifference(*received_, fresh_->Cfg);
        return failure.empty()
                   ? ""
                   : "the module's image differs from the reopened project's in " + failure;
    }

    // A download fills in the packed words, their offsets and count and the
    // check fields, and the check names an unnamed project after the
    // module; "" when it changed nothing else, else the first item.
    std::string WhatTheDownloadChanged() {
        // The check names an unnamed project after the module, so that name is copied into before_
        // to keep it from counting as a change; the copy covers NameChars bytes.
        if (before_->Cfg.TelvaName[0] == '\0') {
            std::memcpy(before_->Cfg.TelvaName, model_->Cfg.TelvaName, NameChars);
        }
        // The configuration words must match byte for byte, which includes the random words set by
        // the parameter editor.
        if (std::memcmp(before_->CfgDataTbl, model_->CfgDataTbl, sizeof model_->CfgDataTbl) != 0) {
            return "configuration words";
        }
        *received_ = model_->Cfg;
        EvenOutProjectFileGaps(*received_, GapSet::RefilledByDownload);
        EvenOutProjectFileGaps(before_->Cfg, GapSet::RefilledByDownload);
        return ImageDifference(before_->Cfg, *received_);
    }

    // "" or the first item in which the images differ, with its byte.
    static std::string ImageDifference(const RioCfg& a, const RioCfg& b) {
        // Compares the two configurations as raw bytes over RioCfgBytes; the byte offset and
        // ImageItemText name the first mismatch, read from a's layout.
        const auto* x = reinterpret_cast<const std::uint8_t*>(&a);
        const auto* y = reinterpret_cast<const std::uint8_t*>(&b);
        for (std::size_t at = 0; at < RioCfgBytes; ++at) {
            if (x[at] != y[at]) {
                return ImageItemText(a, at) + " (byte " + std::to_string(at) + ")";
            }
        }
        return "";
    }

    // A baud code beyond the known ones, or such a mode of one of the
    // module's BT modules, in the configuration the module holds.
    void GiveTheModuleUnknownCodes(SimModule& module) {
        // Works on a copy of the module's image; if its check field lacks CfgCheckPattern, the
        // image is left as it is.
        std::memcpy(received_.get(), module.Image.data(), RioCfgBytes);
        RioCfg& cfg = *received_;
        if (cfg.CfgCheck != CfgCheckPattern) {
            return;
        }
        std::vector<unsigned> modules;
        for (unsigned bt = 0; bt < BtCount; ++bt) {
            if ((cfg.BtMod[bt].BtFlags & BtFlagPresent) != 0) {
                modules.push_back(bt);
            }
        }
        // With no module present, or half the time, the baud code is changed; otherwise one
        // present module's mode. Either way the new value lies in 3..255.
        if (modules.empty() || Pick(0, 1) == 0) {
            cfg.BaudCode = static_cast<std::uint8_t>(Pick(3, 255));
            Log("the module's baud code " + std::to_string(cfg.BaudCode));
        } else {
            const unsigned bt = modules[Pick(0, unsigned(modules.size() - 1))];
            cfg.BtMod[bt].Mode = static_cast<std::uint8_t>(Pick(3, 255));
            Log("the module's mode code " + std::to_string(cfg.BtMod[bt].Mode) + " of module " +
                std::to_string(bt));
        }
        // The edited bytes go back into the image, and StampImage runs after the write so that the
        // stamp covers them.
        std::memcpy(module.Image.data(), &cfg, RioCfgBytes);
        StampImage(module.Image);
    }

    std::string Upload(ModuleOperationContext& context, SimModule& module) {
        // One upload in four first plants an unknown code in the module.
        if (Pick(0, 3) == 0) {
            GiveTheModuleUnknownCodes(module);
        }
        Log("upload");
        // Every upload is counted, while downloads count only those of mapped projects.
        ++uploads_;
        UploadConfiguration(context);
        // Any box fails the upload, including one raised by a planted unknown code.
        if (!prompter_.Shown.empty()) {
            return "the upload showed " + prompter_.Shown.front();
        }
        // After an upload the model's configuration must equal the module's image byte for byte,
        // unknown codes included.
        std::memcpy(received_.get(), module.Image.data(), RioCfgBytes);
        std::string failure = ImageDifference(*received_, model_->Cfg);
        return failure.empty()
                   ? ""
                   : "the module's image differs from the uploaded project's in " + failure;
    }

    std::mt19937 rng_;
    std::unique_ptr<RioConfigModel> model_;
    std::unique_ptr<RioConfigModel> fresh_;
    // The model as it stood just before the latest download.
    std::unique_ptr<RioConfigModel> before_ = MakeEmptyModel();
    // Scratch configuration shared by Download, WhatTheDownloadChanged, GiveTheModuleUnknownCodes
    // and Upload; each of them overwrites it before reading it.
    std::unique_ptr<RioCfg> received_ = std::make_unique<RioCfg>();
    TemplateCache templates_{TemplateFreshness::OncePerRun};
    ModuleConnection connection_{ScannerModuleSetting};
    ModuleAppState app_;
    GoAheadPrompter prompter_;
    NullNotifications notify_;
    ModuleOperationHooks hooks_;
    // Zero-filled, and handed to every operation through Context.
    std::uint8_t heard_[HeardDropConfigBytes] = {};
    std::deque<std::string> steps_;
    unsigned downloads_ = 0;
    unsigned uploads_ = 0;
};

} // namespace

// Exits 2 on a usage or address error, 1 when the sim cannot start or a step fails, 0 when every
// step passes.
int main(int argc, char** argv) {
    Options options;
    if (!ParseOptions(argc, argv, options)) {
        std::fprintf(stderr,
                     "usage: session_property [--steps N] [--seed S] [--address 127.0.11.N]\n");
        return 2;
    }
    if (!options.SeedGiven) {
        // A clock seed is printed just below, so a failed run can be replayed with --seed.
        options.Seed = static_cast<unsigned>(std::time(nullptr));
    }
    in_addr parsed{};
    if (::inet_pton(AF_INET, options.Address.c_str(), &parsed) != 1) {
        std::fprintf(stderr, "session_property: '%s' is not an IPv4 address\n",
                     options.Address.c_str());
        return 2;
    }
    // The printed line is the full command that repeats this run.
    std::printf("session_property --steps %u --seed %u --address %s\n", options.Steps, options.Seed,
                options.Address.c_str());

    SimOptions simOptions;
    simOptions.Name = "Session Scanner";
    auto module = std::make_unique<SimModule>();
    std::string error = BuildSimModule(simOptions, *module);
    // The sim's log messages are dropped.
    SimServer server(*module, [](const std::string&) {});
    if (error.empty()) {
        error = server.Listen(options.Address, ModulePort);
    }
    if (!error.empty()) {
        std::fprintf(stderr, "session_property: telva-sim: %s\n", error.c_str());
        return 1;
    }
    // The sim answers on its own thread while the steps run on this one.
    std::thread serving([&server] { server.Run(); });

    // inet_pton gives network byte order; the session takes the address in host order.
    Session session(options, ntohl(parsed.s_addr));
    ModuleOperationContext context = session.Context();
    int status = 0;
    // Steps are numbered from 1 in the report, and the run stops at the first failure.
    for (unsigned step = 1; step <= options.Steps; ++step) {
        std::string failure = session.Step(context, *module);
        if (failure.empty()) {
            continue;
        }
        std::fprintf(stderr, "step %u: %s\nthe steps before it:\n", step, failure.c_str());
        for (const std::string& done : session.Steps()) {
            std::fprintf(stderr, "  %s\n", done.c_str());
        }
        status = 1;
        break;
    }
    // Stop comes before join, so that Run returns and the thread can end.
    server.Stop();
    serving.join();
    std::printf("%s: %u downloads, %u uploads\n", status == 0 ? "passed" : "FAILED",
                session.Downloads(), session.Uploads());
    return status;
}
