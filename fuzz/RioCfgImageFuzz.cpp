// Images as a module could send them: any bytes, with the check pattern and
// checksum made valid so that they pass the transfer's own checks, taken
// over the way an upload does (unpack the configuration words, rebuild the
// derived tables). Either the image is refused with a text or the model
// comes out consistent; nothing is read or written out of bounds. An image
// taken over saves and reopens as the same project, or its save is refused.
#include "ProjectFileReader.h"
#include "ProjectFileWriter.h"
#include "ProjectSaveCheck.h"
#include "RioConfigModel.h"
#include "support/ModelInvariants.h"
#include "support/ProjectDifference.h"
#include "support/ReceivedImage.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>

namespace {

void Fail(const char* what, const std::string& detail) {
    std::fprintf(stderr, "%s: %s\n", what, detail.c_str());
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static std::unique_ptr<RioConfigModel> model = MakeEmptyModel();
    static std::unique_ptr<RioConfigModel> reopened = MakeEmptyModel();
    ClearModel(*model, nullptr);
    LayOutImageBytes(model->Cfg, data, size);
    if (!FinishAsReceived(model->Cfg) || !TakeOverImage(*model).empty()) {
        return 0;
    }
    std::string breach = CheckModelInvariants(*model);
    if (!breach.empty()) {
        Fail("accepted image breaks the model", breach);
    }
    if (!ProjectSaveRefusal(*model).empty()) {
        return 0;
    }
    std::ostringstream file;
    WriteProjectFile(*model, file);
    ClearModel(*reopened, nullptr);
    std::istringstream in(file.str());
    ProjectReadError error;
    if (!ParseProjectStream(*reopened, in, error)) {
        Fail("saved project does not reopen", error.Text);
    }
    std::string difference = ProjectDifference(*reopened, *model);
    if (!difference.empty()) {
        Fail("reopened project differs", difference);
    }
    return 0;
}
