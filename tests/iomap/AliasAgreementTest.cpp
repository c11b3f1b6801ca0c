// The alias file, the address lookup and the I/O report name every word of
// a project alike: each whole-word alias of the file is the alias the lookup
// gives its word, each word the file leaves unnamed the lookup leaves
// unnamed too, and the report's aliases are the file's data-word aliases.

#include "AliasExport.h"
#include "IoMapProject.h"
#include "IoReport.h"

#include <map>
#include <sstream>

namespace {

// Answers every box with OK and counts them.
class OkPrompter : public Prompter {
  public:
    MsgAnswer Ask(const std::string&, const std::string&, MsgButtons, MsgIcon) override {
        ++Count;
        return MsgAnswer::Ok;
    }
    unsigned Count = 0;
};

std::string Field(const std::string& line, unsigned index) {
    std::stringstream in(line);
    std::string field;
    for (unsigned i = 0; i <= index; ++i) {
        std::getline(in, field, ',');
    }
    if (field.size() >= 2 && field.front() == '"') {
        field = field.substr(1, field.size() - 2);
    }
    return field;
}

// Address -> alias name of every whole-word ALIAS line; bit aliases
// ("...Data[12].11") name no word of their own. The fixture's descriptions
// hold commas, so only the name (third field) and the address (last field)
// are read.
std::map<std::string, std::string> WholeWordAliases(const std::string& file) {
    std::map<std::string, std::string> aliases;
    std::stringstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (line.rfind("ALIAS,", 0) != 0 || line.back() != '"') {
            continue;
        }
        std::string address = line.substr(line.rfind(",\"") + 2);
        address.pop_back();
        if (address.back() != ']') {
            continue;
        }
        aliases[address] = Field(line, 2);
    }
    return aliases;
}

using AliasAgreement = IoMapProject;

TEST_F(AliasAgreement, LookupReportAndAliasFileNameEveryWordAlike) {
    const AliasNaming naming{"RIO_", "Plant1"};
    CExpDlg options;
    options.AliasPrefix = naming.Prefix;
    options.BaseTag = naming.BaseTag;
    options.InputOnly = false;
    options.DiagCounters = false;
    OkPrompter prompter;
    std::string file;
    WriteAliasLines(*Model, options, true, Folder.Path(), Templates, prompter, file);
    const std::map<std::string, std::string> fileAliases = WholeWordAliases(file);
    ASSERT_FALSE(fileAliases.empty());

    std::map<std::string, std::string> lookupAliases;
    for (Dir dir : {Dir::Input, Dir::Output}) {
        for (unsigned block = 0; block < BlockCount; ++block) {
            for (unsigned word = 0; word < BlockWords(dir); ++word) {
                const WordDescription d = DescribeWord(*Model, BlockAddress{dir, block, word},
                                                       naming, Folder.Path(), Templates, prompter);
                if (!d.Alias.Name.empty()) {
                    lookupAliases[d.Controller] = d.Alias.Name;
                }
            }
        }
    }
    EXPECT_EQ(lookupAliases, fileAliases);

    const IoReport report = BuildIoReport(*Model, naming, Folder.Path(), Templates, prompter);
    unsigned reportAliases = 0;
    for (const ReportItem& item : report.Items) {
        for (const ReportAlias& alias : item.Aliases) {
            ++reportAliases;
            ASSERT_EQ(fileAliases.count(alias.Address), 1u) << alias.Name;
            EXPECT_EQ(fileAliases.at(alias.Address), alias.Name);
        }
    }
    EXPECT_EQ(reportAliases, 5u);
}

} // namespace
