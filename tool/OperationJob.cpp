/*
 * Runs one module operation on a worker thread against the job's own copies of the project and app
 * state. The result and notifications are kept for the runner, and Join, also called by the
 * destructor, waits for the thread.
 */
#include "OperationJob.h"

// context_ refers to model_, app_, notify_ and heardDrops_, which are declared before it and so
// already built.
OperationJob::OperationJob(const RioConfigModel& project, const ModuleAppState& app,
                           ModuleConnection& connection, Prompter& prompt,
                           ModuleOperationHooks& hooks, TemplateCache& templates,
                           std::string templatesDir, bool emptyProject)
    : model_(std::make_unique<RioConfigModel>(project)),
      app_(app), context_{*model_,    connection, app_,      prompt,
                          notify_,    hooks,      templates, std::move(templatesDir),
                          heardDrops_} {
    if (emptyProject) {
        // Only the copy is cleared; the project passed in is untouched.
        ClearModel(*model_, nullptr);
    }
}

OperationJob::~OperationJob() {
    Join();
}

void OperationJob::Start(Operation operation, std::function<void()> done) {
    thread_ = std::thread([this, operation = std::move(operation), done = std::move(done)] {
        // result_ is written on the worker thread, so it is meant to be read only after Join.
        result_ = operation(context_);
        done();
    });
}

void OperationJob::Join() {
    // Without this test, a job never started or already joined would throw from join.
    if (thread_.joinable()) {
        thread_.join();
    }
}
