// The diagnostic log: its rows for a scripted run of readings against a file
// written by hand from the column description, its times, and what becomes
// of files that are not logs or stop taking rows.

#include "AdapterDiagLog.h"
#include "AdapterDiagLogFile.h"
#include "AdapterDiagTime.h"
#include "support/AsUnprivilegedUser.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iterator>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

GlobalDiagRecord Zeroed() {
    GlobalDiagRecord r;
    std::memset(&r, 0, sizeof r);
    return r;
}

void SetRackStatus(GlobalDiagRecord& r, unsigned bit, bool on) {
    if (on) {
        r.RackStatusBits[bit / 32] |= 1u << (bit % 32);
    } else {
        r.RackStatusBits[bit / 32] &= ~(1u << (bit % 32));
    }
}

DiagTime At(int day, int hour, int minute, int second, int ms) {
    return DiagTime{2024, 3, day, hour, minute, second, ms, 60};
}

// The readings of diag-log.expected.csv, one per second: a first reading, the
// same again, a change of counters, rack 0o12 and a BTR word, a change only
// in bytes nobody is shown, then counters wrapping, rack 0o12 gone and the
// last rack's top BTW bit.
struct Reading {
    GlobalDiagRecord Record;
    DiagTime Time;
};

constexpr unsigned Rack12 = 012; // octal, as racks are named
constexpr unsigned Rack76 = 076;

std::vector<Reading> ScriptedReadings() {
    GlobalDiagRecord r1 = Zeroed();
    r1.Tx = 100;
    r1.RxGood = 98;
    r1.RxTout = 1;
    r1.PrtclErr = 2;
    r1.PrtclMsk = 0x00A5;
    r1.UpdAvg = 16;
    r1.UpdMin = 14;
    r1.UpdMax = 18;
    SetRackStatus(r1, 2 * 4 + 0, true); // rack 02, start group 0
    SetRackStatus(r1, 2 * 4 + 2, true); // rack 02, start group 4
    r1.Rack[2].BtrBits = 0x0001;
    r1.Rack[2].BtwBits = 0x0100;

    GlobalDiagRecord r3 = r1;
    r3.Tx = 65535;
    r3.RxGood = 158;
    r3.UpdMax = 21;
    for (unsigned k = 0; k < 4; ++k) {
        SetRackStatus(r3, Rack12 * 4 + k, true);
    }
    r3.Rack[2].BtrBits = 0x0002;

    GlobalDiagRecord r4 = r3;
    r4.Reserved0[1] = 7;
    r4.Reserved52 = 9;
    SetRackStatus(r4, 252, true); // past rack 0o76: no rack's

    GlobalDiagRecord r5 = r3;
    r5.Tx = 0;
    r5.RxGood = 218;
    r5.PrtclMsk = 0x1000;
    for (unsigned k = 0; k < 4; ++k) {
        SetRackStatus(r5, Rack12 * 4 + k, false);
    }
    r5.Rack[Rack76].BtwBits = 0x8000;

    return {{r1, At(9, 23, 59, 59, 999)},
            {r1, At(10, 0, 0, 1, 0)},
            {r3, At(10, 0, 0, 2, 4)},
            {r4, At(10, 0, 0, 3, 0)},
            {r5, At(10, 0, 0, 4, 500)}};
}

const std::string Expected = std::string(DIAGNOSTICS_FIXTURES) + "/diag-log.expected.csv";

std::string Header() {
    return std::string(DiagLogHeader());
}

// The expected file's first data row (the header and the row after it).
std::string ExpectedFirstRow() {
    std::string expected = ReadAll(Expected);
    std::size_t headerEnd = expected.find("\r\n") + 2;
    return expected.substr(headerEnd, expected.find("\r\n", headerEnd) + 2 - headerEnd);
}

void Log(DiagLogFile& log, const std::vector<Reading>& readings) {
    for (const Reading& reading : readings) {
        EXPECT_EQ(log.Record(reading.Record, reading.Time), "");
    }
}

} // namespace

TEST(DiagLog, RowsOfAScriptedRunMatchTheFileWrittenByHand) {
    TempFolder folder;
    const std::string path = folder.Path() + "/run.csv";
    DiagLogFile log;
    ASSERT_EQ(log.Open(path), "");
    std::vector<unsigned long> rows;
    for (const Reading& reading : ScriptedReadings()) {
        EXPECT_EQ(log.Record(reading.Record, reading.Time), "");
        rows.push_back(log.Rows());
        // Each row is in the file as soon as it is recorded.
        const std::string written = ReadAll(path);
        EXPECT_EQ(std::count(written.begin(), written.end(), '\n'), 1 + log.Rows());
    }
    // The repeated reading and the one that changed only unshown bytes add nothing.
    EXPECT_EQ(rows, (std::vector<unsigned long>{1, 1, 2, 2, 3}));
    log.Close();
    EXPECT_EQ(ReadAll(path), ReadAll(Expected));
    EXPECT_EQ(Header(), ReadAll(Expected).substr(0, Header().size()));
}

TEST(DiagLog, TimesAreIso8601WithMillisecondsAndTheOffset) {
    struct Case {
        DiagTime Time;
        const char* Text;
    };
    const Case cases[] = {
        {{2024, 3, 9, 23, 59, 59, 999, 60}, "2024-03-09T23:59:59.999+01:00"},
        {{2024, 12, 31, 7, 5, 3, 7, -300}, "2024-12-31T07:05:03.007-05:00"},
        {{2024, 6, 1, 12, 0, 0, 0, 345}, "2024-06-01T12:00:00.000+05:45"},
        {{2016, 12, 31, 23, 59, 60, 500, 0}, "2016-12-31T23:59:60.500+00:00"},
        {{2024, 6, 1, 12, 0, 0, 0, -570}, "2024-06-01T12:00:00.000-09:30"},
        // A clock gone wrong keeps the row's shape.
        {{12345, 0, 100, -1, 60, 61, 1000, 6000}, "9999-00-99T00:60:61.999+99:59"},
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(FormatDiagTime(c.Time).Text, c.Text);
        EXPECT_EQ(std::strlen(c.Text), DiagTimeChars);
    }
}

TEST(DiagLog, LocalTimeFollowsTheZoneAcrossDaylightSaving) {
    // A POSIX zone rule, so that no time zone database is needed.
    const char* saved = std::getenv("TZ");
    std::string savedZone = saved ? saved : "";
    ::setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
    ::tzset();
    using std::chrono::milliseconds;
    using std::chrono::system_clock;
    struct Case {
        long long EpochMs;
        const char* Text;
    };
    const Case cases[] = {
        {0, "1970-01-01T01:00:00.000+01:00"},
        {-1, "1970-01-01T00:59:59.999+01:00"},
        // 2024-03-31 01:59:59.999 UTC+1, then the clock jumps to 03:00 UTC+2.
        {1711846799999, "2024-03-31T01:59:59.999+01:00"},
        {1711846800000, "2024-03-31T03:00:00.000+02:00"},
        {1719835200123, "2024-07-01T14:00:00.123+02:00"},
    };
    for (const Case& c : cases) {
        system_clock::time_point when{milliseconds(c.EpochMs)};
        EXPECT_STREQ(FormatDiagTime(LocalDiagTime(when)).Text, c.Text) << c.EpochMs;
    }
    if (saved) {
        ::setenv("TZ", savedZone.c_str(), 1);
    } else {
        ::unsetenv("TZ");
    }
    ::tzset();
}

TEST(DiagLog, ALogIsContinuedWithAFullRow) {
    TempFolder folder;
    const std::string path = folder.Path() + "/run.csv";
    const std::vector<Reading> readings = ScriptedReadings();
    {
        DiagLogFile log;
        ASSERT_EQ(log.Open(path), "");
        Log(log, {readings[0]});
    }
    DiagLogFile log;
    ASSERT_EQ(log.Open(path), "");
    EXPECT_EQ(log.Rows(), 0u);
    // The same reading again starts the new session with every column.
    Log(log, {readings[0]});
    log.Close();
    EXPECT_EQ(ReadAll(path), Header() + ExpectedFirstRow() + ExpectedFirstRow());
}

TEST(DiagLog, ARowCutShortByACrashKeepsALineOfItsOwn) {
    TempFolder folder;
    folder.Write("run.csv", Header() + "2024-03-09T23:5");
    DiagLogFile log;
    ASSERT_EQ(log.Open(folder.Path() + "/run.csv"), "");
    Log(log, {ScriptedReadings()[0]});
    EXPECT_EQ(folder.Read("run.csv"), Header() + "2024-03-09T23:5\r\n" + ExpectedFirstRow());
}

TEST(DiagLog, FilesThatAreNoLogAreLeftAsTheyWere) {
    const std::string header = Header();
    const std::string contents[] = {
        "Name,Address\r\nPress,10.0.0.2\r\n",
        header.substr(0, 40),
        "Time,Tx\r\n",
        // The columns of a log, with other line ends.
        header.substr(0, header.size() - 2) + "\n",
    };
    for (const std::string& content : contents) {
        TempFolder folder;
        folder.Write("other.csv", content);
        const std::string path = folder.Path() + "/other.csv";
        DiagLogFile log;
        EXPECT_EQ(log.Open(path), "'" + path +
                                      "' is not a diagnostic log: its first line is not the "
                                      "log's column header");
        EXPECT_FALSE(log.IsOpen());
        EXPECT_EQ(log.Record(ScriptedReadings()[0].Record, ScriptedReadings()[0].Time), "");
        EXPECT_EQ(folder.Read("other.csv"), content);
    }
}

TEST(DiagLog, PlacesThatCannotHoldALogAreRefused) {
    TempFolder folder;
    folder.Write("locked.csv", "");
    ::chmod((folder.Path() + "/locked.csv").c_str(), 0444);
    ::mkfifo((folder.Path() + "/fifo").c_str(), 0666);
    ::chmod((folder.Path() + "/fifo").c_str(), 0666);
    struct Case {
        std::string Path;
        std::string Error;
    };
    const Case cases[] = {
        {folder.Path(), "Unable to open '" + folder.Path() + "': Is a directory"},
        {folder.Path() + "/missing/run.csv",
         "Unable to open '" + folder.Path() + "/missing/run.csv': No such file or directory"},
        {folder.Path() + "/fifo",
         "Unable to open '" + folder.Path() + "/fifo': not a regular file"},
        {folder.Path() + "/locked.csv",
         "Unable to open '" + folder.Path() + "/locked.csv': Permission denied"},
    };
    AsUnprivilegedUser nobody;
    ASSERT_TRUE(nobody.Active());
    for (const Case& c : cases) {
        DiagLogFile log;
        EXPECT_EQ(log.Open(c.Path), c.Error);
        EXPECT_FALSE(log.IsOpen());
    }
    EXPECT_EQ(folder.Read("locked.csv"), "");
}

// The file stops taking bytes part-way through a row (as a full disk does):
// the part is cut off again and the log ends, the rows before kept whole.
TEST(DiagLog, AFailedWriteKeepsWholeRowsAndEndsTheLog) {
    TempFolder folder;
    const std::string path = folder.Path() + "/run.csv";
    const std::vector<Reading> readings = ScriptedReadings();
    const std::string whole = Header() + ExpectedFirstRow();

    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    auto savedSignal = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = saved;
    limit.rlim_cur = whole.size() + 100;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);

    DiagLogFile log;
    std::string opened = log.Open(path);
    std::string first = log.Record(readings[0].Record, readings[0].Time);
    std::string second = log.Record(readings[2].Record, readings[2].Time);
    bool openAfter = log.IsOpen();
    std::string third = log.Record(readings[4].Record, readings[4].Time);

    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, savedSignal);

    EXPECT_EQ(opened, "");
    EXPECT_EQ(first, "");
    EXPECT_EQ(second, "Unable to write '" + path + "': File too large");
    EXPECT_FALSE(openAfter);
    EXPECT_EQ(third, "");
    EXPECT_EQ(log.Rows(), 1u);
    EXPECT_EQ(ReadAll(path), whole);
}

// Every value at its widest: the row is whole, not cut at the line's end.
TEST(DiagLog, TheWidestRowIsWritten) {
    GlobalDiagRecord full;
    std::memset(&full, 0xFF, sizeof full);
    DiagLogLine line;
    FormatDiagLogRow(At(9, 23, 59, 59, 999), full, nullptr, line);
    const std::string row(line.Text());
    EXPECT_EQ(row.size(), 1484u);
    EXPECT_EQ(std::count(row.begin(), row.end(), ','), static_cast<long>(DiagLogColumnCount - 1));
    EXPECT_EQ(row.substr(row.size() - 24), ",0 2 4 6,0xffff,0xffff\r\n");
}
