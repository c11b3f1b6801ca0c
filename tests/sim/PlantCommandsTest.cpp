// corvane-cli plant status and plant backup against one telva-sim serving a
// plant (127.0.30.1 .. 127.0.30.59): a module equal to its project, one that
// differs, one that stalls, one that is not there and an adapter, each row,
// the JSON, the HTML page and the exit status. telva-sim's log shows that
// no plant run sends a command that changes a module.
#include "CliRun.h"
#include "SimProcess.h"
#include "support/EditingCommands.h"
#include "support/FolderFiles.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

using nlohmann::json;

namespace {

// The project file every simulated scanner serves; SetUp copies it into Folder, beside the plant
// files whose rows name it by bare file name.
const std::string Press9 = std::string(SIM_FIXTURES) + "/press9.TelvaAbRioScan";

// Deletes a path and everything under it, contents before the directory itself; lstat keeps a
// symbolic link to a directory from being followed, so only the link is unlinked, and failures are
// ignored.
void RemoveTree(const std::string& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
        for (const std::string& name : FilesIn(path)) {
            RemoveTree(path + "/" + name);
        }
        ::rmdir(path.c_str());
        // A directory is removed by rmdir alone; going on to unlink would act on a path already
        // gone.
        return;
    }
    ::unlink(path.c_str());
}

// The page's elements open and close in order, every attribute is quoted,
// and nothing in it is fetched from elsewhere. "" or what is wrong.
std::string HtmlProblem(const std::string& html) {
    // Elements that take no closing tag; they are never pushed onto the open stack, so a bare <br>
    // leaves nothing unclosed.
    static const std::vector<std::string> empty = {"meta", "br", "hr", "img", "link", "input"};
    std::vector<std::string> open;
    std::size_t at = 0;
    // Each pass handles one tag: the text between a '<' and the next '>', after which the search
    // resumes past that '>'.
    while ((at = html.find('<', at)) != std::string::npos) {
        const std::size_t end = html.find('>', at);
        if (end == std::string::npos) {
            // A '<' with no '>' after it anywhere in the rest of the page fails at once.
            return "a tag is not closed";
        }
        std::string tag = html.substr(at + 1, end - at - 1);
        at = end + 1;
        // Comments and the doctype open nothing and are not checked for attributes.
        if (tag.starts_with("!")) {
            continue;
        }
        if (tag.starts_with("/")) {
            // A closing tag must match the innermost open element: for "<p><b></p>" the result is
            // "</p> closes b".
            if (open.empty() || open.back() != tag.substr(1)) {
                return "</" + tag.substr(1) + "> closes " +
                       (open.empty() ? "nothing" : open.back());
            }
            open.pop_back();
            continue;
        }
        // The element name is the text before the first space, so "td class=\"x\"" gives "td".
        const std::string name = tag.substr(0, tag.find(' '));
        // Every '=' must be followed directly by a quote; eq then jumps to the closing quote, so
        // an '=' inside a quoted value such as "#a=b" is not taken for another attribute.
        for (std::size_t eq = tag.find('='); eq != std::string::npos; eq = tag.find('=', eq + 1)) {
            if (tag[eq + 1] != '"') {
                return "unquoted attribute in <" + tag + ">";
            }
            eq = tag.find('"', eq + 2);
        }
        // Any src attribute counts as a fetch; an href is allowed only if the tag also has one
        // starting with '#', a link within the page.
        if (tag.find(" src=") != std::string::npos ||
            (tag.find(" href=") != std::string::npos &&
             tag.find(" href=\"#") == std::string::npos)) {
            return "<" + tag + "> fetches from elsewhere";
        }
        // Only elements that need a closing tag are remembered.
        if (std::find(empty.begin(), empty.end(), name) == empty.end()) {
            open.push_back(name);
        }
        // A style sheet's text holds no tag.
        if (name == "style") {
            // The scan resumes at "</style>", which the next pass then reads as the closing tag
            // that pops style; with no "</style>" at all, at becomes npos, the loop ends and style
            // is reported as not closed.
            at = html.find("</style>", at);
        }
    }
    // The whole page is searched as well, because style text skipped above can still load a file
    // through url( or @import.
    for (const char* fetched : {"url(", "@import", "<script"}) {
        if (html.find(fetched) != std::string::npos) {
            return std::string(fetched) + " in the page";
        }
    }
    // An element left open is reported by its innermost name.
    return open.empty() ? "" : "<" + open.back() + "> is not closed";
}

// Each test gets a fresh temporary folder holding both plant files and the two project files
// written in SetUp.
class CliPlant : public testing::Test {
  protected:
    // Backups, history and state folders made inside Folder go with it.
    void TearDown() override { RemoveTree(Folder); }

    // The served plant: every scanner holds Press 9.
    std::string SimPlant(const std::string& rows) {
        // The simulator's plant file; the history and backup tests also hand this same path to the
        // CLI.
        const std::string path = Folder + "/sim.csv";
        WriteFile(path, "name,address,project,kind\n" + rows);
        return path;
    }

    // The CLI's plant file may name a different project than the simulator serves for the same
    // row, which is how a module comes to differ from its project.
    std::string CliPlantFile(const std::string& rows) {
        const std::string path = Folder + "/plant.csv";
        WriteFile(path, "name,address,project,kind\n" + rows);
        return path;
    }

    void SetUp() override {
        // Folder's own copy of the served project, which the backup tests compare saved files
        // against.
        WriteFile(Folder + "/press9.TelvaAbRioScan", ReadFile(Press9));
        // Press 9 with one input mapped elsewhere.
        std::string changed = ReadFile(Press9);
        const std::string from = "MapRackInp, 0o02, 0,  10";
        // A fatal failure in SetUp stops the test before its body runs, so no test compares
        // against an unchanged copy.
        ASSERT_NE(changed.find(from), std::string::npos);
        // Only the first occurrence is replaced, giving exactly the one difference the status
        // tests expect for Rack 02.
        changed.replace(changed.find(from), from.size(), "MapRackInp, 0o02, 1,  10");
        WriteFile(Folder + "/changed.TelvaAbRioScan", changed);
    }

    // Set when the fixture is built, so SetUp and every helper already see the folder.
    std::string Folder = MakeTempFolder();
};

TEST_F(CliPlant, StatusNamesEveryModulesStateAndChangesNothing) {
    // The fault names "stalls" in lower case and still reaches the module Stalls, whose check then
    // times out.
    SimProcess sim({"--plant",
                    SimPlant("Equal,127.0.30.1,press9.TelvaAbRioScan,\n"
                             "Differs,127.0.30.2,press9.TelvaAbRioScan,\n"
                             "Stalls,127.0.30.3,press9.TelvaAbRioScan,\n"
                             "Gone,127.0.30.4,press9.TelvaAbRioScan,\n"
                             "Adapter 1,127.0.30.5,,adapter\n"),
                    "--fault", "stalls:stall", "--fault", "Gone:offline", "--steady"});
    ASSERT_TRUE(sim.Listening()) << sim.Err();
    // The simulator's start line names the plant file, its module count, the port and only the
    // modules that are offline.
    EXPECT_EQ(sim.Err(), "telva-sim: plant '" + Folder +
                             "/sim.csv' of 5 modules listening on port 42889, offline: Gone\n");
    // Same rows as the simulator, except that Differs is compared with changed.TelvaAbRioScan
    // while the simulator serves Press 9 to it.
    const std::string plant = CliPlantFile("Equal,127.0.30.1,press9.TelvaAbRioScan,\n"
                                           "Differs,127.0.30.2,changed.TelvaAbRioScan,\n"
                                           "Stalls,127.0.30.3,press9.TelvaAbRioScan,\n"
                                           "Gone,127.0.30.4,press9.TelvaAbRioScan,\n"
                                           "Adapter 1,127.0.30.5,,adapter\n");
    const std::string html = Folder + "/status.html";
    CliResult r = RunCli({"plant", "status", plant, "--html", html});
    // 3 wins over 1: a module that could not be checked outweighs the one with a difference; the
    // later runs show 1 and 0.
    EXPECT_EQ(r.Exit, 3);
    // The name column is as wide as the longest name. A timed-out module is counted among "not
    // checked" and named again after "timed out:", and categories with a count of zero are left
    // out of the summary.
    EXPECT_EQ(r.Out, "Equal      127.0.30.1  scanner  Equal      gen 4  equal\n"
                     "Differs    127.0.30.2  scanner  Differs    gen 4  different    1 difference\n"
                     "Stalls     127.0.30.3  scanner  -          -      timed out    TELVA Command "
                     "Timeout\n"
                     "Gone       127.0.30.4  scanner  -          -      not checked  TCP Connect "
                     "Error=Connection refused (10061)\n"
                     "Adapter 1  127.0.30.5  adapter  Adapter 1  gen 4  ok\n"
                     "5 modules: 1 equal, 1 different, 1 ok, 2 not checked; timed out: Stalls\n");
    // Only modules that failed write to stderr, one line each, with the message's caption between
    // the module name and the reason.
    EXPECT_EQ(r.Err, "Stalls: TELVA-IP Check: TELVA Command Timeout\n"
                     "Gone: TELVA-IP Check: TCP Connect Error=Connection refused (10061)\n");

    const std::string page = ReadFile(html);
    // On failure the whole page is printed to show what HtmlProblem found.
    EXPECT_EQ(HtmlProblem(page), "") << page;
    // The page carries the same summary, the difference as a list item with '>' escaped as "&gt;",
    // and each state in a cell whose class names it.
    for (const char* text :
         {"<p class=\"summary\">5 modules: 1 equal, 1 different, 1 ok, 2 not checked; timed out: "
          "Stalls</p>",
          "<li>Rack 02: input I1.Data[ 10] -&gt; I0.Data[ 10]</li>",
          "<td class=\"state timed-out\">timed out</td>", "<td class=\"state equal\">equal</td>"}) {
        EXPECT_NE(page.find(text), std::string::npos) << text;
    }

    // Without the modules that cannot be checked: 1 for a difference, 0 for none.
    WriteFile(plant, "name,address,project,kind\nEqual,127.0.30.1,press9.TelvaAbRioScan,\n"
                     "Differs,127.0.30.2,changed.TelvaAbRioScan,\n");
    // --jobs 1 checks the modules one at a time; the result and exit status stay the same.
    r = RunCli({"plant", "status", plant, "--jobs", "1"});
    EXPECT_EQ(r.Exit, 1);
    // Nothing reaches stderr when every module is checked.
    EXPECT_EQ(r.Err, "");
    WriteFile(plant, "name,address,project,kind\nEqual,127.0.30.1,press9.TelvaAbRioScan,\n"
                     "Adapter 1,127.0.30.5,,adapter\n");
    r = RunCli({"plant", "status", plant});
    EXPECT_EQ(r.Exit, 0);
    EXPECT_EQ(r.Out, "Equal      127.0.30.1  scanner  Equal      gen 4  equal\n"
                     "Adapter 1  127.0.30.5  adapter  Adapter 1  gen 4  ok\n"
                     "2 modules: 1 equal, 1 ok\n");

    // Stopping first gives the full log of every run before it is searched.
    sim.Stop();
    EXPECT_FALSE(HasEditingCommand(sim.Lines()));
    // A log of more than 20 lines shows the runs were recorded, so the absence of editing commands
    // means something.
    EXPECT_GT(sim.Lines().size(), 20u);
}

TEST_F(CliPlant, StatusJsonHoldsEveryModule) {
    // Rack 12's block transfers go on while none of its groups reports.
    WriteFile(Folder + "/faulty.txt",
              "at 0 s rack 0o12 faulted\nat 0 s bt 0o12 group 2 slot 0 btr ok\n");
    // The scenario file is tied to the module Faulty by name.
    SimProcess sim({"--plant",
                    SimPlant("Equal,127.0.30.10,press9.TelvaAbRioScan,\n"
                             "Differs,127.0.30.11,press9.TelvaAbRioScan,\n"
                             "Gone,127.0.30.12,press9.TelvaAbRioScan,\n"
                             "Faulty,127.0.30.13,,adapter\n"),
                    "--fault", "Gone:offline", "--scenario", "Faulty:" + Folder + "/faulty.txt"});
    ASSERT_TRUE(sim.Listening()) << sim.Err();
    const std::string plant = CliPlantFile("Equal,127.0.30.10,press9.TelvaAbRioScan,\n"
                                           "Differs,127.0.30.11,changed.TelvaAbRioScan,\n"
                                           "Gone,127.0.30.12,press9.TelvaAbRioScan,\n"
                                           "Faulty,127.0.30.13,,adapter\n");
    CliResult r = RunCli({"plant", "status", plant, "--json"});
    // Gone alone, not checked, makes the exit status 3.
    EXPECT_EQ(r.Exit, 3);
    const json doc = json::parse(r.Out);
    EXPECT_EQ(doc["plant"], plant);
    ASSERT_EQ(doc["modules"].size(), 4u);
    const json& equal = doc["modules"][0];
    // Rows count the header as row 1, so the first module is row 2.
    EXPECT_EQ(equal["row"], 2);
    EXPECT_EQ(equal["name"], "Equal");
    EXPECT_EQ(equal["address"], "127.0.30.10");
    EXPECT_EQ(equal["kind"], "scanner");
    EXPECT_EQ(equal["state"], "equal");
    // A compared module with no difference has an empty array, while modules that were not
    // compared have null.
    EXPECT_EQ(equal["differences"], json::array());
    EXPECT_EQ(equal["identity"]["name"], "Equal");
    EXPECT_EQ(equal["identity"]["generation"], 4);
    EXPECT_EQ(equal["adapter"], nullptr);
    const json& differs = doc["modules"][1];
    EXPECT_EQ(differs["state"], "different");
    EXPECT_EQ(differs["differences"],
              json::parse(R"([{"group": "mappings", "kind": "changed", "item": "Rack 02",
                  "field": "input", "old": "I1.Data[ 10]", "new": "I0.Data[ 10]"}])"));
    const json& gone = doc["modules"][2];
    EXPECT_EQ(gone["state"], "not-checked");
    // A refused connection is not a timeout: the module is not checked with timed_out false.
    EXPECT_EQ(gone["timed_out"], false);
    EXPECT_EQ(gone["identity"], nullptr);
    EXPECT_EQ(gone["differences"], nullptr);
    EXPECT_EQ(gone["reason"], "TCP Connect Error=Connection refused (10061)");
    EXPECT_EQ(gone["messages"], json::parse(R"J([{"caption": "TELVA-IP Check",
                  "text": "TCP Connect Error=Connection refused (10061)"}])J"));
    const json& faulty = doc["modules"][3];
    EXPECT_EQ(faulty["kind"], "adapter");
    // A faulted rack makes the adapter's state "fault" rather than "ok".
    EXPECT_EQ(faulty["state"], "fault");
    EXPECT_EQ(faulty["project"], nullptr);
    EXPECT_EQ(faulty["differences"], nullptr);
    // Rack 0o12 from the scenario is given both as the number 10 and as its octal text "12".
    EXPECT_EQ(faulty["adapter"]["faulted_racks"],
              json::parse(R"([{"rack": 10, "rack_octal": "12"}])"));
    // Without --history no reading is kept or compared.
    EXPECT_EQ(faulty["adapter"]["history"], nullptr);
    // Unlike the text summary, the JSON names every count, zeros included, and timed_out is an
    // empty list when none timed out.
    EXPECT_EQ(doc["summary"], json::parse(R"({"modules": 4, "equal": 1, "different": 1, "ok": 0,
        "fault": 1, "not_checked": 1, "timed_out": []})"));
}

// --history keeps each adapter's reading; the next run names the error
// counters that moved since, and a moved counter alone is no fault.
TEST_F(CliPlant, HistoryNamesTheCountersThatMovedSinceTheLastRun) {
    WriteFile(Folder + "/counters.txt",
              "at 0 s counter RxBadCrc = 12\nat 3 s counter RxBadCrc +3\n");
    // The CLI reads the simulator's own plant file here: one adapter with no project.
    SimProcess sim({"--plant", SimPlant("Drive,127.0.30.25,,adapter\n"), "--steady", "--scenario",
                    "Drive:" + Folder + "/counters.txt"});
    ASSERT_TRUE(sim.Listening()) << sim.Err();
    const std::string history = Folder + "/history";
    ::mkdir(history.c_str(), 0700);
    const std::string plant = Folder + "/sim.csv";
    CliResult r = RunCli({"plant", "status", plant, "--history", history});
    EXPECT_EQ(r.Exit, 0);
    EXPECT_EQ(r.Out, "Drive  127.0.30.25  adapter  Drive  gen 4  ok\n1 module: 1 ok\n");
    // Each adapter's reading is kept as a file named after the module.
    EXPECT_EQ(FilesIn(history), std::vector<std::string>{"Drive.counters"});
    ::sleep(4);
    r = RunCli({"plant", "status", plant, "--history", history, "--json"});
    EXPECT_EQ(r.Exit, 0);
    const json drive = json::parse(r.Out)["modules"][0];
    EXPECT_EQ(drive["state"], "ok");
    EXPECT_EQ(drive["adapter"]["history"]["moved"],
              json::parse(R"([{"counter": "RxBadCrc", "before": 12, "now": 15}])"));
    // since only has to be a string; its value depends on when the first run took place.
    EXPECT_TRUE(drive["adapter"]["history"]["since"].is_string());
}

// On a terminal a progress line runs on stderr and is wiped before the rows.
TEST_F(CliPlant, AProgressLineRunsOnATerminalOnly) {
    const std::string rows = "One,127.0.30.26,press9.TelvaAbRioScan,\n"
                             "Two,127.0.30.27,press9.TelvaAbRioScan,\n";
    SimProcess sim({"--plant", SimPlant(rows)});
    ASSERT_TRUE(sim.Listening()) << sim.Err();
    CliSetup terminal;
    terminal.OnTerminal = true;
    // Each module checked rewrites the progress line after a carriage return, and "\r\x1b[K"
    // erases it before the rows.
    CliResult r = RunCli({"plant", "status", CliPlantFile(rows), "--jobs", "1"}, terminal);
    EXPECT_EQ(r.Exit, 0);
    EXPECT_EQ(r.Err, "\rplant: 1 of 2 modules checked\rplant: 2 of 2 modules checked\r\x1b[K");
    // The same plant without OnTerminal writes no progress at all.
    r = RunCli({"plant", "status", Folder + "/plant.csv"});
    EXPECT_EQ(r.Exit, 0);
    EXPECT_EQ(r.Err, "");
}

// Every row is checked before any module is contacted, and each wrong row is reported.
TEST_F(CliPlant, AWrongPlantFileContactsNoModule) {
    SimProcess sim({"--plant", SimPlant("Equal,127.0.30.20,press9.TelvaAbRioScan,\n")});
    ASSERT_TRUE(sim.Listening()) << sim.Err();
    const std::string plant = CliPlantFile("Equal,127.0.30.20,press9.TelvaAbRioScan,\n"
                                           "Other,127.0.30.300,press9.TelvaAbRioScan,\n"
                                           "equal,127.0.30.21,press9.TelvaAbRioScan,\n");
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"plant", "status", plant},
          std::vector<std::string>{"plant", "backup", plant, Folder}}) {
        CliResult r = RunCli(args);
        // A wrong plant file exits 2 with nothing on stdout, for status and backup alike.
        EXPECT_EQ(r.Exit, 2);
        EXPECT_EQ(r.Out, "");
        // Row 3 is the second data row; 'equal' collides with 'Equal' since names are compared
        // without regard to case.
        EXPECT_EQ(r.Err, "corvane-cli: " + plant +
                             ": row 3: address '127.0.30.300' is not an IPv4 address (A.B.C.D)\n"
                             "corvane-cli: " +
                             plant +
                             ": row 4: name 'equal' is taken by row 2 (names are equal whatever "
                             "their case)\n");
    }
    sim.Stop();
    // An empty log shows neither command opened a connection.
    EXPECT_EQ(sim.Lines(), std::vector<std::string>{});
}

TEST_F(CliPlant, BackupSavesEveryScannerAndKeepsTheNewest) {
    SimProcess sim({"--plant", SimPlant("Press 9,127.0.30.30,press9.TelvaAbRioScan,\n"
                                        "Second,127.0.30.31,changed.TelvaAbRioScan,\n"
                                        "Adapter,127.0.30.32,,adapter\n")});
    ASSERT_TRUE(sim.Listening()) << sim.Err();
    // The same rows, and the same sim.csv, as the simulator was given.
    const std::string plant = SimPlant("Press 9,127.0.30.30,press9.TelvaAbRioScan,\n"
                                       "Second,127.0.30.31,changed.TelvaAbRioScan,\n"
                                       "Adapter,127.0.30.32,,adapter\n");
    const std::string backups = Folder + "/backups";
    ::mkdir(backups.c_str(), 0700);
    // Not a backup's name: --keep leaves it.
    ::mkdir((backups + "/Second").c_str(), 0700);
    WriteFile(backups + "/Second/notes.txt", "mine");

    for (int run = 0; run < 3; ++run) {
        // Three runs with --keep 2 leave two backups of each scanner.
        CliResult r = RunCli({"plant", "backup", plant, backups, "--keep", "2"});
        EXPECT_EQ(r.Exit, 0) << r.Err;
        // The adapter has no project to save and is counted on its own.
        EXPECT_NE(r.Out.find("3 modules: 2 saved, 1 adapter\n"), std::string::npos) << r.Out;
    }
    const std::vector<std::string> press9 = FilesIn(backups + "/Press 9");
    ASSERT_EQ(press9.size(), 2u);
    const std::vector<std::string> second = FilesIn(backups + "/Second");
    // Two kept backups plus notes.txt, which --keep does not count or remove.
    ASSERT_EQ(second.size(), 3u);
    EXPECT_EQ(second.back(), "notes.txt");
    // No folder is made for the adapter.
    EXPECT_EQ(FilesIn(backups), (std::vector<std::string>{"Press 9", "Second"}));
    // Three backups in one minute are NAME_ADDRESS_TIME, -2 and -3; the
    // first went, unless the minute turned between runs.
    for (const std::string& name : press9) {
        // The space in "Press 9" becomes '-' in the file name, followed by the address.
        EXPECT_TRUE(name.starts_with("Press-9_127.0.30.30_")) << name;
        // A backup holds exactly the project the module serves.
        EXPECT_EQ(ReadFile(backups + "/Press 9/" + name),
                  ReadFile(Folder + "/press9.TelvaAbRioScan"));
    }
    // Second's backup holds the changed project the simulator served to it.
    EXPECT_EQ(ReadFile(backups + "/Second/" + second[0]),
              ReadFile(Folder + "/changed.TelvaAbRioScan"));
    sim.Stop();
    EXPECT_FALSE(HasEditingCommand(sim.Lines()));
}

TEST_F(CliPlant, BackupSaysWhichScannersWereNotSaved) {
    SimProcess sim({"--plant",
                    SimPlant("Saved,127.0.30.40,press9.TelvaAbRioScan,\n"
                             "Stalls,127.0.30.41,press9.TelvaAbRioScan,\n"
                             "Gone,127.0.30.42,press9.TelvaAbRioScan,\n"),
                    "--fault", "Stalls:stall@0x0126", "--fault", "Gone:offline"});
    ASSERT_TRUE(sim.Listening()) << sim.Err();
    const std::string backups = Folder + "/backups";
    ::mkdir(backups.c_str(), 0700);
    CliResult r = RunCli({"plant", "backup", Folder + "/sim.csv", backups});
    // Any scanner that was not saved makes the exit status 3.
    EXPECT_EQ(r.Exit, 3);
    const std::vector<std::string> saved = FilesIn(backups + "/Saved");
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(r.Out,
              "Saved   127.0.30.40  saved      " + backups + "/Saved/" + saved[0] +
                  "\n"
                  "Stalls  127.0.30.41  timed out  The module's configuration could not be read: "
                  "ReadRioCfg: TELVA Command Timeout\n"
                  "Gone    127.0.30.42  not saved  TCP Connect Error=Connection refused "
                  "(10061)\n"
                  "3 modules: 1 saved, 2 not saved; timed out: Stalls\n");
    // A scanner that timed out leaves no file in the backup folder.
    EXPECT_EQ(FilesIn(backups + "/Stalls"), std::vector<std::string>{});
    sim.Stop();
    EXPECT_FALSE(HasEditingCommand(sim.Lines()));
}

// A module of a plant keeps what is downloaded to it in --state DIR, one
// file per address, and starts from that file the next time.
TEST_F(CliPlant, SimKeepsEachModulesImageInTheStateFolder) {
    const std::string state = Folder + "/state";
    ::mkdir(state.c_str(), 0700);
    const std::string rows = "One,127.0.30.50,press9.TelvaAbRioScan,\n"
                             "Two,127.0.30.51,press9.TelvaAbRioScan,\n";
    {
        // Both modules run on one simulator; only Two is downloaded to.
        SimProcess sim({"--plant", SimPlant(rows), "--state", state});
        ASSERT_TRUE(sim.Listening()) << sim.Err();
        CliResult r =
            RunCli({"download", Folder + "/changed.TelvaAbRioScan", "--ip", "127.0.30.51"});
        EXPECT_EQ(r.Exit, 0) << r.Err;
    }
    // After the first SimProcess has gone out of scope, only the address that received a download
    // has a state file.
    EXPECT_EQ(FilesIn(state), std::vector<std::string>{"127.0.30.51.img"});
    SimProcess sim({"--plant", SimPlant(rows), "--state", state});
    ASSERT_TRUE(sim.Listening()) << sim.Err();
    // A second simulator on the same state folder serves the changed image to Two, so comparing
    // against Press 9 finds one difference.
    CliResult r = RunCli({"plant", "status", CliPlantFile(rows)});
    EXPECT_EQ(r.Exit, 1);
    EXPECT_EQ(r.Out, "One  127.0.30.50  scanner  One  gen 4  equal\n"
                     "Two  127.0.30.51  scanner  Two  gen 4  different  1 difference\n"
                     "2 modules: 1 equal, 1 different\n");
}

// A usage error names the command of the command and the help that lists
// its options.
TEST(CliPlantUsage, ErrorsNameTheWholeCommand) {
    // plant.csv is never written: each case is refused over its options before any plant file is
    // read.
    const std::string folder = MakeTempFolder();
    struct Case {
        std::vector<std::string> Args;
        std::string Err;
    };
    // --keep takes 1 to 1000000 and --jobs 1 to 256; the error names the subcommand and points to
    // its help.
    const Case cases[] = {
        {{"plant", "backup", folder + "/plant.csv", folder, "--keep", "0"},
         "corvane-cli: plant backup: --keep: Value 0 not in range 1 to 1000000\n"
         "Run 'corvane-cli plant backup --help' for more information.\n"},
        {{"plant", "status", folder + "/plant.csv", "--jobs", "0"},
         "corvane-cli: plant status: --jobs: Value 0 not in range 1 to 256\n"
         "Run 'corvane-cli plant status --help' for more information.\n"},
        {{"plant"},
         "corvane-cli: plant: A subcommand is required\n"
         "Run 'corvane-cli plant --help' for more information.\n"},
    };
    for (const Case& c : cases) {
        const CliResult r = RunCli(c.Args);
        // A usage error exits 2 and writes nothing to stdout.
        EXPECT_EQ(r.Exit, 2);
        EXPECT_EQ(r.Out, "");
        EXPECT_EQ(r.Err, c.Err);
    }
    ::rmdir(folder.c_str());
}

TEST(SimPlantOptions, WrongUsesAreRefused) {
    const std::string folder = MakeTempFolder();
    // The plant file has no kind column, and its one row is valid, so each case below fails only
    // over its option.
    WriteFile(folder + "/sim.csv", "name,address,project\nOne,127.0.30.58,p.TelvaAbRioScan\n");
    WriteFile(folder + "/p.TelvaAbRioScan", ReadFile(Press9));
    struct Case {
        std::vector<std::string> Args;
        int Exit;
        std::string Err;
    };
    const Case cases[] = {
        {{"--bind", "127.0.30.58"},
         2,
         "telva-sim: --plant gives every module its address, name and kind: --bind has no place "
         "beside it\n"},
        {{"--fault", "Three:stall"},
         2,
         "telva-sim: --fault Three:stall: no module of the plant is named 'Three'\n"},
        {{"--state", folder + "/sim.csv"},
         2,
         "telva-sim: --state " + folder + "/sim.csv: with --plant, a folder of state files\n"},
    };
    for (const Case& c : cases) {
        // Each case is --plant followed by the option under test.
        std::vector<std::string> args = {"--plant", folder + "/sim.csv"};
        args.insert(args.end(), c.Args.begin(), c.Args.end());
        SimProcess sim(args);
        // A refused option means the simulator never listens and exits 2 with one line naming the
        // option.
        EXPECT_FALSE(sim.Listening());
        EXPECT_EQ(sim.Stop(), c.Exit);
        EXPECT_EQ(sim.Err(), c.Err);
    }
    // Now the file itself is wrong: the row's address and the missing project column.
    WriteFile(folder + "/sim.csv", "name,address\nOne,127.0.30.300\n");
    SimProcess sim({"--plant", folder + "/sim.csv"});
    // A wrong plant file exits 1, not 2 as for a wrong option, and every problem of the row is
    // listed under "--plant:".
    EXPECT_EQ(sim.Stop(), 1);
    EXPECT_EQ(sim.Err(),
              "telva-sim: --plant:\n" + folder +
                  "/sim.csv: row 2: address '127.0.30.300' is not an IPv4 address (A.B.C.D)\n" +
                  folder +
                  "/sim.csv: row 2: no column 'project': a scanner is compared with its "
                  "project file\n");
    // The folder is removed here because this test has no fixture to do it.
    RemoveTree(folder);
}

} // namespace
