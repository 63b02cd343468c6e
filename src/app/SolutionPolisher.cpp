/*
 * Improves a list of timed swipes by hill climbing, so that slightly nudged copies of it still
 * earn three stars as often as possible. Each round builds small moves of single swipes, plays
 * them all with their nudged variants in one batch, and either takes the best move or halves the
 * steps. The search compares shares measured with one seed throughout; the final swipes are then
 * measured once more with the report seed. The result keeps the start, the end and their shares,
 * and can be written as JSON.
 */
#include "app/SolutionPolisher.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "app/StageReport.h"

namespace cheesepot {

namespace {
constexpr float FIRST_STEP = 0.2f;     // world units
constexpr double FIRST_TIME_STEP = 0.3;  // seconds
// The smallest step still tried: halving from 0.2 gives 0.1, 0.05 and 0.025, and the next halving
// ends the search.
constexpr float SMALLEST_STEP = 0.025f;

// Compares in order: three stars without nudges, then Worst(), then the sum of both shares. The
// 1e-9 keeps rounding noise in the sums from counting as a gain, so equal candidates are not
// better either way round.
bool Better(const NudgeShares& a, const NudgeShares& b) {
    if (a.threeStars != b.threeStars) return a.threeStars;
    if (a.Worst() != b.Worst()) return a.Worst() > b.Worst();
    return a.firstTime + a.retry > b.firstTime + b.retry + 1e-9;
}

// Every move of one swipe by the steps: across and along the line, longer and shorter at both
// ends, turned about its middle, earlier and later.
std::vector<std::vector<ScriptedSwipe>> Moves(const std::vector<ScriptedSwipe>& swipes, float step, double timeStep) {
    std::vector<std::vector<ScriptedSwipe>> moves;
    for (size_t i = 0; i < swipes.size(); ++i) {
        const ScriptedSwipe base = swipes[i];
        engine::Vec2 along = base.to - base.from;
        const float length = along.Length();
        // A swipe this short has no usable direction, and dividing by its length would blow up; it
        // stays in the list unmoved.
        if (length < 1e-4f) continue;
        along = along * (1.0f / length);
        const engine::Vec2 across{-along.y, along.x};
        const engine::Vec2 middle = (base.from + base.to) * 0.5f;
        // Adds a whole copy of the list with swipe i replaced, or nothing if the move breaks a
        // limit. Every swipe must have its time set, as the neighbours' times are read without a
        // test.
        auto add = [&](ScriptedSwipe moved) {
            // Swipes keep their order and the earliest first swipe.
            const double earliest = i == 0 ? StageSolver::EARLIEST_SWIPE : *swipes[i - 1].at + StageSolver::MIN_GAP;
            // The last swipe has no follower, so 1e9 stands for no upper limit.
            const double latest = i + 1 < swipes.size() ? *swipes[i + 1].at - StageSolver::MIN_GAP : 1e9;
            if (*moved.at < earliest - 1e-9 || *moved.at > latest + 1e-9) return;
            auto candidate = swipes;
            candidate[i] = StageSolver::AsPrinted(moved);
            // Tested on the rounded form that will be played. A swipe 0.8 long, shortened by 0.2
            // at both ends, would be 0.4 long and is dropped.
            if ((candidate[i].to - candidate[i].from).Length() < 0.5f) return;
            moves.push_back(std::move(candidate));
        };
        // Five moves for each sign, so at most ten candidates for a swipe.
        for (float sign : {1.0f, -1.0f}) {
            ScriptedSwipe shifted = base;
            shifted.from = base.from + across * (sign * step);
            shifted.to = base.to + across * (sign * step);
            add(shifted);
            shifted = base;
            shifted.from = base.from + along * (sign * step);
            shifted.to = base.to + along * (sign * step);
            add(shifted);
            // Both ends move, so the length changes by twice the step: at 0.2 a swipe of 2.0
            // becomes 2.4 or 1.6.
            ScriptedSwipe stretched = base;
            stretched.from = base.from - along * (sign * step);
            stretched.to = base.to + along * (sign * step);
            add(stretched);
            // Arc length over radius, so the ends travel about one step: half a length of 1 and a
            // step of 0.2 turn by 0.2 radians. The floor of 0.5 on the radius keeps short swipes
            // from spinning, with at most 0.4 radians at that step.
            const float angle = sign * step / std::max(0.5f * length, 0.5f);
            const float c = std::cos(angle), s = std::sin(angle);
            auto turn = [&](engine::Vec2 p) {
                engine::Vec2 d = p - middle;
                return middle + engine::Vec2{c * d.x - s * d.y, s * d.x + c * d.y};
            };
            ScriptedSwipe turned = base;
            turned.from = turn(base.from);
            turned.to = turn(base.to);
            add(turned);
            ScriptedSwipe timed = base;
            timed.at = *base.at + sign * timeStep;
            add(timed);
        }
    }
    return moves;
}

// Plays every candidate with its nudged variants in one batch.
std::vector<NudgeShares> MeasureAll(CandidatePlayers& players, const std::vector<std::vector<ScriptedSwipe>>& candidates,
                                    int nudges, uint64_t seed, long long& plays) {
    std::vector<Candidate> batch;
    std::vector<size_t> firsts, variantCounts;
    for (auto& swipes : candidates) {
        // Each candidate owns a block of 2 + 2n entries: plain first time, plain retry, n variants
        // first time, then the same n as retries. With n = 3 the second candidate starts at 8.
        firsts.push_back(batch.size());
        // The same seed goes to every candidate, so that their shares are compared on like terms.
        auto variants = NudgedVariants(swipes, nudges, seed);
        variantCounts.push_back(variants.size());
        batch.push_back({swipes, false});
        batch.push_back({swipes, true});
        for (bool retry : {false, true})
            for (auto& variant : variants) batch.push_back({variant, retry});
    }
    // The reading below relies on one outcome per batch entry, in the same order.
    auto outcomes = players.Play(batch);
    plays += static_cast<long long>(batch.size());
    std::vector<NudgeShares> shares;
    for (size_t c = 0; c < candidates.size(); ++c) {
        const size_t at = firsts[c], count = variantCounts[c];
        NudgeShares share;
        share.threeStars = outcomes[at].stars == 3 && outcomes[at + 1].stars == 3;
        int first = 0, retry = 0;
        for (size_t v = 0; v < count; ++v) {
            first += outcomes[at + 2 + v].stars == 3;
            retry += outcomes[at + 2 + count + v].stars == 3;
        }
        // Without variants the shares keep their defaults instead of dividing zero by zero.
        if (count > 0) {
            share.firstTime = static_cast<double>(first) / static_cast<double>(count);
            share.retry = static_cast<double>(retry) / static_cast<double>(count);
        }
        shares.push_back(share);
    }
    return shares;
}
}  // namespace

// Measures the swipes once as a single candidate, without passing them through AsPrinted; the play
// count is dropped.
NudgeShares MeasureNudges(CandidatePlayers& players, const std::vector<ScriptedSwipe>& swipes, int nudges, uint64_t seed) {
    long long plays = 0;
    return MeasureAll(players, {TimedSwipes(swipes)}, nudges, seed, plays).front();
}

PolishResult PolishSolution(CandidatePlayers& players, const std::vector<ScriptedSwipe>& start, const PolishOptions& options) {
    const auto began = std::chrono::steady_clock::now();
    PolishResult result;
    result.start = TimedSwipes(start);
    // Brings the start into the same form as the moves, so both are compared alike.
    for (auto& swipe : result.start) swipe = StageSolver::AsPrinted(swipe);
    result.swipes = result.start;
    const uint64_t searchSeed = PolishSearchSeed(options);
    result.startShares = MeasureAll(players, {result.start}, options.nudges, searchSeed, result.plays).front();
    result.shares = result.startShares;

    float step = FIRST_STEP;
    double timeStep = FIRST_TIME_STEP;
    // A round that only halves the steps counts towards the limit too; one left by a break does
    // not.
    for (; result.rounds < options.rounds && step >= SMALLEST_STEP; ++result.rounds) {
        if (result.shares.threeStars && result.shares.Worst() >= 1.0) break;
        auto moves = Moves(result.swipes, step, timeStep);
        if (moves.empty()) break;
        auto shares = MeasureAll(players, moves, options.nudges, searchSeed, result.plays);
        size_t best = 0;
        for (size_t i = 1; i < shares.size(); ++i)
            if (Better(shares[i], shares[best])) best = i;
        // Printed before the choice below, so the kept share is the one this round began with.
        std::fprintf(stderr, "round %d: step %.3f / %.2f s, best of %zu moves %.1f %% (kept %.1f %%)\n", result.rounds + 1,
                     step, timeStep, moves.size(), shares[best].Worst() * 100, result.shares.Worst() * 100);
        // Only a real gain is taken, and the steps then stay as they are; a tie shrinks them, so
        // the search cannot wander between equal solutions.
        if (Better(shares[best], result.shares)) {
            result.swipes = moves[best];
            result.shares = shares[best];
        } else {
            step *= 0.5f;
            timeStep *= 0.5;
        }
    }
    // The search picked these swipes for their shares under searchSeed, which flatters those
    // shares; the report seed gives a separate measurement.
    result.reportShares = MeasureAll(players, {result.swipes}, options.nudges,
                                     ReportNudgeSeed(options.reportSeed, options.globalStage), result.plays)
                              .front();
    result.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    return result;
}

std::string PolishResult::ToJson() const {
    auto list = [](const std::vector<ScriptedSwipe>& listed) {
        nlohmann::ordered_json json = nlohmann::ordered_json::array();
        for (auto& swipe : listed) json.push_back(StageSolver::SwipeText(swipe));
        return json;
    };
    auto sharesJson = [](const NudgeShares& s) {
        nlohmann::ordered_json json;
        json["three_stars"] = s.threeStars;
        // Rounded to three decimals, so 2 of 3 reads 0.667.
        json["first_time"] = std::round(s.firstTime * 1000) / 1000;
        json["retry"] = std::round(s.retry * 1000) / 1000;
        return json;
    };
    nlohmann::ordered_json json;
    json["swipes"] = list(swipes);
    json["report_nudges"] = sharesJson(reportShares);
    json["search_nudges"] = sharesJson(shares);
    json["start"] = list(start);
    json["start_search_nudges"] = sharesJson(startShares);
    json["rounds"] = rounds;
    json["plays"] = plays;
    json["wall_seconds"] = std::round(wallSeconds * 10) / 10;
    return json.dump();
}

}  // namespace cheesepot
