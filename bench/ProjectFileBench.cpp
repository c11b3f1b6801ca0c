// Reading and writing the largest project file against a floor: reading the
// same file and splitting it into lines. The project has every rack, a BT
// module in every slot, all Auto with 64 configuration words (more words than
// the module's pool holds), and as much mapped as the blocks hold.

#include "Addressing.h"
#include "BlockMapping.h"
#include "ChangeNotifications.h"
#include "LineReader.h"
#include "ProjectFileReader.h"
#include "ProjectFileWriter.h"
#include "RackEditing.h"
#include "RegularFile.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

void MapWhatFits(RioConfigModel& m, Dir dir, unsigned length, std::uint8_t& blk,
                 std::uint8_t& ofs) {
    BlockPlace place;
    if (PlaceFirstFit(m, dir, length, place)) {
        blk = place.Block;
        ofs = place.Offset;
    }
}

std::unique_ptr<RioConfigModel> LargestProject() {
    auto m = std::make_unique<RioConfigModel>();
    NullNotifications quiet;
    ClearModel(*m, nullptr);
    std::strcpy(m->Cfg.TelvaName, "Largest project");
    for (unsigned r = 0; r < RackCount; ++r) {
        (void)AddRack(*m, r, 0, 3, quiet);
    }
    for (unsigned bt = 0; bt < BtCount; ++bt) {
        BtModRec& rec = m->Cfg.BtMod[bt];
        std::strcpy(rec.Type, bt % 3 ? "BT-MODULE" : "AI8-VI");
        rec.Mode = BtModeAuto;
        rec.BtrLen = static_cast<std::uint8_t>(bt % 13 == 0 ? 64 : (bt * 7) % 9);
        rec.BtwLen = static_cast<std::uint8_t>(bt % 11 == 0 ? 60 : (bt * 5) % 7);
        rec.BtrTme = static_cast<std::uint16_t>(bt * 13 % 16384);
        rec.BtwTme = static_cast<std::uint16_t>(bt * 31 % 16384);
        rec.CfgLen = CfgWordsPerModule;
        rec.BtFlags = BtFlagPresent | (bt % 2 ? BtFlagCfgForce : 0);
        for (unsigned w = 0; w < CfgWordsPerModule; ++w) {
            m->CfgDataTbl[bt][w] = static_cast<std::uint16_t>(bt * 64 + w * 977);
        }
    }
    for (unsigned r = 0; r < RackCount; ++r) {
        MapEntry& e = m->Cfg.RackMapTbl[r];
        MapWhatFits(*m, Dir::Input, RackWords, e.InpBlk, e.InpOfs);
        MapWhatFits(*m, Dir::Output, RackWords, e.OutBlk, e.OutOfs);
    }
    for (unsigned bt = 0; bt < BtCount; ++bt) {
        MapEntry& e = m->Cfg.BtMapTbl[bt];
        MapWhatFits(*m, Dir::Input, BtInpLen(m->Cfg.BtMod[bt]), e.InpBlk, e.InpOfs);
        MapWhatFits(*m, Dir::Output, BtOutLen(m->Cfg.BtMod[bt]), e.OutBlk, e.OutOfs);
    }
    return m;
}

// A file of the run, removed when the run ends.
struct RunFile {
    std::string Path;
    ~RunFile() { std::remove(Path.c_str()); }
};

// One file for all benchmarks, written once.
const std::string& LargestProjectPath() {
    static const RunFile file = [] {
        std::string p =
            "/tmp/telva-bench-largest-" + std::to_string(::getpid()) + ".TelvaAbRioScan";
        std::ofstream out(p, std::ios::binary);
        WriteProjectFile(*LargestProject(), out);
        return RunFile{p};
    }();
    return file.Path;
}

void SetFileCounters(benchmark::State& state) {
    std::ifstream in(LargestProjectPath(), std::ios::binary | std::ios::ate);
    auto bytes = static_cast<std::int64_t>(in.tellg());
    state.SetBytesProcessed(state.iterations() * bytes);
    state.counters["file_bytes"] = static_cast<double>(bytes);
}

void BM_Floor_ReadAndSplitLines(benchmark::State& state) {
    const std::string& path = LargestProjectPath();
    for (auto _ : state) {
        std::ifstream in(path, std::ios::binary);
        std::string line;
        std::size_t lines = 0;
        while (std::getline(in, line)) {
            ++lines;
        }
        benchmark::DoNotOptimize(lines);
    }
    SetFileCounters(state);
}
BENCHMARK(BM_Floor_ReadAndSplitLines)->Unit(benchmark::kMillisecond);

// The reader's own splitting alone, on the same file: each line handed out in
// place in its buffer. Against the floor: what the reader pays for lines.
void BM_LineReaderSplitLines(benchmark::State& state) {
    const std::string& path = LargestProjectPath();
    char cutLine[ProjectLineChars + 1];
    for (auto _ : state) {
        std::ifstream in(path, std::ios::binary);
        LineReader reader(in, cutLine, ProjectLineChars);
        char* line = nullptr;
        std::size_t length = 0;
        std::size_t lines = 0;
        while (reader.Next(line, length)) {
            ++lines;
        }
        benchmark::DoNotOptimize(lines);
    }
    SetFileCounters(state);
}
BENCHMARK(BM_LineReaderSplitLines)->Unit(benchmark::kMillisecond);

void BM_ReadProjectFile(benchmark::State& state) {
    const std::string& path = LargestProjectPath();
    auto model = std::make_unique<RioConfigModel>();
    for (auto _ : state) {
        std::ifstream in(path, std::ios::binary);
        ClearModel(*model, nullptr);
        ProjectReadError error;
        if (!ParseProjectStream(*model, in, error)) {
            state.SkipWithError(error.Text.c_str());
            break;
        }
        benchmark::DoNotOptimize(model->Cfg.BtMod[1007].BtFlags);
    }
    SetFileCounters(state);
}
BENCHMARK(BM_ReadProjectFile)->Unit(benchmark::kMillisecond);

// As the programs open a project: the whole file read as a regular file of
// bounded size, then parsed from memory. Against BM_ReadProjectFile: the
// price of refusing pipes, devices and huge files.
void BM_ReadProjectFileAsOpened(benchmark::State& state) {
    const std::string& path = LargestProjectPath();
    auto model = std::make_unique<RioConfigModel>();
    for (auto _ : state) {
        std::string contents;
        if (ReadRegularFile(path, ProjectFileMaxBytes, contents) != 0) {
            state.SkipWithError("not read");
            break;
        }
        std::istringstream in(std::move(contents));
        ClearModel(*model, nullptr);
        ProjectReadError error;
        if (!ParseProjectStream(*model, in, error)) {
            state.SkipWithError(error.Text.c_str());
            break;
        }
        benchmark::DoNotOptimize(model->Cfg.BtMod[1007].BtFlags);
    }
    SetFileCounters(state);
}
BENCHMARK(BM_ReadProjectFileAsOpened)->Unit(benchmark::kMillisecond);

void BM_WriteProjectFile(benchmark::State& state) {
    auto model = LargestProject();
    std::string path = LargestProjectPath() + ".out";
    for (auto _ : state) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        WriteProjectFile(*model, out);
        out.close();
    }
    std::remove(path.c_str());
    SetFileCounters(state);
}
BENCHMARK(BM_WriteProjectFile)->Unit(benchmark::kMillisecond);

// As the programs save: a temporary file beside the target, renamed over it,
// so that the target is always whole. Without the flush to disk that they add,
// which measures the disk rather than the writer.
void BM_ReplaceProjectFile(benchmark::State& state) {
    auto model = LargestProject();
    std::string path = LargestProjectPath() + ".out";
    std::string temporary = path + ".new";
    for (auto _ : state) {
        {
            std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
            WriteProjectFile(*model, out);
        }
        if (std::rename(temporary.c_str(), path.c_str()) != 0) {
            state.SkipWithError("rename failed");
            break;
        }
    }
    std::remove(path.c_str());
    std::remove(temporary.c_str());
    SetFileCounters(state);
}
BENCHMARK(BM_ReplaceProjectFile)->Unit(benchmark::kMillisecond);

// Streams over memory that is reused from one run to the next, so that the
// figures show the reader and writer, not page faults of fresh buffers.
class MemorySink : public std::streambuf {
  public:
    MemorySink() { Text.reserve(1 << 20); }
    void Clear() { Text.clear(); }
    std::size_t Size() const { return Text.size(); }

  protected:
    std::streamsize xsputn(const char* s, std::streamsize n) override {
        Text.append(s, static_cast<std::size_t>(n));
        return n;
    }
    int_type overflow(int_type c) override {
        if (c != traits_type::eof()) {
            Text.push_back(static_cast<char>(c));
        }
        return c;
    }

  private:
    std::string Text;
};

class MemorySource : public std::streambuf {
  public:
    explicit MemorySource(std::string& text) {
        setg(text.data(), text.data(), text.data() + text.size());
    }
};

// The writer alone, into memory: without the file system's share of a write.
void BM_WriteProjectFileToMemory(benchmark::State& state) {
    auto model = LargestProject();
    MemorySink sink;
    for (auto _ : state) {
        sink.Clear();
        std::ostream out(&sink);
        WriteProjectFile(*model, out);
        benchmark::DoNotOptimize(sink.Size());
    }
    SetFileCounters(state);
}
BENCHMARK(BM_WriteProjectFileToMemory)->Unit(benchmark::kMillisecond);

// The reader alone, from memory.
void BM_ReadProjectFileFromMemory(benchmark::State& state) {
    std::ifstream file(LargestProjectPath(), std::ios::binary);
    std::ostringstream content;
    content << file.rdbuf();
    std::string text = content.str();
    auto model = std::make_unique<RioConfigModel>();
    for (auto _ : state) {
        MemorySource source(text);
        std::istream in(&source);
        ClearModel(*model, nullptr);
        ProjectReadError error;
        if (!ParseProjectStream(*model, in, error)) {
            state.SkipWithError(error.Text.c_str());
            break;
        }
        benchmark::DoNotOptimize(model->Cfg.BtMod[1007].BtFlags);
    }
    SetFileCounters(state);
}
BENCHMARK(BM_ReadProjectFileFromMemory)->Unit(benchmark::kMillisecond);

} // namespace
