// Any bytes as a project file. The reader must not crash, read or write out
// of bounds, or leave the model inconsistent; and whatever it accepts must
// come back unchanged through the writer: write(read(x)) is a fixed point.

#include "ProjectFileReader.h"
#include "ProjectFileWriter.h"
#include "support/ModelInvariants.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>

namespace {

RioConfigModel& Model(int which) {
    static std::unique_ptr<RioConfigModel> models[2] = {std::make_unique<RioConfigModel>(),
                                                        std::make_unique<RioConfigModel>()};
    return *models[which];
}

void Fail(const std::string& what) {
    std::fprintf(stderr, "%s\n", what.c_str());
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    RioConfigModel& first = Model(0);
    ClearModel(first, nullptr);
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    ProjectReadError error;
    bool accepted = ParseProjectStream(first, in, error);
    std::string broken = CheckModelInvariants(first);
    if (!broken.empty()) {
        Fail("invariant broken after " + std::string(accepted ? "accepting" : "refusing") +
             ": " + broken);
    }
    if (!accepted) {
        return 0;
    }
    std::ostringstream written;
    WriteProjectFile(first, written);

    RioConfigModel& second = Model(1);
    ClearModel(second, nullptr);
    std::istringstream again(written.str());
    if (!ParseProjectStream(second, again, error)) {
        Fail("the writer's own output is refused: " + error.Text);
    }
    std::ostringstream rewritten;
    WriteProjectFile(second, rewritten);
    if (rewritten.str() != written.str()) {
        Fail("writing what was read back changes the file");
    }
    return 0;
}
