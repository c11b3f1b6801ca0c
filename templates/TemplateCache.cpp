#include "TemplateCache.h"

#include "TemplateFiles.h"
#include "TemplateLoader.h"

TemplateCache::TemplateCache(TemplateFreshness freshness) : freshness_(freshness) {}

TemplateLookup TemplateCache::Find(const std::string& templatesDir, const std::string& name) {
    if (!IsTemplateNameUsable(name)) {
        return Reread(templatesDir, name); // no file to keep; the loader says why
    }
    const std::string path = TemplateFilePath(templatesDir, name);
    std::optional<Entry> held;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        auto found = entries_.find(path);
        if (found != entries_.end()) {
            held = found->second;
        }
    }
    if (held && IsCurrent(path, *held)) {
        return held->Loaded;
    }
    return Load(templatesDir, name, path);
}

TemplateLookup TemplateCache::Reread(const std::string& templatesDir, const std::string& name) {
    return Load(templatesDir, name, TemplateFilePath(templatesDir, name));
}

std::size_t TemplateCache::Size() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return entries_.size();
}

bool TemplateCache::IsCurrent(const std::string& path, const Entry& entry) const {
    if (freshness_ == TemplateFreshness::OncePerRun) {
        return true;
    }
    FileIdentity now;
    const bool exists = ReadFileIdentity(path, now) == 0;
    if (!entry.Identity) {
        return !exists; // still missing (a file that was no template is read again)
    }
    return exists && now == *entry.Identity;
}

TemplateLookup TemplateCache::Load(const std::string& templatesDir, const std::string& name,
                                   const std::string& path) {
    auto tpl = std::make_shared<BtModTemplate>();
    Entry entry;
    entry.Loaded.Error = LoadBtModTemplate(templatesDir, name, *tpl, entry.Identity);
    if (entry.Loaded.Error.empty()) {
        entry.Loaded.Template = std::move(tpl);
    }
    if (IsTemplateNameUsable(name)) {
        std::lock_guard<std::mutex> lock(mutex_);
        entries_[path] = entry;
    }
    return entry.Loaded;
}

std::shared_ptr<const BtModTemplate> EmptyTemplate() {
    static const std::shared_ptr<const BtModTemplate> empty = std::make_shared<BtModTemplate>();
    return empty;
}
