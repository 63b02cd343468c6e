#pragma once
// The stage editor's par search: the solver on a thread of its own, its candidates played by
// worker processes (the program itself started again), reporting how far it got after every
// batch and stopping at the next batch when cancelled.
#include <atomic>
#include <filesystem>
#include <mutex>
#include <thread>

#include "scenes/ParSearch.h"

namespace cheesepot {

struct ParSearchSettings {
    double budgetSeconds = 30;
    int threads = 1;
    uint64_t seed = 1;
    // The program the workers run (its main starts with ServeIfSolverWorker).
    std::filesystem::path program = "/proc/self/exe";
};

class ParSearchRunner final : public ParSearch {
public:
    explicit ParSearchRunner(ParSearchSettings settings);
    ~ParSearchRunner() override;
    ParSearchRunner(const ParSearchRunner&) = delete;
    ParSearchRunner& operator=(const ParSearchRunner&) = delete;

    void Start(const LevelData& stage) override;
    ParSearchState State() const override;
    void Cancel() override;

private:
    void Run(const LevelData& stage, const std::filesystem::path& levels);
    void Join();

    ParSearchSettings m_settings;
    mutable std::mutex m_mutex;
    ParSearchState m_state;
    std::atomic<bool> m_cancel{false};
    std::thread m_thread;
};

}  // namespace cheesepot
