/*
 * Renders a ModelDifferences list two ways: as text lines through DifferenceLine and
 * DifferencesText, and as a JSON array through DifferencesJsonValue and DifferencesJson. Both use
 * the caller's DifferenceWords for added and removed items, while changed items are always called
 * "changed".
 */
#include "DifferenceReport.h"

#include "DifferenceJson.h"
#include "ProjectText.h"

namespace {

// Texts of the user's between single quotes. Appended piece by piece: the
// optimiser mistakes chains of + on strings for overlapping copies.
void AppendShown(std::string& line, const ModelDifference& difference, const std::string& value) {
    if (difference.IsText) {
        // isText decides the quoting; numbers and code texts appear bare, for example "BtrLen 8 ->
        // 16" against "Type 'TC8'".
        line.append("'").append(value).append("'");
    } else {
        line.append(value);
    }
}

const char* GroupKey(DifferenceGroup group) {
    switch (group) {
    case DifferenceGroup::Module:
        return "module";
    case DifferenceGroup::Racks:
        return "racks";
    case DifferenceGroup::BtModules:
        return "bt-modules";
    case DifferenceGroup::Mappings:
        return "mappings";
    }
    // A value outside the four groups yields "" as its key.
    return "";
}

std::string KindWord(DifferenceKind kind, const DifferenceWords& words) {
    switch (kind) {
    case DifferenceKind::Added:
        return std::string(words.Added);
    case DifferenceKind::Removed:
        return std::string(words.Removed);
    case DifferenceKind::Changed:
        break;
    }
    // Changed does not come from the words, so it reads "changed" under both ChangeWords and
    // ModuleWords.
    return "changed";
}

// The side an added item has not, or a removed one, is null.
nlohmann::ordered_json Side(const std::string& value, bool absent) {
    return absent ? nlohmann::ordered_json(nullptr)
                  : nlohmann::ordered_json(ProjectTextToUtf8(value));
}

} // namespace

const char* DifferenceGroupTitle(DifferenceGroup group) {
    switch (group) {
    case DifferenceGroup::Module:
        return "Module";
    case DifferenceGroup::Racks:
        return "Racks";
    case DifferenceGroup::BtModules:
        return "BT Modules";
    case DifferenceGroup::Mappings:
        return "Mappings";
    }
    return "";
}

std::string DifferenceLine(const ModelDifference& difference, const DifferenceWords& words) {
    // Example: item "R01_G2_S0", field "BtrLen", old "8" and new "16" give "R01_G2_S0: BtrLen 8 ->
    // 16".
    std::string line = difference.Item;
    line.append(": ");
    if (difference.Kind == DifferenceKind::Changed) {
        line.append(difference.Field).append(" ");
        AppendShown(line, difference, difference.Old);
        line.append(" -> ");
        AppendShown(line, difference, difference.New);
        return line;
    }
    line.append(KindWord(difference.Kind, words));
    if (!difference.Field.empty()) {
        line.append(" ").append(difference.Field);
    }
    // An added item shows its new value and a removed one its old value. An empty value adds
    // nothing, so a whole rack gives just "Rack 02: removed".
    const std::string& value =
        difference.Kind == DifferenceKind::Added ? difference.New : difference.Old;
    if (!value.empty()) {
        line.append(" ");
        AppendShown(line, difference, value);
    }
    return line;
}

std::string DifferencesText(const ModelDifferences& list, const DifferenceWords& words) {
    std::string text;
    for (const ModelDifference& difference : list) {
        text += DifferenceLine(difference, words);
        text += '\n';
    }
    return text;
}

nlohmann::ordered_json DifferencesJsonValue(const ModelDifferences& list,
                                            const DifferenceWords& words) {
    nlohmann::ordered_json array = nlohmann::ordered_json::array();
    for (const ModelDifference& difference : list) {
        const bool added = difference.Kind == DifferenceKind::Added;
        const bool removed = difference.Kind == DifferenceKind::Removed;
        // Old is null for added items and for removed items without a value, and new mirrors this.
        // A whole rack removed has both old and new null, because both its values are empty.
        array.push_back({
            {"group", GroupKey(difference.Group)},
            {"kind", KindWord(difference.Kind, words)},
            {"item", ProjectTextToUtf8(difference.Item)},
            {"field", ProjectTextToUtf8(difference.Field)},
            {"old", Side(difference.Old, added || (removed && difference.Old.empty()))},
            {"new", Side(difference.New, removed || (added && difference.New.empty()))},
        });
    }
    return array;
}

std::string DifferencesJson(const ModelDifferences& list, const DifferenceWords& words) {
    const nlohmann::ordered_json array = DifferencesJsonValue(list, words);
    return WithDeleteEscaped(
               array.dump(2, ' ', true, nlohmann::ordered_json::error_handler_t::strict)) +
           "\n";
}
