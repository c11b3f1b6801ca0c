#pragma once
// The BT module templates a program has read, each file read and parsed once
// and shared by every pass over a project: open, check, export, report,
// compare, download. A template is handed out as an immutable shared
// object, so a pass, a worker thread or an open dialog keeps the one it got
// while the cache takes a newer state of the file. A mutex guards the map
// alone; no file is read while it is held.
//
// Not the place for messages: a lookup gives the loader's text, and each
// pass shows it with its own caption, once per module as it always did.

#include "BtModTemplate.h"
#include "RegularFile.h"

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

enum class TemplateFreshness {
    // The file as first read stands for the whole run: a command-line run or
    // a simulator, over in a moment, sees one state of the folder.
    OncePerRun,
    // Each lookup compares the file's identity (device, inode, size,
    // modification time) with the one read, and reads a changed file again:
    // a window that stays open sees templates edited beside it.
    EveryLookup,
};

// A lookup's result: the template and "", or no template and the loader's
// message word for word ("Unable to Open BtModule Template File ...",
// "Error: ... - Line n").
struct TemplateLookup {
    std::shared_ptr<const BtModTemplate> Template;
    std::string Error;
};

class TemplateCache {
  public:
    explicit TemplateCache(TemplateFreshness freshness);

    // <templatesDir>/<name>.BtModTpl as the cache holds it, read first when
    // it holds none (or, EveryLookup, when the file changed).
    TemplateLookup Find(const std::string& templatesDir, const std::string& name);

    // Reads the file again whatever the cache holds: the user's Retry, after
    // mending the file or putting it in place.
    TemplateLookup Reread(const std::string& templatesDir, const std::string& name);

    // The templates held, each once (for the benchmarks' memory figures).
    std::size_t Size() const;

  private:
    struct Entry {
        std::string Path;
        TemplateLookup Loaded;
        std::optional<FileIdentity> Identity; // none when no file was read
    };

    // Looked up by a view of the name, so that a lookup, made once per module
    // by every pass, allocates nothing.
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view name) const {
            return std::hash<std::string_view>{}(name);
        }
    };
    using NameEntries = std::unordered_map<std::string, Entry, NameHash, std::equal_to<>>;

    bool IsCurrent(const Entry& entry) const;
    TemplateLookup Load(const std::string& templatesDir, const std::string& name);

    const TemplateFreshness freshness_;
    mutable std::mutex mutex_;
    // By folder, then by type name. Two spellings of one folder ("T" and
    // "T/") only cost a second read of its files.
    std::map<std::string, NameEntries, std::less<>> folders_;
};

// A template with nothing in it, as a failed load leaves one: what a dialog
// shows while its type's template does not load.
std::shared_ptr<const BtModTemplate> EmptyTemplate();
