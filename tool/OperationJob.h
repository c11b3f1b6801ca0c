#pragma once
// What a module operation works on away from the window: its own copy of
// the project and of the module state, its own auto-scan buffer, the shared
// template cache, the change notifications it made, and the thread it
// runs on. The connection is lent to it for the run; nothing here reaches
// the document, the tree or the block map. The runner reads the result
// once the thread has ended.

#include "ModuleOperations.h"
#include "NotificationRecord.h"

#include <functional>
#include <memory>
#include <thread>

class OperationJob {
  public:
    using Operation = std::function<bool(ModuleOperationContext&)>;

    // project and app are copied (emptyProject: an empty project instead);
    // the rest is used by the thread until Join.
    OperationJob(const RioConfigModel& project, const ModuleAppState& app,
                 ModuleConnection& connection, Prompter& prompt, ModuleOperationHooks& hooks,
                 TemplateCache& templates, std::string templatesDir, bool emptyProject);
    ~OperationJob();
    OperationJob(const OperationJob&) = delete;
    OperationJob& operator=(const OperationJob&) = delete;

    // Runs the operation on a thread of its own; done is called on that
    // thread as its last act.
    void Start(Operation operation, std::function<void()> done);
    void Join();

    bool Result() const { return result_; }
    const RioConfigModel& Model() const { return *model_; }
    const ModuleAppState& App() const { return app_; }
    const NotificationRecord& Notifications() const { return notify_; }

  private:
    std::unique_ptr<RioConfigModel> model_;
    ModuleAppState app_;
    NotificationRecord notify_;
    std::uint8_t heardDrops_[HeardDropConfigBytes] = {};
    ModuleOperationContext context_;
    std::thread thread_;
    bool result_ = false;
};
