/*
 * Finds good swipes for a stage in three phases: random single swipes, then single swipes aimed at
 * the stage's objects, then rounds that mostly vary the best plays so far. CandidateMaker draws
 * the candidates from one seeded generator, a CandidatePlayers pool plays them batch by batch, and
 * Solve gathers every play in one list from which it ranks, picks parents and takes its
 * statistics. The random batch must come first, because its star shares are read before other
 * plays join the list. Swipes go through AsPrinted before they are played, so a printed answer can
 * be replayed as it was scored.
 */
#include "app/StageSolver.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <random>

#include <nlohmann/json.hpp>

#include "app/SolverWorkers.h"
#include "engine/core/ScreenShape.h"

namespace cheesepot {

// The callback keeps a reference to into, so that variable must outlive the parsing. It is set
// only after the check, so a rejected value, a folder for example, leaves it unchanged.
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
// How many of the best plays so far serve as parents in a search round; fewer when fewer have been
// played.
constexpr int ELITES = 6;

// Both the printed answer and the rounding in AsPrinted use this format, so the two cannot drift
// apart. A swipe without a time prints as @0.00.
std::string FormatSwipe(const ScriptedSwipe& swipe) {
    char text[96];
    std::snprintf(text, sizeof text, "%.2f,%.2f,%.2f,%.2f@%.2f", swipe.from.x, swipe.from.y, swipe.to.x, swipe.to.y,
                  swipe.at.value_or(0));
    return text;
}

}  // namespace

// Rounds by printing and parsing back, so 1.23456 becomes 1.23. Each end is clamped on its own,
// which can shorten a swipe and also turn it. If the text does not parse, the clamped but
// unrounded swipe is returned.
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

// ----- the search -----

class CandidateMaker {
public:
    // Keeps a reference to the stage, which must outlive the maker. Every choice draws from
    // m_random, so one draw more or less changes all the candidates that follow.
    CandidateMaker(uint64_t seed, const LevelData& stage) : m_random(seed), m_stage(stage) {}

    float Uniform(float a, float b) { return std::uniform_real_distribution<float>(a, b)(m_random); }
    float Normal(float sigma) { return std::normal_distribution<float>(0, sigma)(m_random); }
    // Gives 0 to n - 1; n must be at least 1, so callers check for empty lists first.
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
        // About 15% of the aimed swipes go for an ingredient when there are both kinds, and all of
        // them when there is no cheese.
        if (!ingredients.empty() && (cheeses.empty() || Uniform(0, 1) < 0.15f)) {
            engine::Vec2 centre = ingredients[Below(static_cast<int>(ingredients.size()))].position;
            return Line(centre + engine::Vec2{Normal(0.25f), Normal(0.25f)}, Uniform(0.6f, 1.6f), at);
        }
        const auto& cheese = cheeses[Below(static_cast<int>(cheeses.size()))];
        // The absolute value keeps the bounds given to Uniform in order when a block has a
        // negative scale: (-2, 1) gives half sizes 1.6 and 0.4.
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

    // Adds, drops or nudges one swipe. With one swipe the odds are 30% add and 70% nudge; with
    // two, 30% add, 10% drop and 60% nudge; with three, adding is ruled out and its share falls to
    // dropping, so 40% drop and 60% nudge. The parent must have at least one swipe, and dropping
    // never leaves none.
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
            // Half the nudges are fine and half coarse, to polish a good line as well as to leave
            // it.
            float sigma = Uniform(0, 1) < 0.5f ? 0.08f : 0.3f;
            swipe.from = swipe.from + engine::Vec2{Normal(sigma), Normal(sigma)};
            swipe.to = swipe.to + engine::Vec2{Normal(sigma), Normal(sigma)};
            swipe.at = std::max(StageSolver::EARLIEST_SWIPE, swipe.at.value_or(0) + Normal(0.3f));
        }
        // Swipes stay in time order, the simulator's gap apart at least.
        std::stable_sort(c.swipes.begin(), c.swipes.end(),
                         [](const ScriptedSwipe& a, const ScriptedSwipe& b) { return a.at < b.at; });
        // Runs forward so that each swipe is measured against its already moved predecessor: 3.0,
        // 3.1, 3.15 becomes 3.0, 3.2, 3.4.
        for (size_t i = 1; i < c.swipes.size(); ++i)
            c.swipes[i].at = std::max(*c.swipes[i].at, *c.swipes[i - 1].at + StageSolver::MIN_GAP);
        for (auto& swipe : c.swipes) swipe = StageSolver::AsPrinted(swipe);
        return c;
    }

private:
    ScriptedSwipe Line(engine::Vec2 through, float halfLength, double at) {
        // Half a turn covers every slope; the swipe's end then never has a smaller y than its
        // start. The full length is twice halfLength until AsPrinted clamps it.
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
    // Position in the order of play, from 0. Being unique, it leaves no ties in Better, so the
    // ranking does not depend on how the sort treats equals.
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

std::string StageSolver::SwipeText(const ScriptedSwipe& swipe) { return FormatSwipe(swipe); }

// Grows into when needed and never shrinks it, so masks already gathered beyond the end of acts
// stay.
void AddActs(std::vector<unsigned>& into, const std::vector<unsigned>& acts) {
    if (into.size() < acts.size()) into.resize(acts.size(), 0);
    for (size_t i = 0; i < acts.size(); ++i) into[i] |= acts[i];
}

StageSolver::StageSolver(SolveOptions options, LevelData stage) : m_options(std::move(options)), m_stage(std::move(stage)) {}

// The worker count comes from threads alone; planThreads changes the plan but not the pool.
SolveResult StageSolver::Solve() {
    SolverWorkerPool players(std::max(1, m_options.threads), m_options);
    return Solve(players);
}

// 60 seconds on 4 threads plan 60 * 4 * 10 = 2400 candidates. The floor of 32 leaves room for all
// three phases: 16 random, 8 aimed and 8 varied.
long long StageSolver::PlanSize(const SolveOptions& options) {
    const int threads = std::max(1, options.planThreads.value_or(options.threads));
    return std::max<long long>(32, std::llround(options.budgetSeconds * threads * PLAYS_PER_CORE_SECOND));
}

// The budget enters only through the plan's size. The clock is read for wallSeconds and never ends
// the search, so a slow machine takes longer but plays the same candidates.
SolveResult StageSolver::Solve(CandidatePlayers& pool) {
    auto start = std::chrono::steady_clock::now();
    const int threads = std::max(1, m_options.planThreads.value_or(m_options.threads));
    const long long total = PlanSize(m_options);
    const long long randomSingles = std::max<long long>(16, total / 4);
    const long long aimedSingles = total / 4;
    const long long batchSize = std::max(8, 8 * threads);

    CandidateMaker maker(m_options.seed, m_stage);
    std::vector<Played> played;
    SolveResult result;
    result.stage = m_options.globalStage;
    // Pairs outcomes with candidates by position, so the pool must return them in batch order.
    // Growing played can move its elements, so pointers into it do not survive this call.
    auto playBatch = [&](std::vector<Candidate> batch) {
        auto outcomes = pool.Play(batch);
        for (size_t i = 0; i < batch.size(); ++i) {
            // Counted from 1, because 0 means that no candidate has reached three stars.
            if (outcomes[i].stars == 3 && result.firstThreeStarCandidate == 0)
                result.firstThreeStarCandidate = static_cast<long long>(played.size()) + 1;
            played.push_back({std::move(batch[i]), outcomes[i], static_cast<long long>(played.size())});
        }
    };
    // Asked only between batches: a batch once begun is played and counted in full.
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
    // Only single swipes have been played at this point, so the shares cover both kinds; after an
    // early stop they cover the random ones alone.
    for (auto& p : played)
        if (p.outcome.slices > 0) {
            result.randomCutStarShares[std::clamp(p.outcome.stars, 0, 3)] += 1;
            ++result.randomCuts;
        }
    if (result.randomCuts > 0)
        for (auto& share : result.randomCutStarShares) share /= result.randomCuts;

    while (static_cast<long long>(played.size()) < total && !done()) {
        // Built anew each round, since the last batch may have moved the plays. Child copies its
        // parent, so nothing in the new batch points into played.
        std::vector<const Played*> elites;
        elites.reserve(played.size());
        for (auto& p : played) elites.push_back(&p);
        std::partial_sort(elites.begin(), elites.begin() + std::min<size_t>(ELITES, elites.size()), elites.end(),
                          [](const Played* a, const Played* b) { return Better(*a, *b); });
        elites.resize(std::min<size_t>(ELITES, elites.size()));
        std::vector<Candidate> batch;
        // The last batch is cut down so that the search ends exactly at the planned total.
        long long size = std::min(batchSize, total - static_cast<long long>(played.size()));
        for (long long i = 0; i < size; ++i) {
            // Some fresh candidates of one to three swipes keep the search from circling around
            // the same few parents; the other places take the elites in turn.
            if (maker.Uniform(0, 1) < 0.15f) {
                batch.push_back(maker.Fresh(1 + maker.Below(MAX_SWIPES)));
            } else {
                batch.push_back(maker.Child(elites[static_cast<size_t>(i) % elites.size()]->candidate));
            }
        }
        playBatch(std::move(batch));
    }

    // There is always a first play, because the random batch has at least 16 candidates and is
    // never skipped.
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
        // An unfinished play is judged only if it ran at least RESULT_WAIT after its last swipe.
        // Of the 40 seconds, a last swipe at 25 leaves 15 and is passed over; one at 15 leaves 25
        // and counts as unfinished.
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

// The keys keep the order in which they are set here. Shares are rounded to four decimals, so
// 0.123456 is written as 0.1235, and are keyed by star count from "0" to "3".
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
    for (int level = 0; level < 4; ++level)
        shares[std::to_string(level)] = std::round(randomSingleStarShares[level] * 10000) / 10000;
    json["random_single_star_shares"] = shares;
    json["random_singles"] = randomSingles;
    nlohmann::ordered_json cutShares;
    for (int level = 0; level < 4; ++level)
        cutShares[std::to_string(level)] = std::round(randomCutStarShares[level] * 10000) / 10000;
    json["random_cut_star_shares"] = cutShares;
    json["random_cuts"] = randomCuts;
    json["wall_seconds"] = std::round(wallSeconds * 10) / 10;
    return json.dump();
}

}  // namespace cheesepot
