/*
 * Copies and compares the template files of the project's present modules between the program's
 * template folder and the project's folder, and reports the outcome through the Prompter. Both
 * commands first refuse to run without a project path. They then take the project folder from the
 * path's last "/" and build the system folder by appending "/". Files are held by unique_ptr with
 * an fclose deleter, so every early return closes them.
 */
#include "TemplateArchive.h"

#include "FormatText.h"
#include "ProjectTemplateCheck.h"
#include "Prompter.h"
#include "RioConfigModel.h"
#include "TemplateFiles.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>

namespace {
const char* const NoProjectText = "No active project has been loaded or saved";
const char* const ArchiveCaption = "Archive BT Templates";
const char* const CheckCaption = "Archive Check";
const char* const SuccessCaption = "Check Archive";

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// A null File means fopen failed; every caller tests for it before use.
File Open(const std::string& path, const char* mode) {
    return File(std::fopen(path.c_str(), mode));
}

// Opening for reading is the existence test, so a file that exists but cannot be read counts as
// absent.
bool CanOpen(const std::string& path) {
    return Open(path, "rb") != nullptr;
}

// A module type names a file in the folder only when it is a plain name;
// anything else is treated as a file that is not there.
std::string PathIn(const std::string& folder, const std::string& type) {
    if (!IsTemplateNameUsable(type)) {
        return std::string();
    }
    return folder + TemplateFileName(type);
}

bool IsSameFile(const std::string& a, const std::string& b) {
    std::error_code error;
    // The error_code form returns false instead of throwing when a path does not exist yet, such
    // as a target not copied before.
    return std::filesystem::equivalent(a, b, error) && !error;
}

// Byte for byte; a short read or write is a failure, not a smaller copy.
bool CopyFileBytes(const std::string& from, const std::string& to) {
    // PathIn gives an empty path for an unusable type name, so such a module fails the copy.
    if (from.empty() || to.empty()) {
        return false;
    }
    // The source is opened before the target, so a missing source never creates or truncates the
    // target.
    File source = Open(from, "rb");
    if (!source) {
        return false;
    }
    // Copying a file onto itself would empty it before it is read.
    if (IsSameFile(from, to)) {
        return true;
    }
    File target = Open(to, "wb");
    if (!target) {
        return false;
    }
    char buffer[4096];
    for (;;) {
        std::size_t got = std::fread(buffer, 1, sizeof buffer, source.get());
        if (got > 0 && std::fwrite(buffer, 1, got, target.get()) != got) {
            return false;
        }
        // A read shorter than the buffer means end of file or an error, and ferror below tells the
        // two apart. A 5000-byte file reads as 4096 bytes, then 904, and the loop ends.
        if (got < sizeof buffer) {
            break;
        }
    }
    if (std::ferror(source.get())) {
        return false;
    }
    // release hands the handle to an explicit fclose, so the result of flushing buffered writes
    // can be checked; the deleter would drop it.
    return std::fclose(target.release()) == 0;
}

// Asks OK or Cancel about one finding; false ends the check.
bool GoOn(Prompter& prompter, const std::string& text) {
    // Cancel, or any answer other than OK, stops the check.
    return prompter.Ask(text, CheckCaption, MsgButtons::OkCancel, MsgIcon::Exclamation) ==
           MsgAnswer::Ok;
}
} // namespace

std::string ProjectFolder(const std::string& projectPath) {
    // Only '/' is a separator. "/p/x.cfg" gives "/p/", and a path with no '/' gives an empty
    // folder, so the file names are then used as they stand.
    std::size_t slash = projectPath.find_last_of('/');
    return slash == std::string::npos ? std::string() : projectPath.substr(0, slash + 1);
}

bool SameFileBytes(const std::string& pathA, const std::string& pathB) {
    File a = Open(pathA, "rb");
    File b = Open(pathB, "rb");
    if (!a || !b) {
        return false;
    }
    char bufferA[4096];
    char bufferB[4096];
    for (;;) {
        std::size_t gotA = std::fread(bufferA, 1, sizeof bufferA, a.get());
        std::size_t gotB = std::fread(bufferB, 1, sizeof bufferB, b.get());
        // Different read lengths mean different sizes. Otherwise memcmp compares the gotA bytes
        // read, and zero bytes compare equal.
        if (gotA != gotB || std::memcmp(bufferA, bufferB, gotA) != 0) {
            return false;
        }
        // Both reads were short, so both files ended or failed, and only a clean end counts as
        // equal. Two 4096-byte files give one full round, then reads of 0 and 0.
        if (gotA < sizeof bufferA) {
            return !std::ferror(a.get()) && !std::ferror(b.get());
        }
    }
}

void ArchiveTemplates(const RioConfigModel& model, const std::string& projectPath,
                      const std::string& templatesDir, Prompter& prompter) {
    if (projectPath.empty()) {
        prompter.Ask(NoProjectText, ArchiveCaption, MsgButtons::Ok, MsgIcon::Stop);
        return;
    }
    const std::string projectFolder = ProjectFolder(projectPath);
    // The trailing "/" is needed because PathIn joins folder and file name without a separator.
    const std::string systemFolder = templatesDir + "/";
    for (unsigned btIndex = 0; btIndex < BtCount; ++btIndex) {
        if (!IsBtPresent(model, btIndex)) {
            continue;
        }
        std::string type = ModuleTypeName(model, btIndex);
        // The first failed copy ends the command, and the copies already made stay in place.
        if (!CopyFileBytes(PathIn(systemFolder, type), PathIn(projectFolder, type))) {
            prompter.Ask("Error Copying BT Template file", ArchiveCaption, MsgButtons::Ok,
                         MsgIcon::Stop);
            return;
        }
    }
    // Reached only when every present module's file was copied.
    prompter.Ask("All BT Module Templates used in the current Project have been copied to the "
                 "Project Folder Successfully",
                 SuccessCaption, MsgButtons::Ok, MsgIcon::None);
}

void CheckTemplateArchive(const RioConfigModel& model, const std::string& projectPath,
                          const std::string& templatesDir, Prompter& prompter) {
    if (projectPath.empty()) {
        prompter.Ask(NoProjectText, CheckCaption, MsgButtons::Ok, MsgIcon::Stop);
        return;
    }
    const std::string projectFolder = ProjectFolder(projectPath);
    const std::string systemFolder = templatesDir + "/";

    // Set by any missing file, even one the user passed with OK.
    bool missing = false;
    for (unsigned btIndex = 0; btIndex < BtCount; ++btIndex) {
        if (!IsBtPresent(model, btIndex)) {
            continue;
        }
        std::string type = ModuleTypeName(model, btIndex);
        std::string archived = PathIn(projectFolder, type);
        if (archived.empty() || !CanOpen(archived)) {
            missing = true;
            // The expected name is built without PathIn, so it is shown even for a type name
            // PathIn refuses.
            if (!GoOn(prompter, FormatText("BT Template File Not found in Project Folder - "
                                           "Expected '%s'",
                                           (projectFolder + TemplateFileName(type)).c_str()))) {
                return;
            }
        }
        std::string system = PathIn(systemFolder, type);
        if (system.empty() || !CanOpen(system)) {
            missing = true;
            if (!GoOn(prompter, FormatText("BT Template File Not found Config Tool Template "
                                           "Folder - Expected '%s'",
                                           TemplateFileName(type).c_str()))) {
                return;
            }
        }
    }
    // Comparing needs both files, so any missing file ends the check here, without the success
    // message.
    if (missing) {
        return;
    }

    bool mismatch = false;
    for (unsigned btIndex = 0; btIndex < BtCount; ++btIndex) {
        if (!IsBtPresent(model, btIndex)) {
            continue;
        }
        std::string type = ModuleTypeName(model, btIndex);
        // Byte comparison runs only after every file was found.
        if (SameFileBytes(PathIn(projectFolder, type), PathIn(systemFolder, type))) {
            continue;
        }
        mismatch = true;
        if (!GoOn(prompter, FormatText("BT Template File '%s.BtModTpl' Archive File Mismatch",
                                       type.c_str()))) {
            return;
        }
    }
    // Success is reported only when nothing differed; after mismatches the user passed with OK,
    // nothing more is shown.
    if (!mismatch) {
        prompter.Ask("BT Template Archive Check Successful", SuccessCaption, MsgButtons::Ok,
                     MsgIcon::None);
    }
}
