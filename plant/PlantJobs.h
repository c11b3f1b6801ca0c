#pragma once
// The plant's modules worked through side by side: at most jobs at once,
// each module taken by the next free job, so that one slow module holds up
// only its own job. Used by plant status and plant backup alike.

#include <cstddef>
#include <functional>

// What the caller hears while the modules are worked through.
class PlantProgress {
  public:
    virtual ~PlantProgress() = default;
    // Module index is done, done of total so far; one call at a time.
    virtual void ModuleDone(std::size_t index, std::size_t done, std::size_t total) {
        (void)index;
        (void)done;
        (void)total;
    }
    // Asked before each module and between the steps of its work, from any
    // job: true leaves the modules not yet begun undone.
    virtual bool Cancelled() { return false; }
};

// Calls work(index) once for every index below count, from at most jobs
// threads (the caller's among them), and returns when all are done.
// work must be safe to run for different indexes at once.
void RunPlantJobs(std::size_t count, unsigned jobs, PlantProgress& progress,
                  const std::function<void(std::size_t index)>& work);
