/*
 * Reads a typed word address in the tool form "I3.Data[120]" or the controller form
 * "TAG:3:I.Data[120]" and range-checks block and word. It then describes the word at that address.
 * DescribeWord recomputes block occupancy from the model and finds the range or free run holding
 * the word. It names the word through the rack alias or the BT module's template from the cache.
 * Its two-line text joins OwnerLine and ControllerLine.
 */
#include "AddressLookup.h"

#include "BtModTemplate.h"
#include "FormatText.h"
#include "ProjectTemplateCheck.h"
#include "Prompter.h"
#include "TemplateCache.h"
#include "TemplateFiles.h"

#include <cctype>
#include <memory>

namespace {

// Appended to every "Address Invalid" message to show the accepted ranges.
const char* const AddressForms = "(I0.Data[0] to I14.Data[249], O0.Data[0] to O14.Data[247])";

// A reader over the typed text; every step either consumes what it expects
// or leaves the position where it was and says no.
class Scanner {
  public:
    explicit Scanner(const std::string& text) : text_(text) {}

    bool AtEnd() const { return pos_ == text_.size(); }
    void SkipBlanks() {
        while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t')) {
            ++pos_;
        }
    }
    // Matches the letters case-insensitively. On a mismatch pos_ stays put, so Direction can try
    // "I" and then "O" from the same place.
    bool Take(const char* word) {
        std::size_t p = pos_;
        for (const char* c = word; *c; ++c, ++p) {
            if (p >= text_.size() || std::tolower(static_cast<unsigned char>(text_[p])) !=
                                         std::tolower(static_cast<unsigned char>(*c))) {
                return false;
            }
        }
        pos_ = p;
        return true;
    }
    // Decimal digits, kept as typed for the messages; a number too long for
    // any block or word still reads, as one that is out of range.
    bool Number(unsigned& value, std::string& digits) {
        std::size_t p = pos_;
        value = 0;
        while (p < text_.size() && std::isdigit(static_cast<unsigned char>(text_[p]))) {
            // Once value passes 99999 it stops growing, so an overlong number ends between 100000
            // and 999999 without overflowing. That is past every block and word, and the range
            // checks refuse it.
            value = value > 99999 ? value : value * 10 + static_cast<unsigned>(text_[p] - '0');
            ++p;
        }
        if (p == pos_) {
            return false;
        }
        // Digits are kept exactly as typed, leading zeros included, so messages quote "007" rather
        // than 7.
        digits = text_.substr(pos_, p - pos_);
        pos_ = p;
        return true;
    }
    bool Direction(Dir& dir) {
        if (Take("I")) {
            dir = Dir::Input;
            return true;
        }
        if (Take("O")) {
            dir = Dir::Output;
            return true;
        }
        return false;
    }

  private:
    // Only a reference is held, so the scanned string must outlive the Scanner. This is why
    // ReadControllerForm keeps blockText and rest as named locals.
    const std::string& text_;
    std::size_t pos_ = 0;
};

// An address as read, with its numbers as typed.
struct ReadAddress {
    BlockAddress Address;
    std::string BlockDigits;
    std::string WordDigits;
};

// "[" blanks number blanks "]" and the end.
bool ReadWord(Scanner& in, ReadAddress& read) {
    // No blanks are allowed between the block number or direction letter and ".Data[".
    if (!in.Take(".Data[")) {
        return false;
    }
    in.SkipBlanks();
    if (!in.Number(read.Address.Word, read.WordDigits)) {
        return false;
    }
    in.SkipBlanks();
    if (!in.Take("]")) {
        return false;
    }
    in.SkipBlanks();
    // Anything but blanks after "]" refuses the whole address.
    return in.AtEnd();
}

bool ReadToolForm(const std::string& text, ReadAddress& read) {
    Scanner in(text);
    in.SkipBlanks();
    // Blanks are skipped only before the direction letter. Number skips none, so "I 3.Data[1]" is
    // refused.
    return in.Direction(read.Address.Direction) &&
           in.Number(read.Address.Block, read.BlockDigits) && ReadWord(in, read);
}

// "TAG:3:I.Data[120]": the tag is the controller's, whatever it is.
bool ReadControllerForm(const std::string& text, ReadAddress& read) {
    // The block is taken from between the last two colons, so a tag that itself holds colons still
    // reads. "A:B:3:I.Data[1]" gives block "3". A colon in first place leaves no room for the
    // earlier one.
    std::size_t last = text.rfind(':');
    if (last == std::string::npos || last == 0) {
        return false;
    }
    std::size_t before = text.rfind(':', last - 1);
    if (before == std::string::npos) {
        return false;
    }
    // For "TAG:3:I.Data[120]", before is 3 and last is 5, giving blockText "3" and rest
    // "I.Data[120]".
    const std::string blockText = text.substr(before + 1, last - before - 1);
    Scanner block(blockText);
    block.SkipBlanks();
    if (!block.Number(read.Address.Block, read.BlockDigits)) {
        return false;
    }
    block.SkipBlanks();
    if (!block.AtEnd()) {
        return false;
    }
    const std::string rest = text.substr(last + 1);
    Scanner in(rest);
    in.SkipBlanks();
    return in.Direction(read.Address.Direction) && ReadWord(in, read);
}

std::string RangeText(Dir dir, unsigned block, unsigned first, unsigned last) {
    // First 40 and last 53 give "I0.Data[ 40] to I0.Data[ 53] (14 words)".
    return BlockAddressText(dir, block, first) + " to " + BlockAddressText(dir, block, last) +
           FormatText(" (%u words)", last - first + 1);
}

std::string OwnerLine(const WordDescription& d) {
    const BlockAddress& a = d.Address;
    const std::string head = BlockAddressText(a.Direction, a.Block, a.Word) + ": ";
    switch (d.Owner.Use) {
    case WordUse::Free:
        return head + "free, in " +
               RangeText(a.Direction, a.Block, d.Owner.Run.First, d.Owner.Run.Last);
    case WordUse::Stray:
        // The word is flagged in the used-word table, but no range built from the map tables
        // covers it.
        return head + "marked used, but no rack or BT module holds it";
    case WordUse::Owned:
        break;
    }
    const OccupiedRange& r = d.Owner.Range;
    std::string who = OccupantName(r.Kind, r.Index);
    // Only a BT module gets its template type in parentheses; a rack's name stands alone.
    if (r.Kind == Occupant::BtModule) {
        who += " (" + d.Type + ")";
    }
    return head + who +
           FormatText(", %s word %u of ", a.Direction == Dir::Input ? "input" : "output",
                      d.WordInRange) +
           RangeText(a.Direction, a.Block, r.First, r.Last);
}

std::string ControllerLine(const WordDescription& d) {
    std::string line = d.Controller;
    // Without an alias, the line holds only the controller address.
    if (!d.Alias.Name.empty()) {
        line += " " + d.Alias.Name + " \"" + d.Alias.Desc + "\"";
    }
    return line;
}

} // namespace

std::string ParseBlockAddress(const std::string& text, BlockAddress& address) {
    ReadAddress read;
    // Any colon selects the controller form, so a tool-form text containing a colon is refused
    // with the same general message.
    const bool controllerForm = text.find(':') != std::string::npos;
    if (!(controllerForm ? ReadControllerForm(text, read) : ReadToolForm(text, read))) {
        return FormatText("Address Invalid '%s' %s", text.c_str(), AddressForms);
    }
    const BlockAddress& a = read.Address;
    // The block is checked before the word. Messages quote the digits as typed, so block "015"
    // gives "Block Invalid '015' (0-14)".
    if (a.Block >= BlockCount) {
        return FormatText("Block Invalid '%s' (0-14)", read.BlockDigits.c_str());
    }
    // The word limit depends on the direction through BlockWords, matching the different upper
    // words shown in AddressForms.
    if (a.Word >= BlockWords(a.Direction)) {
        return FormatText("Word Invalid '%s' (0-%u)", read.WordDigits.c_str(),
                          BlockWords(a.Direction) - 1);
    }
    // address is written only on success; after any refusal the caller's value is unchanged.
    address = a;
    return "";
}

// "%s%u.Data[%3u]"; the block listing names two words for each of thousands
// of ranges.
std::string BlockAddressText(Dir dir, unsigned block, unsigned word) {
    std::string text(1, dir == Dir::Input ? 'I' : 'O');
    AppendDecimal(text, block);
    text += ".Data[";
    // Padded to a width of three as the tree shows it, so word 45 reads "I0.Data[ 45]".
    AppendDecimal(text, word, 3);
    text += ']';
    return text;
}

WordDescription DescribeWord(const RioConfigModel& model, const BlockAddress& address,
                             const AliasNaming& naming, const std::string& templatesDir,
                             TemplateCache& templates, Prompter& prompter) {
    WordDescription d;
    d.Address = address;
    auto occupancy = std::make_unique<BlockOccupancy>();
    // Occupancy is recomputed from the model on every call, so the description follows the current
    // configuration.
    ComputeBlockOccupancy(model, *occupancy);
    d.Owner = FindWordOwner(*occupancy, address.Direction, address.Block, address.Word);
    d.Controller =
        ControllerAddress(naming.BaseTag, address.Direction, address.Block, address.Word);
    if (d.Owner.Use == WordUse::Owned) {
        const OccupiedRange& r = d.Owner.Range;
        // A range 40..53 and word 45 give WordInRange 5, shown as "input word 5".
        d.WordInRange = address.Word - r.First;
        if (r.Kind == Occupant::Rack) {
            d.Alias =
                RackWordAlias(model, r.Index, address.Direction, d.WordInRange, naming.Prefix);
        } else {
            d.Type = ModuleTypeName(model, r.Index);
            // The alias file leaves out every word of a module whose template
            // does not load, its status and control words too.
            const TemplateLookup found = templates.Find(templatesDir, d.Type);
            // When the template fails to load, Type stays set but Alias stays empty, so the
            // controller line carries no alias.
            if (found.Error.empty()) {
                d.Alias = BtWordAlias(model, r.Index, address.Direction, d.WordInRange,
                                      *found.Template, naming.Prefix);
            } else {
                prompter.AskAboutFile(TemplateFilePath(templatesDir, d.Type), found.Error,
                                      "Load BT Module Template", MsgButtons::Ok,
                                      MsgIcon::Exclamation);
            }
        }
    }
    // Built last, because both lines read the fields set above.
    d.Text = OwnerLine(d) + "\n" + ControllerLine(d) + "\n";
    return d;
}
