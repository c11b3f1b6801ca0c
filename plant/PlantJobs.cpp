/*
 * Runs work over every index on several threads, the caller's among them. Each thread claims the
 * next index from a shared atomic counter until it passes the count, so no index runs twice. Each
 * thread then reports under a mutex, so ModuleDone calls never overlap.
 */
#include "PlantJobs.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

namespace {

struct JobsShared {
    JobsShared(std::size_t count, PlantProgress& progress,
               const std::function<void(std::size_t)>& work)
        : Count(count), Progress(progress), Work(work) {}

    std::size_t Count;
    PlantProgress& Progress;
    const std::function<void(std::size_t)>& Work;
    std::atomic<std::size_t> Next{0};
    std::size_t Done = 0;
    std::mutex ProgressMutex;
};

void RunJob(JobsShared& shared) {
    for (;;) {
        const std::size_t index = shared.Next++;
        if (index >= shared.Count) {
            return;
        }
        shared.Work(index);
        std::lock_guard lock(shared.ProgressMutex);
        shared.Progress.ModuleDone(index, ++shared.Done, shared.Count);
    }
}

} // namespace

void RunPlantJobs(std::size_t count, unsigned jobs, PlantProgress& progress,
                  const std::function<void(std::size_t index)>& work) {
    JobsShared shared(count, progress, work);
    // Jobs 16 with 5 modules gives 5 threads, 4 started here plus the caller; jobs 0 counts as 1;
    // 0 modules starts none, and the caller's RunJob returns at once.
    const std::size_t threads = std::min<std::size_t>(std::max(jobs, 1u), count);
    std::vector<std::thread> others;
    for (std::size_t j = 1; j < threads; ++j) {
        others.emplace_back(RunJob, std::ref(shared));
    }
    RunJob(shared);
    for (std::thread& thread : others) {
        thread.join();
    }
}
