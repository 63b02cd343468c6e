#include "app/StageReport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <random>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/platform/Settings.h"
#include "objects/StageActivity.h"
#include "play/GameManager.h"
#include "stagedata/LevelManager.h"

namespace cheesepot {

namespace {
constexpr int NUDGED_VALUES_PER_SWIPE = 5;  // four coordinates and the time

std::string Fixed(double value, int digits) {
    char text[48];
    std::snprintf(text, sizeof text, "%.*f", digits, value);
    return text;
}

std::string Percent(double share) { return Fixed(share * 100, 1) + " %"; }

std::string SwipeList(const std::vector<ScriptedSwipe>& swipes) {
    std::string text;
    for (auto& swipe : swipes) text += (text.empty() ? "`" : " `") + StageSolver::SwipeText(swipe) + "`";
    return text.empty() ? "—" : text;
}

std::string Stars(int stars) { return std::to_string(stars) + " ★"; }

std::string Milestones(const std::vector<int>& milestones) {
    std::string text;
    for (int m : milestones) text += (text.empty() ? "" : " / ") + std::to_string(m);
    return text.empty() ? "—" : text;
}

std::string StarShares(const std::array<double, 4>& shares) {
    std::string text;
    for (int stars = 0; stars < 4; ++stars) text += (stars ? ", " : "") + Stars(stars) + " " + Percent(shares[stars]);
    return text;
}

std::string ShortShares(const std::array<double, 4>& shares) {
    return Fixed(shares[0] * 100, 0) + " / " + Fixed(shares[1] * 100, 0) + " / " + Fixed(shares[2] * 100, 0) + " / " +
           Fixed(shares[3] * 100, 0) + " %";
}

std::string Mark(bool pass) { return pass ? "pass" : "**FAIL**"; }

ScriptedSwipe Nudged(ScriptedSwipe swipe, unsigned signs) {
    auto off = [&](int bit) { return (signs >> bit) & 1u ? FairStage::NUDGE_COORDINATE : -FairStage::NUDGE_COORDINATE; };
    swipe.from = swipe.from + engine::Vec2{off(0), off(1)};
    swipe.to = swipe.to + engine::Vec2{off(2), off(3)};
    swipe.at = std::max(0.0, *swipe.at + ((signs >> 4) & 1u ? FairStage::NUDGE_TIME : -FairStage::NUDGE_TIME));
    return swipe;
}
}  // namespace

std::vector<std::vector<ScriptedSwipe>> NudgedVariants(const std::vector<ScriptedSwipe>& swipes, int count,
                                                       uint64_t seed) {
    std::vector<std::vector<ScriptedSwipe>> variants;
    if (swipes.empty() || count <= 0) return variants;
    const auto timed = TimedSwipes(swipes);
    const size_t values = timed.size() * NUDGED_VALUES_PER_SWIPE;
    auto variant = [&](const std::vector<bool>& signs) {
        std::vector<ScriptedSwipe> nudged;
        for (size_t i = 0; i < timed.size(); ++i) {
            unsigned bits = 0;
            for (int b = 0; b < NUDGED_VALUES_PER_SWIPE; ++b)
                if (signs[i * NUDGED_VALUES_PER_SWIPE + b]) bits |= 1u << b;
            nudged.push_back(Nudged(timed[i], bits));
        }
        return nudged;
    };
    if (values < 31 && (1ull << values) <= static_cast<unsigned long long>(count)) {
        for (unsigned long long mask = 0; mask < (1ull << values); ++mask) {
            std::vector<bool> signs(values);
            for (size_t b = 0; b < values; ++b) signs[b] = (mask >> b) & 1u;
            variants.push_back(variant(signs));
        }
        return variants;
    }
    std::mt19937_64 random(seed);
    std::set<std::vector<bool>> chosen;
    while (static_cast<int>(chosen.size()) < count) {
        std::vector<bool> signs(values);
        for (size_t b = 0; b < values; ++b) signs[b] = (random() & 1u) != 0;
        if (chosen.insert(signs).second) variants.push_back(variant(signs));
    }
    return variants;
}

std::string ActsText(unsigned acts) {
    std::string text;
    for (Act act : ALL_ACTS)
        if (acts & static_cast<unsigned>(act)) text += (text.empty() ? "" : ", ") + std::string(ActName(act));
    return text.empty() ? "—" : text;
}

std::optional<double> SmallestMilestoneGap(const std::vector<int>& milestones) {
    if (milestones.size() < 2 || milestones.back() <= 0) return std::nullopt;
    int smallest = milestones[1] - milestones[0];
    for (size_t i = 2; i < milestones.size(); ++i) smallest = std::min(smallest, milestones[i] - milestones[i - 1]);
    return static_cast<double>(smallest) / milestones.back();
}

std::vector<RuleCheck> CheckRules(const StageFindings& stage) {
    std::vector<RuleCheck> checks;
    const bool solved = stage.solution.has_value();

    RuleCheck solution{"solution", "the recorded solution gives three stars as a first-time player and after a retry", false, ""};
    solution.pass = solved && stage.solutionFirstTime.stars == 3 && stage.solutionRetry.stars == 3;
    solution.detail = solved ? Stars(stage.solutionFirstTime.stars) + " first time, " +
                                   Stars(stage.solutionRetry.stars) + " after a retry"
                             : "no recorded solution";
    checks.push_back(solution);

    RuleCheck nudges{"nudges", "at least 75 % of the nudged variants of the solution keep three stars (both modes)", false, ""};
    if (solved && stage.nudges > 0) {
        double first = static_cast<double>(stage.nudgedThreeStarsFirstTime) / stage.nudges;
        double retry = static_cast<double>(stage.nudgedThreeStarsRetry) / stage.nudges;
        nudges.pass = std::min(first, retry) >= FairStage::NUDGED_THREE_STAR_SHARE;
        nudges.detail = Percent(first) + " first time, " + Percent(retry) + " after a retry, of " +
                        std::to_string(stage.nudges);
    } else {
        nudges.detail = "no recorded solution";
    }
    checks.push_back(nudges);

    RuleCheck chance{"chance", "random single cuts reach three stars in at most 20 % (levels 0–1) or 8 % (levels 2–4)", false, ""};
    const double cap = FairStage::RandomThreeStarCap(stage.levelIndex);
    chance.pass = stage.par.randomCuts > 0 && stage.par.randomCutStarShares[3] <= cap + 1e-9;
    chance.detail = Percent(stage.par.randomCutStarShares[3]) + " of " + std::to_string(stage.par.randomCuts) +
                    " (at most " + Percent(cap) + ")";
    checks.push_back(chance);

    RuleCheck graded{"graded", "a worse play reaches one or two stars", false, ""};
    graded.pass = stage.gradedPlays > 0;
    graded.detail = std::to_string(stage.gradedPlays) + " plays with 1 or 2 ★";
    checks.push_back(graded);

    RuleCheck ends{"ends", "every cut leads to a result within 30 s", false, ""};
    ends.pass = stage.par.judgedCuts > 0 && stage.par.unfinishedCuts == 0 &&
                stage.par.longestResultAfterCut <= StageSolver::RESULT_WAIT;
    ends.detail = std::to_string(stage.par.judgedCuts) + " plays that cut: longest " +
                  Fixed(stage.par.longestResultAfterCut, 1) + " s to the result, " +
                  std::to_string(stage.par.unfinishedCuts) + " without one after 30 s";
    checks.push_back(ends);

    RuleCheck spacing{"milestones", "consecutive milestones differ by at least 15 % of the last one", false, ""};
    auto gap = SmallestMilestoneGap(stage.milestones);
    spacing.pass = gap && *gap >= FairStage::MILESTONE_GAP_SHARE - 1e-9;
    spacing.detail = gap ? "smallest gap " + Percent(*gap) : "fewer than two milestones";
    checks.push_back(spacing);

    RuleCheck rest{"rest", "nothing on the stage moves between the first cut after a retry and as a first-time player", false, ""};
    if (!solved || !stage.firstCutFirstTime || !stage.firstCutRetry) {
        rest.detail = solved ? "the solution was never played" : "no recorded solution";
    } else if (!stage.layoutMove) {
        rest.detail = "the stage objects differ at the first cut";
    } else {
        rest.pass = *stage.layoutMove <= FairStage::REST_TOLERANCE;
        rest.detail = "largest move " + Fixed(*stage.layoutMove, 2) +
                      (stage.farthestMover.empty() ? "" : " (" + stage.farthestMover + ")") + " between the cuts at " +
                      Fixed(*stage.firstCutRetry, 2) + " s (retry) and " + Fixed(*stage.firstCutFirstTime, 2) +
                      " s (first time)";
    }
    checks.push_back(rest);
    return checks;
}

StageFindings SurveyStage(const LevelData& stage, const std::optional<std::vector<ScriptedSwipe>>& solution,
                          const SurveyOptions& options) {
    StageFindings findings;
    findings.stage = stage.levelNumber;
    findings.levelIndex = LevelManager::LevelAndStageOfGlobalStage(stage.levelNumber).x;
    if (stage.scoreString)
        findings.milestones = GameManager::ParseMilestones(*stage.scoreString).value_or(std::vector<int>{});
    findings.solution = solution;
    findings.objects = StageObjects(stage);

    SolveOptions solve;
    solve.globalStage = stage.levelNumber;
    solve.levelsFile = options.levelsFile;
    solve.budgetSeconds = options.budgetSeconds;
    solve.threads = options.threads;
    solve.seed = options.seed;
    {
        StagePlayers players(std::max(1, options.threads), solve);
        findings.par = StageSolver(solve, stage).Solve(players);
        findings.gradedPlays = findings.par.candidateStars[1] + findings.par.candidateStars[2];
        findings.surveyActs = findings.par.acts;
        if (solution) {
            std::vector<Candidate> batch{{*solution, false}, {*solution, true}};
            auto variants = NudgedVariants(*solution, options.nudges, ReportNudgeSeed(options.seed, stage.levelNumber));
            for (bool retry : {false, true})
                for (auto& variant : variants) batch.push_back({variant, retry});
            auto outcomes = players.Play(batch);
            findings.solutionFirstTime = outcomes[0];
            findings.solutionRetry = outcomes[1];
            findings.solutionActs = outcomes[0].acts;
            for (auto& outcome : outcomes) AddActs(findings.surveyActs, outcome.acts);
            findings.nudges = static_cast<int>(variants.size());
            for (size_t i = 2; i < outcomes.size(); ++i) {
                const bool retry = i >= 2 + variants.size();
                if (outcomes[i].stars == 3) ++(retry ? findings.nudgedThreeStarsRetry : findings.nudgedThreeStarsFirstTime);
                if (outcomes[i].stars == 1 || outcomes[i].stars == 2) ++findings.gradedPlays;
            }
        }
    }

    return findings;
}

void LookAtStage(StageFindings& findings, const SurveyOptions& options) {
    StageRunOptions run;
    run.globalStage = findings.stage;
    run.levelsFile = options.levelsFile;
    run.seed = options.seed;
    if (findings.solution) {
        run.swipes = *findings.solution;
        run.stopAtFirstSwipe = true;
        run.seconds = StageSolver::PLAY_SECONDS;
        StageRunResult played[2];
        for (bool firstTime : {false, true}) {
            run.firstTime = firstTime;
            engine::Settings::DeleteAll();
            played[firstTime] = RunStage(run);
        }
        findings.firstCutRetry = played[0].firstSwipeSeconds;
        findings.firstCutFirstTime = played[1].firstSwipeSeconds;
        const auto& retry = played[0].layout;
        const auto& firstTime = played[1].layout;
        if (retry.size() == firstTime.size()) {
            float farthest = 0;
            for (size_t i = 0; i < retry.size(); ++i) {
                float move = (retry[i].position - firstTime[i].position).Length();
                if (move > farthest) {
                    farthest = move;
                    findings.farthestMover = retry[i].name;
                }
            }
            findings.layoutMove = farthest;
        }
    }
    if (!options.thumbnailFolder.empty()) {
        StageRunOptions shot;
        shot.globalStage = findings.stage;
        shot.levelsFile = options.levelsFile;
        shot.seed = options.seed;
        shot.seconds = 1.5 / 60;
        auto file = options.thumbnailFolder / (std::to_string(findings.stage) + ".png");
        shot.thumbnail = file;
        engine::Settings::DeleteAll();
        RunStage(shot);
        std::error_code ec;
        if (std::filesystem::is_regular_file(file, ec))
            findings.thumbnail = options.thumbnailLink + "/" + std::to_string(findings.stage) + ".png";
    }
}

std::string WriteStageReport(const std::vector<StageFindings>& stages, const ReportHeading& heading) {
    std::vector<std::vector<RuleCheck>> checks;
    for (auto& stage : stages) checks.push_back(CheckRules(stage));

    std::ostringstream out;
    out << "# Stages\n\n";
    out << "Written by `" << heading.command << "` from " << heading.levelsName << ": " << stages.size()
        << " stages, a solver budget of " << Fixed(heading.budgetSeconds, 1) << " s per stage on " << heading.threads
        << " workers, seed " << heading.seed << ", " << heading.nudges
        << " nudged variants per solution. The same seed, budget and worker count give the same page.\n\n";
    out << "Every play is headless on the virtual clock. *First time* plays the opening and the tutorial popup "
           "(closed a second after it shows) and swipes only once neither covers the stage; *retry* starts "
           "without them. The par is the solver's best play as a first-time player (highest score, then fewest "
           "swipes). The random swipes are the solver's single swipes anywhere on the stage, 3–6 s into a "
           "first-time play; the random cuts are those of its single swipes, anywhere or through a cheese "
           "block, that cut something, and the chance rule counts them. The result check takes every play of the search that cut something (random, aimed and "
           "searched swipes) and was played on for 30 s after its last swipe. A nudged variant moves every coordinate of the solution by +0.1 or −0.1 and every "
           "time by +0.2 or −0.2 s (all sign combinations for one swipe, a seeded choice for more). The "
           "milestone gap is the smallest difference of consecutive milestones over the last milestone. The "
           "rest check stops the solution at its first cut in both modes and compares where the cheese blocks, "
           "pots, obstacles and ingredients lie (tolerance " << Fixed(FairStage::REST_TOLERANCE, 2)
        << ", the nudge). A play with one or two stars anywhere in the survey (search or nudges) counts as a "
           "worse play that is graded.\n\n";

    out << "## Summary\n\n| Rule | Passed | Failing stages |\n|---|---|---|\n";
    if (!checks.empty()) {
        for (size_t r = 0; r < checks.front().size(); ++r) {
            int passed = 0;
            std::string failing;
            for (size_t s = 0; s < stages.size(); ++s) {
                if (checks[s][r].pass) {
                    ++passed;
                } else {
                    failing += (failing.empty() ? "" : ", ") + std::to_string(stages[s].stage);
                }
            }
            out << "| " << checks.front()[r].rule << " (" << checks.front()[r].key << ") | " << passed << " / "
                << stages.size() << " | " << (failing.empty() ? "—" : failing) << " |\n";
        }
    }
    std::string allPass;
    for (size_t s = 0; s < stages.size(); ++s)
        if (std::all_of(checks[s].begin(), checks[s].end(), [](const RuleCheck& c) { return c.pass; }))
            allPass += (allPass.empty() ? "" : ", ") + std::to_string(stages[s].stage);
    out << "\nStages meeting every rule: " << (allPass.empty() ? "none" : allPass) << ".\n\n";

    out << "## Overview\n\n| Stage | Level | Milestones | Par | Solution ★ (first / retry) | Random swipes ★ 0 / 1 / 2 / 3 | Random cuts ★ 0 / 1 / 2 / 3 |";
    if (!checks.empty())
        for (auto& check : checks.front()) out << " " << check.key << " |";
    out << "\n|---|---|---|---|---|---|---|";
    if (!checks.empty())
        for (size_t r = 0; r < checks.front().size(); ++r) out << "---|";
    out << "\n";
    for (size_t s = 0; s < stages.size(); ++s) {
        const auto& stage = stages[s];
        out << "| [" << stage.stage << "](#stage-" << stage.stage << ") | " << stage.levelIndex << " | "
            << Milestones(stage.milestones) << " | " << stage.par.score << " (" << Stars(stage.par.stars) << ", "
            << stage.par.swipes.size() << " swipes) | "
            << (stage.solution ? std::to_string(stage.solutionFirstTime.stars) + " / " +
                                     std::to_string(stage.solutionRetry.stars)
                               : std::string("—"))
            << " | " << ShortShares(stage.par.randomSingleStarShares) << " | " << ShortShares(stage.par.randomCutStarShares)
            << " |";
        for (auto& check : checks[s]) out << " " << Mark(check.pass) << " |";
        out << "\n";
    }

    for (size_t s = 0; s < stages.size(); ++s) {
        const auto& stage = stages[s];
        const auto& par = stage.par;
        out << "\n## Stage " << stage.stage << "\n\n";
        if (!stage.thumbnail.empty()) out << "![Stage " << stage.stage << "](" << stage.thumbnail << ")\n\n";
        out << "- Level " << stage.levelIndex << ", milestones " << Milestones(stage.milestones) << "\n";
        out << "- Par: " << par.score << " (" << Stars(par.stars) << ") with " << par.swipes.size() << " swipes "
            << SwipeList(par.swipes) << ", " << par.candidates << " candidates\n";
        if (stage.solution) {
            out << "- Recorded solution " << SwipeList(*stage.solution) << ": " << stage.solutionFirstTime.score
                << " (" << Stars(stage.solutionFirstTime.stars) << ") first time, " << stage.solutionRetry.score
                << " (" << Stars(stage.solutionRetry.stars) << ") after a retry\n";
        } else {
            out << "- No recorded solution\n";
        }
        out << "- Random single swipes (" << par.randomSingles << "): " << StarShares(par.randomSingleStarShares)
            << "\n- Random single cuts (" << par.randomCuts << "): " << StarShares(par.randomCutStarShares)
            << "\n\n| Object | Recorded solution (first time) | Any play of the survey |\n|---|---|---|\n";
        for (size_t i = 0; i < stage.objects.size(); ++i) {
            auto acts = [&](const std::vector<unsigned>& masks) { return ActsText(i < masks.size() ? masks[i] : 0); };
            out << "| " << stage.objects[i].label << " | " << acts(stage.solutionActs) << " | "
                << acts(stage.surveyActs) << " |\n";
        }
        out << "\n| Rule | | Measured |\n|---|---|---|\n";
        for (auto& check : checks[s]) out << "| " << check.rule << " | " << Mark(check.pass) << " | " << check.detail << " |\n";
    }
    return out.str();
}

}  // namespace cheesepot
