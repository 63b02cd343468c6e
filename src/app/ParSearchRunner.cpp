/*
 * Runs one par search at a time on a background thread and publishes its progress in a state
 * guarded by a mutex. Start ends the previous search, resets the state and launches Run, which
 * writes the stage to a temporary level file, plays the solver's candidates through a worker pool
 * and records the result. Callers poll State for a copy, and an atomic flag carries a cancel to
 * the thread.
 */
#include "app/ParSearchRunner.h"

#include <unistd.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "app/SolverWorkers.h"
#include "app/StageSolver.h"
#include "engine/core/Log.h"
#include "engine/platform/Resources.h"
#include "stagedata/LevelFile.h"

namespace cheesepot {
namespace {

// A type of its own lets Run tell a cancelled search from a failed one.
struct SearchCancelled : std::runtime_error {
    SearchCancelled() : std::runtime_error("cancelled") {}
};

// Plays the batches on the workers, counting them, and stops the search between two batches
// once it is cancelled.
class CountingPlayers final : public CandidatePlayers {
public:
    CountingPlayers(CandidatePlayers& players, const std::atomic<bool>& cancel, std::function<void(long long)> played)
        : m_players(players), m_cancel(cancel), m_played(std::move(played)) {}
    std::vector<CandidateOutcome> Play(const std::vector<Candidate>& batch) override {
        // Tested only before a batch, so a batch under way is finished first, and a cancel after
        // the last batch still lets the search end as Found.
        if (m_cancel) throw SearchCancelled();
        auto outcomes = m_players.Play(batch);
        m_count += static_cast<long long>(batch.size());
        m_played(m_count);
        return outcomes;
    }

private:
    CandidatePlayers& m_players;
    const std::atomic<bool>& m_cancel;
    std::function<void(long long)> m_played;
    long long m_count = 0;
};

}  // namespace

ParSearchRunner::ParSearchRunner(ParSearchSettings settings) : m_settings(std::move(settings)) {}

// Cancel comes first so that the join need not wait for the whole search; a std::thread destroyed
// while joinable would terminate the program.
ParSearchRunner::~ParSearchRunner() {
    Cancel();
    Join();
}

void ParSearchRunner::Join() {
    if (m_thread.joinable()) m_thread.join();
}

void ParSearchRunner::Start(const LevelData& stage) {
    Cancel();
    Join();
    // Cleared only once the old thread has ended; earlier, that search could miss its cancel and
    // write its last phase over the new state.
    m_cancel = false;
    {
        std::lock_guard lock(m_mutex);
        m_state = ParSearchState{};
        m_state.phase = ParSearchState::Phase::Running;
    }
    // The workers read the layout from a level file of its own.
    const auto levels = std::filesystem::temp_directory_path() /
                        ("cheesepot-par-" + std::to_string(getpid()) + "-" + std::to_string(stage.levelNumber) + ".json");
    m_thread = std::thread([this, stage, levels] { Run(stage, levels); });
}

void ParSearchRunner::Run(const LevelData& stage, const std::filesystem::path& levels) {
    // The level file is removed before the final phase is published, and a failed removal does not
    // change the outcome.
    auto finish = [&](ParSearchState::Phase phase, std::string error = {}) {
        std::error_code ignored;
        std::filesystem::remove(levels, ignored);
        std::lock_guard lock(m_mutex);
        m_state.phase = phase;
        m_state.error = std::move(error);
    };
    if (auto written = engine::WriteFileAtomically(levels, LevelFile::WriteEntry(stage)); !written)
        return finish(ParSearchState::Phase::Failed, "the layout could not be written for the workers: " + written.ErrorText());
    SolveOptions options;
    options.globalStage = stage.levelNumber;
    options.levelsFile = levels;
    options.budgetSeconds = m_settings.budgetSeconds;
    options.threads = m_settings.threads;
    options.seed = m_settings.seed;
    options.stopAtThreeStars = true;
    const double total = static_cast<double>(StageSolver::PlanSize(options));
    try {
        SolverWorkerPool workers(std::max(1, options.threads), options, m_settings.program);
        CountingPlayers players(workers, m_cancel, [&](long long played) {
            std::lock_guard lock(m_mutex);
            // Capped at 1: with a plan of 200, 50 plays give 0.25 and 250 would give 1.
            m_state.progress = std::min(1.0, static_cast<double>(played) / total);
            m_state.candidates = played;
        });
        SolveResult result = StageSolver(options, stage).Solve(players);
        {
            std::lock_guard lock(m_mutex);
            m_state.progress = 1;
            m_state.score = result.score;
            m_state.stars = result.stars;
            m_state.swipes = result.swipes;
            m_state.candidates = result.candidates;
        }
        // The result is stored before the phase changes, so whoever reads Found also reads the
        // finished score and swipes.
        finish(ParSearchState::Phase::Found);
    } catch (const SearchCancelled&) {
        // This handler has to stand before the one for std::exception, which would report a cancel
        // as a failure.
        finish(ParSearchState::Phase::Cancelled);
    } catch (const std::exception& failure) {
        engine::Log::Warning(std::string("Par search failed: ") + failure.what());
        finish(ParSearchState::Phase::Failed, failure.what());
    }
}

ParSearchState ParSearchRunner::State() const {
    std::lock_guard lock(m_mutex);
    return m_state;
}

void ParSearchRunner::Cancel() { m_cancel = true; }

}  // namespace cheesepot
