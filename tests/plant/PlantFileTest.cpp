// The plant file: what a spreadsheet saves is read, every wrong row is
// named with the file, row and column, and a plant with any wrong row holds
// no module at all.
#include "PlantFile.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace {

// Holds one well-formed input and the modules expected from it, each written as Described writes
// it, in the order they appear in the file; What labels the case in failure messages.
struct GoodCase {
    const char* What;
    std::string Text;
    // "NAME ADDRESS KIND PROJECT" per module.
    std::vector<std::string> Modules;
};

std::string Described(const PlantModule& module) {
    return module.Name + " " + std::to_string(module.Address >> 24) + "." +
           std::to_string((module.Address >> 16) & 0xFF) + "." +
           std::to_string((module.Address >> 8) & 0xFF) + "." +
           std::to_string(module.Address & 0xFF) + " " + PlantKindWord(module.Kind) + " " +
           module.Project;
}

TEST(PlantFile, ReadsWhatASpreadsheetSaves) {
    // The expected lines show several rules at once: a relative project is prefixed with the
    // folder argument ("plant/"), an absolute one ("/abs/c.x") is kept as it is, an empty or
    // missing kind means scanner, an adapter keeps an empty project, and blanks around an unquoted
    // field are dropped ("  C  " becomes "C").
    const GoodCase cases[] = {
        {"plain",
         "name,address,project,kind\nPress 1,10.0.0.1,p1.TelvaAbRioScan,scanner\n",
         {"Press 1 10.0.0.1 scanner plant/p1.TelvaAbRioScan"}},
        {"columns in any order and case, kind left out, CR LF",
         "Project,ADDRESS,Name\r\np1.TelvaAbRioScan,10.0.0.1,Press 1\r\n",
         {"Press 1 10.0.0.1 scanner plant/p1.TelvaAbRioScan"}},
        {"byte-order mark, ';' between fields, no line end at the end",
         "\xEF\xBB\xBFname;address;kind;project\nA-1;10.0.0.2;Adapter;\nB_2;10.0.0.3;;b.x",
         {"A-1 10.0.0.2 adapter ", "B_2 10.0.0.3 scanner plant/b.x"}},
        {"quoted fields hold separators, quotes and line ends; blank rows are passed over",
         "name,address,project\n\"Line 4.2\",10.0.0.4,\"sub/a,\"\"b\"\"\nc.x\"\n,,\n"
         "  C  , 10.0.0.5 ,/abs/c.x\n",
         {"Line 4.2 10.0.0.4 scanner plant/sub/a,\"b\"\nc.x", "C 10.0.0.5 scanner /abs/c.x"}},
        {"no project column for adapters only",
         "address,name,kind\n10.0.0.6,Ad,adapter\n",
         {"Ad 10.0.0.6 adapter "}},
        {"a name of 32 characters",
         "name,address,project\n" + std::string(32, 'n') + ",10.0.0.7,p\n",
         {std::string(32, 'n') + " 10.0.0.7 scanner plant/p"}},
    };
    for (const GoodCase& c : cases) {
        Plant plant;
        // An empty list means the text had no errors; "plant.csv" appears only in messages, while
        // "plant" is the base for relative projects.
        EXPECT_EQ(ParsePlantText(c.Text, "plant.csv", "plant", plant), std::vector<std::string>{})
            << c.What;
        std::vector<std::string> modules;
        for (const PlantModule& module : plant.Modules) {
            modules.push_back(Described(module));
        }
        EXPECT_EQ(modules, c.Modules) << c.What;
    }
}

// Rows count the header as row 1 and count blank rows. A quoted field spanning a line end stays in
// one row: a is row 2, the blank line is row 3, b with "q\nr" is row 4, and c is row 5 although it
// is on the sixth line.
TEST(PlantFile, RowsAreNumberedFromTheHeaderCountingBlankOnes) {
    Plant plant;
    // With an empty folder argument a relative project gets no prefix, which is why Project is
    // checked as plain "q\nr".
    ASSERT_EQ(
        ParsePlantText("name,address,project\na,10.0.0.1,p\n\nb,10.0.0.2,\"q\nr\"\nc,10.0.0.3,p\n",
                       "plant.csv", "", plant),
        std::vector<std::string>{});
    ASSERT_EQ(plant.Modules.size(), 3u);
    EXPECT_EQ(plant.Modules[0].Row, 2u);
    EXPECT_EQ(plant.Modules[1].Row, 4u);
    EXPECT_EQ(plant.Modules[2].Row, 5u);
    EXPECT_EQ(plant.Modules[1].Project, "q\nr");
}

// One wrong input and every message expected from it, in the order they are given.
struct BadCase {
    std::string Text;
    std::vector<std::string> Errors;
};

// Each message begins with the file name and, where a row is at fault, "row N". One row can yield
// several messages, in column order (name before address). A clash names the earlier row that
// holds the value, and names clash whatever their case. A quoting error in row 2 still lets row 3
// be checked.
TEST(PlantFile, NamesEveryWrongRowAndTakesNoModule) {
    const std::string head = "name,address,project,kind\n";
    const BadCase cases[] = {
        {"",
         {"plant.csv: the file is empty; its first row names the columns name, address, "
          "project and kind"}},
        {head, {"plant.csv: no module is listed below the header"}},
        {"name,project\n", {"plant.csv: row 1: no column 'address'"}},
        {"name,address,Name,colour\n",
         {"plant.csv: row 1: column 'name' is named twice",
          "plant.csv: row 1: column 'colour' is none of name, address, project, kind"}},
        {head + "a,10.0.0.300,p,\n",
         {"plant.csv: row 2: address '10.0.0.300' is not an IPv4 address (A.B.C.D)"}},
        {head + "a,0.0.0.0,p,\n",
         {"plant.csv: row 2: address '0.0.0.0' names no module (A.B.C.D other than 0.0.0.0)"}},
        {head + ",,p,\n",
         {"plant.csv: row 2: name is empty", "plant.csv: row 2: address is empty"}},
        {head + std::string(33, 'n') + ",10.0.0.1,p,\n",
         {"plant.csv: row 2: name '" + std::string(33, 'n') + "' is longer than 32 characters"}},
        {head + "a/b,10.0.0.1,p,\n",
         {"plant.csv: row 2: name 'a/b' may hold only letters A-Z and a-z, digits, blank, '_', "
          "'-' and '.'"}},
        {head + "..,10.0.0.1,p,\n", {"plant.csv: row 2: name '..' may not begin with '.'"}},
        {head + "a,10.0.0.1,p,bridge\n",
         {"plant.csv: row 2: kind 'bridge' is neither scanner nor adapter"}},
        {head + "a,10.0.0.1,p,adapter\n",
         {"plant.csv: row 2: project 'p' is given for an adapter, which has none"}},
        {head + "a,10.0.0.1,,\n",
         {"plant.csv: row 2: project is empty: a scanner is compared with its project file"}},
        {"name,address\na,10.0.0.1\n",
         {"plant.csv: row 2: no column 'project': a scanner is compared with its project file"}},
        {head + "Press,10.0.0.1,p,\nb,10.0.0.2,p,\nPRESS,10.0.0.1,p,\n",
         {"plant.csv: row 4: name 'PRESS' is taken by row 2 (names are equal whatever their case)",
          "plant.csv: row 4: address '10.0.0.1' is taken by row 2"}},
        {head + "a,10.0.0.1,p,,extra\n",
         {"plant.csv: row 2: 'extra' stands in column 5, which the header does not name"}},
        {head + "a,10.0.0.1,\"p,\n", {"plant.csv: row 2: a field in quotes is not closed"}},
        {head + "a,10.0.0.1,\"p\"x,\nb,10.0.0.7,,\n",
         {"plant.csv: row 2: text follows the closing quote of the field 'p'",
          "plant.csv: row 3: project is empty: a scanner is compared with its project file"}},
    };
    for (const BadCase& c : cases) {
        Plant plant;
        EXPECT_EQ(ParsePlantText(c.Text, "plant.csv", "", plant), c.Errors) << c.Text;
        // Even one wrong row leaves the plant with no module at all, so a partly read plant is
        // never used.
        EXPECT_TRUE(plant.Modules.empty()) << c.Text;
    }
}

// 60 wrong rows give 50 messages plus a closing "... and 10 more", hence 51 entries.
TEST(PlantFile, ManyWrongRowsAreShortened) {
    std::string text = "name,address,project\n";
    for (int i = 0; i < 60; ++i) {
        text += "a" + std::to_string(i) + ",10.0.0.300,p\n";
    }
    Plant plant;
    const std::vector<std::string> errors = ParsePlantText(text, "plant.csv", "", plant);
    ASSERT_EQ(errors.size(), 51u);
    EXPECT_EQ(errors.back(), "... and 10 more");
}

// Reading from disk records the path in plant.Path and uses the plant file's own folder as the
// base for relative projects.
TEST(PlantFile, ProjectsAreTakenFromThePlantFilesFolder) {
    TempFolder folder;
    folder.Write("plant.csv", "name,address,project\nA,10.0.0.1,a.TelvaAbRioScan\n");
    Plant plant;
    const std::string path = folder.Path() + "/plant.csv";
    ASSERT_EQ(ReadPlantFile(path, plant), std::vector<std::string>{});
    EXPECT_EQ(plant.Path, path);
    ASSERT_EQ(plant.Modules.size(), 1u);
    EXPECT_EQ(plant.Modules[0].Project, folder.Path() + "/a.TelvaAbRioScan");

    // A file that cannot be opened gives exactly one message; only its start is checked, since the
    // system's reason follows the colon.
    const std::vector<std::string> errors = ReadPlantFile(folder.Path() + "/none.csv", plant);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(errors[0].starts_with("Unable to open '" + folder.Path() + "/none.csv': "))
        << errors[0];
}

} // namespace
