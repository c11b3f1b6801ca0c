/*
 * Reads a plant file: CSV text whose first record names the columns, with one module in each
 * record below it. CsvReader splits the text into records using the separator found in the header.
 * PlantParser maps each header cell to a column and turns each later record into a PlantModule,
 * checking it against the rows before it. Every problem is collected as "FILE: row N: text". The
 * plant keeps its modules only when no error was found.
 */
#include "PlantFile.h"

#include "RegularFile.h"
#include "Socket.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace {

// Enough to mend a file in one go; more would only scroll away.
constexpr std::size_t MaxErrorsShown = 50;

// None marks an empty or unknown header cell and any field beyond the header's cells.
enum class Column { Name, Address, Project, Kind, None };

struct ColumnName {
    const char* Word;
    Column Id;
};
// Matched against header cells after trimming and lowering, so " Name " counts as name.
constexpr ColumnName ColumnNames[] = {{"name", Column::Name},
                                      {"address", Column::Address},
                                      {"project", Column::Project},
                                      {"kind", Column::Kind}};

// One record of the file: its row number and its fields as written.
struct Record {
    unsigned Row = 0;
    std::vector<std::string> Fields;
    // When set, Fields may stop short, and the row reports this text instead of its values.
    std::string Error; // the record could not be read whole
};

// The cast to unsigned char keeps tolower defined for bytes above 127.
std::string Lower(std::string text) {
    for (char& c : text) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return text;
}

std::string Trimmed(const std::string& text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) {
        return "";
    }
    const std::size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

// The header's separator: a spreadsheet that writes ';' writes it between
// the column names, which hold neither ',' nor ';' themselves.
char SeparatorOf(std::string_view text) {
    // Only the header's first line is searched, and a quote stops the search: "name;address" gives
    // ';', and a header of one column gives ','.
    for (char c : text) {
        if (c == ',' || c == ';') {
            return c;
        }
        if (c == '\n' || c == '"') {
            break;
        }
    }
    return ',';
}

// RFC 4180: fields between separators, a field in double quotes may hold
// separators, line ends and doubled quotes; records end in CR LF or LF.
class CsvReader {
  public:
    // row_ counts records, not lines, so after a quoted field that holds a line end the reported
    // row differs from the file's line.
    CsvReader(std::string_view text, char separator) : text_(text), separator_(separator) {}

    bool AtEnd() const { return at_ >= text_.size(); }

    // Each call reads one record from at_. Every record has at least one field.
    Record Next() {
        Record record;
        record.Row = ++row_;
        std::string field;
        for (;;) {
            // A lone CR is neither a line end nor a separator, so it stays in the field.
            if (AtEnd() || Take('\n') || TakeLineEnd()) {
                record.Fields.push_back(std::move(field));
                return record;
            }
            if (Take(separator_)) {
                record.Fields.push_back(std::move(field));
                field.clear();
                continue;
            }
            // A quote opens a quoted field only as the field's first character; anywhere else it
            // is kept as text.
            if (field.empty() && text_[at_] == '"') {
                ++at_;
                if (!QuotedField(field, record)) {
                    return record;
                }
                continue;
            }
            field += text_[at_++];
        }
    }

  private:
    bool Take(char c) {
        if (!AtEnd() && text_[at_] == c) {
            ++at_;
            return true;
        }
        return false;
    }

    bool TakeLineEnd() {
        // substr shortens the view at the end of the text, so a final lone CR never matches.
        if (text_.substr(at_, 2) == "\r\n") {
            at_ += 2;
            return true;
        }
        return false;
    }

    // After the opening quote: the field's text up to its closing quote,
    // which a separator or the record's end must follow.
    bool QuotedField(std::string& field, Record& record) {
        // "a""b" gives a"b, because a doubled quote inside the field is one quote.
        for (;;) {
            if (AtEnd()) {
                // The rest of the text has been consumed, so this is the file's last record.
                record.Error = "a field in quotes is not closed";
                return false;
            }
            const char c = text_[at_++];
            if (c != '"') {
                field += c;
                continue;
            }
            if (Take('"')) {
                field += '"';
                continue;
            }
            // The closing quote must be followed by a separator, LF, CRLF or the end; a lone CR
            // after it is an error.
            if (AtEnd() || text_[at_] == separator_ || text_[at_] == '\n' ||
                text_.substr(at_, 2) == "\r\n") {
                return true;
            }
            record.Error = "text follows the closing quote of the field '" + field + "'";
            // Skipping past the next LF lets the next record start on the following line.
            SkipRecord();
            return false;
        }
    }

    void SkipRecord() {
        while (!AtEnd() && !Take('\n')) {
            ++at_;
        }
    }

    std::string_view text_;
    char separator_;
    std::size_t at_ = 0;
    unsigned row_ = 0;
};

// A row of only separators and blanks, such as ",,,", is blank; its row number is still used up.
bool IsBlank(const Record& record) {
    return std::all_of(record.Fields.begin(), record.Fields.end(),
                       [](const std::string& field) { return Trimmed(field).empty(); });
}

bool IsNameCharacter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == ' ' ||
           c == '_' || c == '-' || c == '.';
}

// Returns only the first problem found, checked in this order.
std::string NameProblem(const std::string& name) {
    if (name.empty()) {
        return "name is empty";
    }
    const std::string quoted = "name '" + name + "'";
    if (name.size() > PlantNameMaxChars) {
        return quoted + " is longer than " + std::to_string(PlantNameMaxChars) + " characters";
    }
    if (!std::all_of(name.begin(), name.end(), IsNameCharacter)) {
        return quoted + " may hold only letters A-Z and a-z, digits, blank, '_', '-' and '.'";
    }
    // It names a folder: "." and ".." would be another one.
    if (name.front() == '.') {
        return quoted + " may not begin with '.'";
    }
    return "";
}

std::string AddressProblem(const std::string& text, std::uint32_t& address) {
    if (text.empty()) {
        return "address is empty";
    }
    if (!ParseIPv4(text, address)) {
        return "address '" + text + "' is not an IPv4 address (A.B.C.D)";
    }
    if (address == 0) {
        return "address '" + text + "' names no module (A.B.C.D other than 0.0.0.0)";
    }
    return "";
}

// An empty kind means scanner, and the word is compared ignoring case.
std::string KindProblem(const std::string& text, PlantKind& kind) {
    const std::string word = Lower(text);
    if (word.empty() || word == "scanner") {
        kind = PlantKind::Scanner;
        return "";
    }
    if (word == "adapter") {
        kind = PlantKind::Adapter;
        return "";
    }
    return "kind '" + text + "' is neither scanner nor adapter";
}

// A relative project is joined to the plant file's folder: "plants" and "p/a.prj" give
// "plants/p/a.prj". With no folder the project stays as written, relative to the current
// directory.
std::string ProjectPath(const std::string& folder, const std::string& project) {
    const std::filesystem::path path(project);
    if (folder.empty() || path.is_absolute()) {
        return project;
    }
    return (std::filesystem::path(folder) / path).string();
}

// Reads the rows below the header into the plant, collecting every error.
class PlantParser {
  public:
    // Rows are appended to plant as they are read, so later rows can be checked against earlier
    // ones.
    PlantParser(const std::string& fileName, const std::string& folder, Plant& plant)
        : fileName_(fileName), folder_(folder), plant_(plant) {}

    std::vector<std::string> Errors;

    bool Header(const Record& record) {
        if (!record.Error.empty()) {
            Error(record.Row, record.Error);
            return false;
        }
        for (const std::string& cell : record.Fields) {
            // Every cell adds one entry, empty ones as None, so columns_[i] lines up with field i
            // of each row.
            columns_.push_back(HeaderColumn(record.Row, Lower(Trimmed(cell))));
        }
        for (const ColumnName& column : ColumnNames) {
            // Only name and address are required; project and kind may be absent.
            if ((column.Id == Column::Name || column.Id == Column::Address) && !Has(column.Id)) {
                Error(record.Row, std::string("no column '") + column.Word + "'");
            }
        }
        return Errors.empty();
    }

    void Row(const Record& record) {
        if (!record.Error.empty()) {
            Error(record.Row, record.Error);
            return;
        }
        PlantModule module;
        module.Row = record.Row;
        std::string address;
        std::string kind;
        std::string project;
        // A row shorter than the header leaves the missing values empty, and they are then checked
        // like empty cells.
        for (std::size_t i = 0; i < record.Fields.size(); ++i) {
            const std::string value = Trimmed(record.Fields[i]);
            const Column column = i < columns_.size() ? columns_[i] : Column::None;
            if (column == Column::None && !value.empty()) {
                Error(record.Row, "'" + value + "' stands in column " + std::to_string(i + 1) +
                                      ", which the header does not name");
            }
            (column == Column::Name      ? module.Name
             : column == Column::Address ? address
             : column == Column::Kind    ? kind
                                         : project) = value;
        }
        // All the checks run, so one row can report several problems.
        Check(record.Row, NameProblem(module.Name));
        Check(record.Row, AddressProblem(address, module.Address));
        Check(record.Row, KindProblem(kind, module.Kind));
        Check(record.Row, ProjectProblem(module.Kind, project));
        // Runs before the module is appended, so a row is never compared with itself.
        CheckUnique(module, address);
        if (module.Kind == PlantKind::Scanner) {
            module.Project = ProjectPath(folder_, project);
        }
        // Appended even with errors, so that later duplicates are still found.
        plant_.Modules.push_back(std::move(module));
    }

    void Error(unsigned row, const std::string& text) {
        Errors.push_back(fileName_ + ": row " + std::to_string(row) + ": " + text);
    }

  private:
    // A repeated name is reported but still returned, so both cells map to the same column.
    Column HeaderColumn(unsigned row, const std::string& word) {
        if (word.empty()) {
            return Column::None;
        }
        for (const ColumnName& column : ColumnNames) {
            if (word != column.Word) {
                continue;
            }
            // Has sees only the cells before this one, because columns_ grows only after each call
            // returns.
            if (Has(column.Id)) {
                Error(row, "column '" + word + "' is named twice");
            }
            return column.Id;
        }
        Error(row, "column '" + word + "' is none of name, address, project, kind");
        return Column::None;
    }

    bool Has(Column id) const {
        return std::find(columns_.begin(), columns_.end(), id) != columns_.end();
    }

    void Check(unsigned row, const std::string& problem) {
        if (!problem.empty()) {
            Error(row, problem);
        }
    }

    std::string ProjectProblem(PlantKind kind, const std::string& project) const {
        if (kind == PlantKind::Adapter && !project.empty()) {
            return "project '" + project + "' is given for an adapter, which has none";
        }
        if (kind == PlantKind::Scanner && project.empty()) {
            // The message tells a missing column apart from an empty cell.
            return Has(Column::Project)
                       ? "project is empty: a scanner is compared with its project file"
                       : "no column 'project': a scanner is compared with its project file";
        }
        return "";
    }

    // The error goes to the later row and names the earlier one. An empty name or a zero address
    // is not compared.
    void CheckUnique(const PlantModule& module, const std::string& address) {
        for (const PlantModule& other : plant_.Modules) {
            if (!module.Name.empty() && Lower(other.Name) == Lower(module.Name)) {
                Error(module.Row, "name '" + module.Name + "' is taken by row " +
                                      std::to_string(other.Row) +
                                      " (names are equal whatever their case)");
            }
            if (module.Address != 0 && other.Address == module.Address) {
                Error(module.Row,
                      "address '" + address + "' is taken by row " + std::to_string(other.Row));
            }
        }
    }

    std::string fileName_;
    std::string folder_;
    Plant& plant_;
    std::vector<Column> columns_;
};

// Beyond 50 errors the rest become one line: 73 errors give the first 50 and "... and 23 more".
std::vector<std::string> Shortened(std::vector<std::string> errors) {
    if (errors.size() > MaxErrorsShown) {
        const std::size_t more = errors.size() - MaxErrorsShown;
        errors.resize(MaxErrorsShown);
        errors.push_back("... and " + std::to_string(more) + " more");
    }
    return errors;
}

} // namespace

const char* PlantKindWord(PlantKind kind) {
    return kind == PlantKind::Adapter ? "adapter" : "scanner";
}

// Compares ignoring case and returns the first match; a plant read without errors has unique
// names, so at most one can match.
const PlantModule* FindPlantModule(const Plant& plant, const std::string& name) {
    for (const PlantModule& module : plant.Modules) {
        if (Lower(module.Name) == Lower(name)) {
            return &module;
        }
    }
    return nullptr;
}

std::vector<std::string> ParsePlantText(std::string_view text, const std::string& fileName,
                                        const std::string& folder, Plant& plant) {
    // The plant is reset first, so a failed parse leaves no modules from an earlier one.
    plant.Path = fileName;
    plant.Modules.clear();
    // A fixed three-byte prefix is dropped before the separator is looked for, so it cannot cling
    // to the first column's name.
    if (text.starts_with("\xEF\xBB\xBF")) {
        text.remove_prefix(3);
    }
    if (text.find_first_not_of(" \t\r\n") == std::string_view::npos) {
        return {fileName + ": the file is empty; its first row names the columns name, address, "
                           "project and kind"};
    }
    CsvReader reader(text, SeparatorOf(text));
    PlantParser parser(fileName, folder, plant);
    // Rows are not read when the header failed, since their columns are unknown.
    if (!parser.Header(reader.Next())) {
        return Shortened(parser.Errors);
    }
    while (!reader.AtEnd()) {
        const Record record = reader.Next();
        // A record with a read error is never taken as blank, so its error is always reported.
        if (record.Error.empty() && IsBlank(record)) {
            continue; // an empty row of the spreadsheet
        }
        parser.Row(record);
    }
    if (parser.Errors.empty() && plant.Modules.empty()) {
        parser.Errors.push_back(fileName + ": no module is listed below the header");
    }
    // All or nothing: with any error, the plant keeps no modules.
    if (!parser.Errors.empty()) {
        plant.Modules.clear();
    }
    return Shortened(parser.Errors);
}

std::vector<std::string> ReadPlantFile(const std::string& path, Plant& plant) {
    plant.Path = path;
    plant.Modules.clear();
    std::string contents;
    if (int error = ReadRegularFile(path, PlantFileMaxBytes, contents); error != 0) {
        return {"Unable to open '" + path + "': " + RegularFileErrorText(error)};
    }
    // The folder handed on is the file's parent path, which is empty for a bare file name, so
    // projects then stay relative to the current directory.
    return ParsePlantText(contents, path, std::filesystem::path(path).parent_path().string(),
                          plant);
}
