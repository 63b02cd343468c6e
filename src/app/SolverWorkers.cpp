/*
 * Plays solver candidates in child processes, exchanging one line of text each way. The pool side
 * turns each candidate into a job line, hands the batch to a generic worker pool and parses the
 * answers by index. The child side parses a job, plays the stage and formats the answer. Job and
 * answer lines are each written by one function and read by another, so both ends have to change
 * together. A child sets its identity, scratch folder and settings file before it serves, and
 * removes the folder afterwards.
 */
#include "app/SolverWorkers.h"

#include <stdlib.h>

#include <cstdio>
#include <sstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "engine/core/AppIdentity.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Resources.h"
#include "engine/platform/Settings.h"
#include "scenes/StageRunner.h"
#include "stagedata/Consts.h"

namespace cheesepot {

namespace {

constexpr const char* WORKER_FLAG = "--solver-worker";

// "F|R SWIPE...": how the candidate is played, then its swipes as cheesepot-sim reads them.
std::string JobLine(const Candidate& candidate) {
    std::string line = candidate.retry ? "R" : "F";
    for (auto& swipe : candidate.swipes) {
        line += ' ';
        line += StageSolver::SwipeText(swipe);
    }
    return line;
}

std::string CandidateName(size_t index, const Candidate& candidate) {
    std::string swipes;
    for (auto& swipe : candidate.swipes) {
        if (!swipes.empty()) swipes += ' ';
        swipes += StageSolver::SwipeText(swipe);
    }
    return "candidate " + std::to_string(index) + " (" + (candidate.retry ? "after a retry" : "first time") + ", " +
           (swipes.empty() ? "no swipe" : swipes) + ")";
}

// "SCORE STARS FINISHED AFTER SLICES LAST ACTS": the outcome, the objects' acts as masks
// separated by commas ("-" for a stage without objects).
std::string AnswerLine(const StageRunResult& result) {
    const bool finished = result.result != "PLAYING";
    // A result at 9.5 s after a last swipe at 3 s gives 6.5. An unfinished play gives 0, so the
    // finished flag has to be checked before this time is used.
    const double after = finished ? result.simSeconds - result.lastSwipeSeconds.value_or(0) : 0;
    char numbers[160];
    // 17 significant digits let a double be read back as the identical value, so crossing the
    // process boundary does not alter an outcome.
    std::snprintf(numbers, sizeof numbers, "%d %d %d %.17g %d %.17g ", result.score, result.stars, finished ? 1 : 0,
                  after, result.slices, result.lastSwipeSeconds.value_or(0));
    std::string answer = numbers;
    for (size_t i = 0; i < result.acts.size(); ++i) answer += (i ? "," : "") + std::to_string(result.acts[i]);
    // The reader takes the acts as one whitespace-separated token; with nothing here that read
    // would fail and the whole answer would count as unreadable.
    if (result.acts.empty()) answer += "-";
    return answer;
}

std::optional<CandidateOutcome> ParseAnswer(const std::string& text) {
    std::istringstream line(text);
    CandidateOutcome outcome;
    int finished = 0;
    std::string acts;
    if (!(line >> outcome.score >> outcome.stars >> finished >> outcome.resultAfterCut >> outcome.slices >>
          outcome.lastSwipeAt >> acts))
        return std::nullopt;
    outcome.finished = finished != 0;
    if (acts != "-")
        for (auto& mask : engine::Split(acts, ',')) {
            // One bad mask rejects the whole answer, since dropping it would shift the later masks
            // onto the wrong objects.
            auto value = engine::ParseUnsigned(mask);
            if (!value) return std::nullopt;
            outcome.acts.push_back(static_cast<unsigned>(*value));
        }
    return outcome;
}

std::vector<std::string> WorkerCommand(const std::filesystem::path& program, const SolveOptions& options) {
    std::vector<std::string> command = {program.string(), WORKER_FLAG, std::to_string(options.globalStage),
                                        std::to_string(options.seed)};
    // An absolute path names the same file whatever folder the worker resolves it from.
    if (options.levelsFile) command.push_back(std::filesystem::absolute(*options.levelsFile).string());
    return command;
}

}  // namespace

SolverWorkerPool::SolverWorkerPool(int count, const SolveOptions& options, const std::filesystem::path& program)
    : m_pool(WorkerCommand(program, options), count, ANSWER_WITHIN) {}

std::vector<CandidateOutcome> SolverWorkerPool::Play(const std::vector<Candidate>& batch) {
    std::vector<std::string> jobs;
    jobs.reserve(batch.size());
    for (auto& candidate : batch) jobs.push_back(JobLine(candidate));
    std::vector<std::string> answers;
    try {
        answers = m_pool.Run(jobs);
    } catch (const WorkerFailure& failure) {
        // The pool knows a job only by its index, which is also the candidate's place in the
        // batch, so the message is rebuilt here with the swipes in it.
        throw WorkerFailure(failure.Job(),
                            "the solver's " + CandidateName(failure.Job(), batch[failure.Job()]) +
                                " was not played: " + failure.Worker(),
                            failure.Worker());
    }
    std::vector<CandidateOutcome> outcomes;
    outcomes.reserve(batch.size());
    for (size_t i = 0; i < batch.size(); ++i) {
        auto outcome = ParseAnswer(answers[i]);
        if (!outcome)
            throw WorkerFailure(i, "the solver's " + CandidateName(i, batch[i]) + " came back unreadable: \"" +
                                       answers[i] + "\"", "the worker answered \"" + answers[i] + "\"");
        outcomes.push_back(std::move(*outcome));
    }
    return outcomes;
}

std::optional<int> ServeIfSolverWorker(int argc, char** argv) {
    // The count is tested first: without arguments argv[1] is null and cannot be made into a
    // string.
    if (argc < 2 || std::string(argv[1]) != WORKER_FLAG) return std::nullopt;
    if (argc < 4 || argc > 5) {
        std::fprintf(stderr, "%s STAGE SEED [LEVELS]: the solver's worker, started by the solver\n", WORKER_FLAG);
        return 2;
    }
    StageRunOptions run;
    auto stage = engine::ParseInt(argv[2]);
    auto seed = engine::ParseUnsigned(argv[3]);
    if (!stage || !seed) {
        std::fprintf(stderr, "%s: bad stage or seed\n", WORKER_FLAG);
        return 2;
    }
    run.globalStage = *stage;
    run.seed = *seed;
    if (argc == 5) run.levelsFile = argv[4];
    run.seconds = StageSolver::PLAY_SECONDS;
    run.clearedScreenshot = false;  // the worker's folder goes with it

    engine::App::SetIdentity(Consts::AppIdentity());
    Consts::DeclareStoreTypes();
    engine::Log::SetEcho(false, false);
    std::string scratch = (std::filesystem::temp_directory_path() / "cheesepot-solve-XXXXXX").string();
    // mkdtemp writes the real folder name over the trailing X characters, so from here on scratch
    // holds the folder that was created.
    if (!mkdtemp(scratch.data())) {
        std::perror("cheesepot solver worker: no scratch folder");
        return 3;
    }
    engine::Paths::SetPersistentDataPath(scratch);
    engine::Settings::UseFile(std::filesystem::path(scratch) / engine::Settings::FILE_NAME);
    engine::SetWritesWaitForDisk(false);  // the worker's folder goes with it
    int code = WorkerPool::Serve([&run](const std::string& job) {
        std::istringstream line(job);
        std::string mode, text;
        line >> mode;
        // Copied for each job, so that the swipes of one candidate do not pile up on those of the
        // next.
        StageRunOptions candidate = run;
        candidate.firstTime = mode != "R";
        while (line >> text)
            if (auto swipe = ParseSwipe(text)) candidate.swipes.push_back(*swipe);
        // Every candidate starts from a fresh progress store.
        engine::Settings::DeleteAll();
        return AnswerLine(RunStage(candidate));
    });
    // The settings are pointed away from the scratch file before its folder goes; a failed removal
    // leaves the exit code as it is.
    engine::Settings::UseFile({});
    std::error_code ignored;
    std::filesystem::remove_all(scratch, ignored);
    return code;
}

}  // namespace cheesepot
