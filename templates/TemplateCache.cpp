/*
 * Keeps loaded templates in a map keyed by folder, then by name. Find answers from the map under
 * the mutex. In EveryLookup mode it copies the entry out and checks the file's identity after
 * releasing the lock. Load reads the file without the lock and then stores the result, failures
 * included. A failed load is therefore returned again until the file changes or Reread is called.
 */
#include "TemplateCache.h"

#include "TemplateFiles.h"
#include "TemplateLoader.h"

TemplateCache::TemplateCache(TemplateFreshness freshness) : freshness_(freshness) {}

TemplateLookup TemplateCache::Find(const std::string& templatesDir, const std::string& name) {
    if (!IsTemplateNameUsable(name)) {
        return Reread(templatesDir, name); // no file to keep; the loader says why
    }
    std::optional<Entry> held;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        auto folder = folders_.find(templatesDir);
        if (folder != folders_.end()) {
            auto found = folder->second.find(std::string_view(name));
            if (found != folder->second.end()) {
                // Returns the held result, success or failure, without touching the file.
                if (freshness_ == TemplateFreshness::OncePerRun) {
                    return found->second.Loaded;
                }
                // The entry is copied so that the file check below runs unlocked; the copy shares
                // the same template pointer.
                held = found->second;
            }
        }
    }
    if (held && IsCurrent(*held)) {
        return held->Loaded;
    }
    // If two threads miss at the same time, both read the file, and the later insert_or_assign
    // replaces the earlier entry.
    return Load(templatesDir, name);
}

TemplateLookup TemplateCache::Reread(const std::string& templatesDir, const std::string& name) {
    return Load(templatesDir, name);
}

std::size_t TemplateCache::Size() const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::size_t size = 0;
    for (const auto& folder : folders_) {
        size += folder.second.size();
    }
    return size;
}

bool TemplateCache::IsCurrent(const Entry& entry) const {
    FileIdentity now;
    const bool exists = ReadFileIdentity(entry.Path, now) == 0;
    if (!entry.Identity) {
        return !exists; // still missing (a file that was no template is read again)
    }
    return exists && now == *entry.Identity;
}

TemplateLookup TemplateCache::Load(const std::string& templatesDir, const std::string& name) {
    auto tpl = std::make_shared<BtModTemplate>();
    Entry entry;
    entry.Loaded.Error = LoadBtModTemplate(templatesDir, name, *tpl, entry.Identity);
    if (entry.Loaded.Error.empty()) {
        entry.Loaded.Template = std::move(tpl);
    }
    // Unusable names are never stored, so each Find of such a name loads again.
    if (IsTemplateNameUsable(name)) {
        entry.Path = TemplateFilePath(templatesDir, name);
        std::lock_guard<std::mutex> lock(mutex_);
        auto folder = folders_.find(templatesDir);
        if (folder == folders_.end()) {
            folder = folders_.emplace(templatesDir, NameEntries{}).first;
        }
        folder->second.insert_or_assign(name, entry);
    }
    return entry.Loaded;
}

std::shared_ptr<const BtModTemplate> EmptyTemplate() {
    // Built once, on the first call, and the same object is handed out after that.
    static const std::shared_ptr<const BtModTemplate> empty = std::make_shared<BtModTemplate>();
    return empty;
}
