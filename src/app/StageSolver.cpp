#include "app/StageSolver.h"

#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <cmath>
#include <cstdio>
#include <numeric>
#include <random>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/ScreenShape.h"
#include "engine/core/Text.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Resources.h"
#include "engine/platform/Settings.h"

namespace cheesepot {

void AddLevelsOption(engine::CommandLine& commandLine, std::optional<std::filesystem::path>& into) {
    commandLine
        .AddValue("--levels", "the level file (instead of the game's)",
                  [&into](const std::string& value) -> std::string {
                      if (!std::filesystem::is_regular_file(value)) return "no level file \"" + value + "\"";
                      into = value;
                      return {};
                  })
        ->type_name("FILE");
}

void AddSearchOptions(engine::CommandLine& commandLine, double& budgetSeconds, int& threads, uint64_t& seed) {
    commandLine.AddPositive("--budget", budgetSeconds, 86400, "seconds of search");
    commandLine.AddCount("--threads", threads, 1, 256, "worker processes (default: one a core)");
    commandLine.AddUnsigned("--seed", seed, "the search's seed");
}

namespace {
// The play area: the stage camera's view, where a finger can swipe.
constexpr float HALF_WIDTH = engine::VIEW_HALF_WIDTH;
constexpr float HALF_HEIGHT = engine::VIEW_HALF_HEIGHT;
// A cheese block of scale (1, 1) spans about this much around its position.
constexpr engine::Vec2 CHEESE_HALF_SIZE{0.8f, 0.4f};
constexpr int ELITES = 6;

std::string FormatSwipe(const ScriptedSwipe& swipe) {
    char text[96];
    std::snprintf(text, sizeof text, "%.2f,%.2f,%.2f,%.2f@%.2f", swipe.from.x, swipe.from.y, swipe.to.x, swipe.to.y,
                  swipe.at.value_or(0));
    return text;
}

}  // namespace

ScriptedSwipe StageSolver::AsPrinted(ScriptedSwipe swipe) {
    auto onScreen = [](engine::Vec2 p) {
        return engine::Vec2{std::clamp(p.x, -HALF_WIDTH, HALF_WIDTH), std::clamp(p.y, -HALF_HEIGHT, HALF_HEIGHT)};
    };
    swipe.from = onScreen(swipe.from);
    swipe.to = onScreen(swipe.to);
    auto parsed = ParseSwipe(FormatSwipe(swipe));
    return parsed ? *parsed : swipe;
}

namespace {

// ----- the workers -----

struct Job {
    size_t index;
    const Candidate* candidate;
};

std::string JobLine(const Job& job) {
    std::string line = std::to_string(job.index);
    line += job.candidate->retry ? " R" : " F";
    for (auto& swipe : job.candidate->swipes) {
        line += ' ';
        line += FormatSwipe(swipe);
    }
    line += '\n';
    return line;
}

[[noreturn]] void WorkerMain(int in, int out, const SolveOptions& options) {
    engine::Log::SetEcho(false, false);
    std::string scratch = (std::filesystem::temp_directory_path() / "cheesepot-solve-XXXXXX").string();
    if (!mkdtemp(scratch.data())) _exit(3);
    engine::Paths::SetPersistentDataPath(scratch);
    engine::Settings::UseFile(std::filesystem::path(scratch) / engine::Settings::FILE_NAME);
    engine::SetWritesWaitForDisk(false);  // the worker's folder goes with it
    std::string buffer;
    char chunk[4096];
    for (;;) {
        auto newline = buffer.find('\n');
        if (newline == std::string::npos) {
            ssize_t got = read(in, chunk, sizeof chunk);
            if (got <= 0) break;
            buffer.append(chunk, static_cast<size_t>(got));
            continue;
        }
        std::istringstream line(buffer.substr(0, newline));
        buffer.erase(0, newline + 1);
        size_t index = 0;
        std::string mode;
        line >> index >> mode;
        StageRunOptions run;
        run.globalStage = options.globalStage;
        run.levelsFile = options.levelsFile;
        run.seconds = StageSolver::PLAY_SECONDS;
        run.seed = options.seed;
        run.firstTime = mode != "R";
        std::string text;
        while (line >> text)
            if (auto swipe = ParseSwipe(text)) run.swipes.push_back(*swipe);
        // Every candidate starts from a fresh progress store.
        engine::Settings::DeleteAll();
        StageRunResult result = RunStage(run);
        const bool finished = result.result != "PLAYING";
        const double after = finished ? result.simSeconds - result.lastSwipeSeconds.value_or(0) : 0;
        char numbers[160];
        std::snprintf(numbers, sizeof numbers, "%zu %d %d %d %.17g %d %.17g ", index, result.score, result.stars,
                      finished ? 1 : 0, after, result.slices, result.lastSwipeSeconds.value_or(0));
        std::string answer = numbers;
        // The objects' acts: masks separated by commas ("-" for a stage without objects).
        for (size_t i = 0; i < result.acts.size(); ++i) answer += (i ? "," : "") + std::to_string(result.acts[i]);
        if (result.acts.empty()) answer += "-";
        answer += "\n";
        if (write(out, answer.data(), answer.size()) != static_cast<ssize_t>(answer.size())) break;
    }
    engine::Settings::UseFile({});
    std::error_code ignored;
    std::filesystem::remove_all(scratch, ignored);
    _exit(0);
}

// ----- the search -----

class CandidateMaker {
public:
    CandidateMaker(uint64_t seed, const LevelData& stage) : m_random(seed), m_stage(stage) {}

    float Uniform(float a, float b) { return std::uniform_real_distribution<float>(a, b)(m_random); }
    float Normal(float sigma) { return std::normal_distribution<float>(0, sigma)(m_random); }
    int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(m_random); }

    // A swipe of a player who swipes anywhere on the stage.
    ScriptedSwipe Anywhere(double at) {
        return Line({Uniform(-HALF_WIDTH, HALF_WIDTH), Uniform(-HALF_HEIGHT * 0.8f, HALF_HEIGHT * 0.9f)},
                    Uniform(0.8f, 2.5f), at);
    }
    // A swipe through a cheese block (or through an ingredient now and then).
    ScriptedSwipe Aimed(double at) {
        const auto& cheeses = m_stage.listCheeseSourceData;
        const auto& ingredients = m_stage.listIngredientData;
        if (cheeses.empty() && ingredients.empty()) return Anywhere(at);
        if (!ingredients.empty() && (cheeses.empty() || Uniform(0, 1) < 0.15f)) {
            engine::Vec2 centre = ingredients[Below(static_cast<int>(ingredients.size()))].position;
            return Line(centre + engine::Vec2{Normal(0.25f), Normal(0.25f)}, Uniform(0.6f, 1.6f), at);
        }
        const auto& cheese = cheeses[Below(static_cast<int>(cheeses.size()))];
        engine::Vec2 half{CHEESE_HALF_SIZE.x * std::fabs(cheese.scale.x), CHEESE_HALF_SIZE.y * std::fabs(cheese.scale.y)};
        engine::Vec2 through = cheese.position + engine::Vec2{Uniform(-half.x, half.x), Uniform(-half.y, half.y)};
        return Line(through, Uniform(0.8f, 2.0f), at);
    }
    double FirstTime() { return Uniform(static_cast<float>(StageSolver::EARLIEST_SWIPE), static_cast<float>(StageSolver::LATEST_FIRST_SWIPE)); }
    double Gap() { return Uniform(static_cast<float>(StageSolver::MIN_GAP), static_cast<float>(StageSolver::MAX_GAP)); }

    Candidate Fresh(int swipes) {
        Candidate c;
        double at = FirstTime();
        for (int i = 0; i < swipes; ++i) {
            c.swipes.push_back(StageSolver::AsPrinted(Aimed(at)));
            at += Gap();
        }
        return c;
    }

    Candidate Child(const Candidate& parent) {
        Candidate c = parent;
        float r = Uniform(0, 1);
        int count = static_cast<int>(c.swipes.size());
        if (r < 0.3f && count < StageSolver::MAX_SWIPES) {
            double at = c.swipes.back().at.value_or(StageSolver::EARLIEST_SWIPE) + Gap();
            c.swipes.push_back(StageSolver::AsPrinted(Aimed(at)));
        } else if (r < 0.4f && count > 1) {
            c.swipes.erase(c.swipes.begin() + Below(count));
        } else {
            ScriptedSwipe& swipe = c.swipes[Below(count)];
            float sigma = Uniform(0, 1) < 0.5f ? 0.08f : 0.3f;
            swipe.from = swipe.from + engine::Vec2{Normal(sigma), Normal(sigma)};
            swipe.to = swipe.to + engine::Vec2{Normal(sigma), Normal(sigma)};
            swipe.at = std::max(StageSolver::EARLIEST_SWIPE, swipe.at.value_or(0) + Normal(0.3f));
        }
        // Swipes stay in time order, the simulator's gap apart at least.
        std::stable_sort(c.swipes.begin(), c.swipes.end(),
                         [](const ScriptedSwipe& a, const ScriptedSwipe& b) { return a.at < b.at; });
        for (size_t i = 1; i < c.swipes.size(); ++i)
            c.swipes[i].at = std::max(*c.swipes[i].at, *c.swipes[i - 1].at + StageSolver::MIN_GAP);
        for (auto& swipe : c.swipes) swipe = StageSolver::AsPrinted(swipe);
        return c;
    }

private:
    ScriptedSwipe Line(engine::Vec2 through, float halfLength, double at) {
        float angle = Uniform(0, 3.14159265f);
        engine::Vec2 d{std::cos(angle) * halfLength, std::sin(angle) * halfLength};
        return {through - d, through + d, at};
    }

    std::mt19937_64 m_random;
    const LevelData& m_stage;
};

struct Played {
    Candidate candidate;
    CandidateOutcome outcome;
    long long index;
};

// Higher score first, then fewer swipes, then the earlier candidate.
bool Better(const Played& a, const Played& b) {
    if (a.outcome.score != b.outcome.score) return a.outcome.score > b.outcome.score;
    if (a.candidate.swipes.size() != b.candidate.swipes.size())
        return a.candidate.swipes.size() < b.candidate.swipes.size();
    return a.index < b.index;
}
}  // namespace

StagePlayers::StagePlayers(int count, const SolveOptions& options) {
    signal(SIGPIPE, SIG_IGN);
    for (int i = 0; i < count; ++i) {
        int toWorker[2], fromWorker[2];
        if (pipe(toWorker) != 0 || pipe(fromWorker) != 0) break;
        std::fflush(nullptr);
        pid_t pid = fork();
        if (pid == 0) {
            close(toWorker[1]);
            close(fromWorker[0]);
            for (auto& other : m_workers) {
                close(other.toWorker);
                close(other.fromWorker);
            }
            WorkerMain(toWorker[0], fromWorker[1], options);
        }
        close(toWorker[0]);
        close(fromWorker[1]);
        if (pid < 0) {
            close(toWorker[1]);
            close(fromWorker[0]);
            break;
        }
        Worker worker;
        worker.pid = pid;
        worker.toWorker = toWorker[1];
        worker.fromWorker = fromWorker[0];
        m_workers.push_back(std::move(worker));
    }
}

StagePlayers::~StagePlayers() {
    for (auto& worker : m_workers) close(worker.toWorker);
    for (auto& worker : m_workers) {
        int status = 0;
        waitpid(worker.pid, &status, 0);
        close(worker.fromWorker);
    }
}

std::vector<CandidateOutcome> StagePlayers::Play(const std::vector<Candidate>& batch) {
    std::vector<CandidateOutcome> outcomes(batch.size());
    size_t next = 0, done = 0;
    for (auto& worker : m_workers) worker.busy = false;
    while (done < batch.size()) {
        for (auto& worker : m_workers) {
            if (worker.dead || worker.busy || next >= batch.size()) continue;
            std::string line = JobLine({next, &batch[next]});
            if (write(worker.toWorker, line.data(), line.size()) != static_cast<ssize_t>(line.size())) {
                worker.dead = true;
                continue;
            }
            worker.busy = true;
            ++next;
        }
        std::vector<pollfd> fds;
        std::vector<Worker*> polled;
        for (auto& worker : m_workers)
            if (worker.busy) {
                fds.push_back({worker.fromWorker, POLLIN, 0});
                polled.push_back(&worker);
            }
        if (fds.empty()) {
            // Every worker is gone: what is left counts as nothing scored.
            engine::Log::Error("The solver's workers stopped; the remaining candidates score nothing");
            break;
        }
        if (poll(fds.data(), fds.size(), -1) < 0) continue;
        for (size_t i = 0; i < fds.size(); ++i) {
            if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            Worker& worker = *polled[i];
            char chunk[256];
            ssize_t got = read(worker.fromWorker, chunk, sizeof chunk);
            if (got <= 0) {
                worker.dead = true;
                worker.busy = false;
                ++done;  // its candidate stays at nothing scored
                continue;
            }
            worker.buffer.append(chunk, static_cast<size_t>(got));
            for (auto newline = worker.buffer.find('\n'); newline != std::string::npos;
                 newline = worker.buffer.find('\n')) {
                std::istringstream line(worker.buffer.substr(0, newline));
                worker.buffer.erase(0, newline + 1);
                size_t index = 0;
                CandidateOutcome outcome;
                int finished = 0;
                std::string acts;
                if (line >> index >> outcome.score >> outcome.stars >> finished >> outcome.resultAfterCut >>
                        outcome.slices >> outcome.lastSwipeAt >> acts &&
                    index < outcomes.size()) {
                    outcome.finished = finished != 0;
                    if (acts != "-")
                        for (auto& mask : engine::Split(acts, ','))
                            outcome.acts.push_back(static_cast<unsigned>(engine::ParseUnsigned(mask).value_or(0)));
                    outcomes[index] = outcome;
                }
                worker.busy = false;
                ++done;
            }
        }
    }
    return outcomes;
}

std::string StageSolver::SwipeText(const ScriptedSwipe& swipe) { return FormatSwipe(swipe); }

void AddActs(std::vector<unsigned>& into, const std::vector<unsigned>& acts) {
    if (into.size() < acts.size()) into.resize(acts.size(), 0);
    for (size_t i = 0; i < acts.size(); ++i) into[i] |= acts[i];
}

StageSolver::StageSolver(SolveOptions options, LevelData stage) : m_options(std::move(options)), m_stage(std::move(stage)) {}

SolveResult StageSolver::Solve() {
    StagePlayers players(std::max(1, m_options.threads), m_options);
    return Solve(players);
}

SolveResult StageSolver::Solve(CandidatePlayers& pool) {
    auto start = std::chrono::steady_clock::now();
    const int threads = std::max(1, m_options.planThreads.value_or(m_options.threads));
    const long long total =
        std::max<long long>(32, std::llround(m_options.budgetSeconds * threads * PLAYS_PER_CORE_SECOND));
    const long long randomSingles = std::max<long long>(16, total / 4);
    const long long aimedSingles = total / 4;
    const long long batchSize = std::max(8, 8 * threads);

    CandidateMaker maker(m_options.seed, m_stage);
    std::vector<Played> played;
    SolveResult result;
    result.stage = m_options.globalStage;
    auto playBatch = [&](std::vector<Candidate> batch) {
        auto outcomes = pool.Play(batch);
        for (size_t i = 0; i < batch.size(); ++i) {
            if (outcomes[i].stars == 3 && result.firstThreeStarCandidate == 0)
                result.firstThreeStarCandidate = static_cast<long long>(played.size()) + 1;
            played.push_back({std::move(batch[i]), outcomes[i], static_cast<long long>(played.size())});
        }
    };
    auto done = [&] { return m_options.stopAtThreeStars && result.firstThreeStarCandidate > 0; };

    std::vector<Candidate> singles;
    for (long long i = 0; i < randomSingles; ++i)
        singles.push_back({{AsPrinted(maker.Anywhere(maker.FirstTime()))}});
    playBatch(std::move(singles));
    for (auto& p : played) result.randomSingleStarShares[std::clamp(p.outcome.stars, 0, 3)] += 1;
    for (auto& share : result.randomSingleStarShares) share /= static_cast<double>(played.size());
    result.randomSingles = static_cast<int>(played.size());

    std::vector<Candidate> aimed;
    for (long long i = 0; i < aimedSingles; ++i) aimed.push_back(maker.Fresh(1));
    if (!done()) playBatch(std::move(aimed));
    for (auto& p : played)
        if (p.outcome.slices > 0) {
            result.randomCutStarShares[std::clamp(p.outcome.stars, 0, 3)] += 1;
            ++result.randomCuts;
        }
    if (result.randomCuts > 0)
        for (auto& share : result.randomCutStarShares) share /= result.randomCuts;

    while (static_cast<long long>(played.size()) < total && !done()) {
        std::vector<const Played*> elites;
        for (auto& p : played) elites.push_back(&p);
        std::partial_sort(elites.begin(), elites.begin() + std::min<size_t>(ELITES, elites.size()), elites.end(),
                          [](const Played* a, const Played* b) { return Better(*a, *b); });
        elites.resize(std::min<size_t>(ELITES, elites.size()));
        std::vector<Candidate> batch;
        long long size = std::min(batchSize, total - static_cast<long long>(played.size()));
        for (long long i = 0; i < size; ++i) {
            if (maker.Uniform(0, 1) < 0.15f) {
                batch.push_back(maker.Fresh(1 + maker.Below(MAX_SWIPES)));
            } else {
                batch.push_back(maker.Child(elites[static_cast<size_t>(i) % elites.size()]->candidate));
            }
        }
        playBatch(std::move(batch));
    }

    const Played* best = &played.front();
    for (auto& p : played)
        if (Better(p, *best)) best = &p;
    result.score = best->outcome.score;
    result.stars = best->outcome.stars;
    result.swipes = best->candidate.swipes;
    result.candidates = static_cast<long long>(played.size());
    for (auto& p : played) {
        const CandidateOutcome& outcome = p.outcome;
        ++result.candidateStars[std::clamp(outcome.stars, 0, 3)];
        AddActs(result.acts, outcome.acts);
        if (outcome.slices == 0 || (!outcome.finished && PLAY_SECONDS - outcome.lastSwipeAt < RESULT_WAIT)) continue;
        ++result.judgedCuts;
        if (outcome.finished) {
            result.longestResultAfterCut = std::max(result.longestResultAfterCut, outcome.resultAfterCut);
        } else {
            ++result.unfinishedCuts;
        }
    }
    result.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return result;
}

std::string SolveResult::ToJson() const {
    nlohmann::ordered_json json;
    json["stage"] = stage;
    json["score"] = score;
    json["stars"] = stars;
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (auto& swipe : swipes) list.push_back(StageSolver::SwipeText(swipe));
    json["swipes"] = list;
    json["candidates"] = candidates;
    nlohmann::ordered_json shares;
    for (int stars = 0; stars < 4; ++stars)
        shares[std::to_string(stars)] = std::round(randomSingleStarShares[stars] * 10000) / 10000;
    json["random_single_star_shares"] = shares;
    json["random_singles"] = randomSingles;
    nlohmann::ordered_json cutShares;
    for (int stars = 0; stars < 4; ++stars)
        cutShares[std::to_string(stars)] = std::round(randomCutStarShares[stars] * 10000) / 10000;
    json["random_cut_star_shares"] = cutShares;
    json["random_cuts"] = randomCuts;
    json["wall_seconds"] = std::round(wallSeconds * 10) / 10;
    return json.dump();
}

}  // namespace cheesepot
