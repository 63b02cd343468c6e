#pragma once
// The solver's worker processes: each plays one candidate of a stage at a time, headless, for
// StageSolver::PLAY_SECONDS of game time on a fresh progress store of its own. A worker is the
// program itself started again with --solver-worker (ServeIfSolverWorker at the start of its main).
#include <chrono>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <vector>

#include "app/StageSolver.h"
#include "app/WorkerPool.h"

namespace cheesepot {

class SolverWorkerPool final : public CandidatePlayers {
public:
    // A candidate that has not come back after this long stops the search: its worker is stuck.
    static constexpr std::chrono::seconds ANSWER_WITHIN{120};

    // `program`: the program the workers run (one whose main starts with ServeIfSolverWorker);
    // this one by default. Throws std::runtime_error when the workers cannot be started.
    SolverWorkerPool(int count, const SolveOptions& options, const std::filesystem::path& program = "/proc/self/exe");
    size_t Size() const { return m_pool.Size(); }
    // Outcomes in the order of the candidates, whichever worker played each. Throws
    // WorkerFailure, naming the candidate, when a worker dies or does not answer in time.
    std::vector<CandidateOutcome> Play(const std::vector<Candidate>& batch) override;

private:
    WorkerPool m_pool;
};

// At the very start of a main: when the program was started as a solver's worker, serves as one
// and gives the exit code to return; otherwise nothing.
std::optional<int> ServeIfSolverWorker(int argc, char** argv);

}  // namespace cheesepot
