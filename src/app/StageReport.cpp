/*
 * Measures stages and turns the figures into rule verdicts, a chart and a Markdown page.
 * PrepareStage creates the findings from a stage record and its recorded solution, SurveyStage
 * adds plays made by worker processes, and LookAtStage adds the first-cut comparison and the
 * picture from runs in this process. CheckRules and the two writers only read the findings, so the
 * measuring calls have to come first. Objects, kinds and act masks are parallel lists joined by
 * index, and a mask that is missing counts as no act.
 */
#include "app/StageReport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/SolverWorkers.h"
#include "engine/platform/Image.h"
#include "engine/platform/Settings.h"
#include "objects/PotCoverController.h"
#include "objects/StageActivity.h"
#include "play/GameManager.h"
#include "stagedata/LevelManager.h"

namespace cheesepot {

namespace {
// Nudged reads the same number of sign bits: 0 and 1 for the start point, 2 and 3 for the end
// point, 4 for the time.
constexpr int NUDGED_VALUES_PER_SWIPE = 5;  // four coordinates and the time

// snprintf cuts off a text longer than the buffer instead of writing past it.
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

// Takes its own copy, so sorting leaves the caller's order alone. An even count averages the two
// middle values: 2, 4, 10, 20 gives 7.
std::optional<double> Median(std::vector<double> values) {
    if (values.empty()) return std::nullopt;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

std::string EffortText(std::optional<double> effort) {
    if (!effort) return "—";
    // MedianEffort enters a search that found no three stars as one more than the cap, so a median
    // above the cap means that the middle searches did not all succeed.
    if (*effort > static_cast<double>(FairStage::EFFORT_CAP)) return "> " + std::to_string(FairStage::EFFORT_CAP);
    return Fixed(*effort, 0);
}

// The labels of the objects of the stage that must act and did not in any of the masks.
std::string IdleObjects(const StageFindings& stage, const std::vector<unsigned>& acts) {
    std::string idle;
    // An object without a mask is treated as mask 0, so it is listed as idle if its kind has to
    // act.
    for (size_t i = 0; i < stage.objects.size() && i < stage.kinds.size(); ++i)
        if (KindMustAct(stage.kinds[i]) && !KindActed(stage.kinds[i], i < acts.size() ? acts[i] : 0))
            idle += (idle.empty() ? "" : ", ") + stage.objects[i].label;
    return idle;
}

bool LostThreeStars(const StageFindings& stage) {
    // Without a trick play nothing was shown to be lost, so the answer is no. With several plays
    // each one has to lose: a timing solution that survives being later but not earlier still
    // gives false.
    if (stage.trickPlays.empty()) return false;
    for (auto& trick : stage.trickPlays)
        if (trick.outcome.stars == 3) return false;
    return true;
}

std::string TrickDetail(const StageFindings& stage) {
    std::string detail;
    for (auto& trick : stage.trickPlays)
        detail += (detail.empty() ? "" : "; ") + trick.what + ": " + Stars(trick.outcome.stars);
    return detail;
}

// Every value moves by a full nudge, up for a set bit and down for a clear one. Signs 10001 in
// binary move the start's x up and the time later, and the other three coordinates down.
ScriptedSwipe Nudged(ScriptedSwipe swipe, unsigned signs) {
    auto off = [&](int bit) { return (signs >> bit) & 1u ? FairStage::NUDGE_COORDINATE : -FairStage::NUDGE_COORDINATE; };
    swipe.from = swipe.from + engine::Vec2{off(0), off(1)};
    swipe.to = swipe.to + engine::Vec2{off(2), off(3)};
    // The time has to be set already, which is why NudgedVariants passes swipes through
    // TimedSwipes first; the result is held at 0 or later.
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
    // Builds one variant from a flat list of signs, five for each swipe in order: sign 7 belongs
    // to the second swipe's bit 2, the x of its end point.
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
    // When all sign combinations fit into count they are all used and the seed plays no part: one
    // swipe has 5 values and 32 combinations. Two swipes have 1024, so a count of 32 is sampled
    // instead. The test against 31 comes first and keeps the shift within range.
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
    // This ends because it is reached only when there are more combinations than count, so enough
    // distinct ones exist. With 31 or more values that holds for any count an int can carry.
    while (static_cast<int>(chosen.size()) < count) {
        std::vector<bool> signs(values);
        for (size_t b = 0; b < values; ++b) signs[b] = (random() & 1u) != 0;
        // The set only rejects repeats; variants are stored in the order drawn, so a seed gives
        // the same list each time.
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

// Milestones 100, 200, 400 have gaps of 100 and 200, so the result is 100 / 400 = 0.25. A
// milestone lower than the one before makes the gap negative, which fails the rule; a last
// milestone of zero or less gives no value, as it cannot be divided by.
std::optional<double> SmallestMilestoneGap(const std::vector<int>& milestones) {
    if (milestones.size() < 2 || milestones.back() <= 0) return std::nullopt;
    int smallest = milestones[1] - milestones[0];
    for (size_t i = 2; i < milestones.size(); ++i) smallest = std::min(smallest, milestones[i] - milestones[i - 1]);
    return static_cast<double>(smallest) / milestones.back();
}

// Adds the same checks in the same order for every stage, whatever was measured. WriteStageReport
// takes its column heads from the first stage and indexes the others by position, so a check must
// not be left out conditionally. Each check starts as failed, so a figure that is missing fails
// unless its branch says otherwise.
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
        // The weaker of the two modes decides: 24 of 32 first time and 23 of 32 after a retry
        // fails a 75 % limit.
        nudges.pass = std::min(first, retry) >= FairStage::NUDGED_THREE_STAR_SHARE;
        nudges.detail = Percent(first) + " first time, " + Percent(retry) + " after a retry, of " +
                        std::to_string(stage.nudges);
    } else {
        nudges.detail = "no recorded solution";
    }
    checks.push_back(nudges);

    RuleCheck chance{"chance", "random single cuts reach three stars in at most 20 % (levels 0–1) or 8 % (levels 2–4)", false, ""};
    const double cap = FairStage::RandomThreeStarCap(stage.levelIndex);
    // Without any random cut the share says nothing, so that case fails instead of passing with 0
    // %. The small tolerance keeps rounding from failing a share exactly at the cap.
    chance.pass = stage.par.randomCuts > 0 && stage.par.randomCutStarShares[3] <= cap + 1e-9;
    chance.detail = Percent(stage.par.randomCutStarShares[3]) + " of " + std::to_string(stage.par.randomCuts) +
                    " (at most " + Percent(cap) + ")";
    checks.push_back(chance);

    RuleCheck graded{"graded", "a worse play reaches one or two stars", false, ""};
    graded.pass = stage.gradedPlays > 0;
    graded.detail = std::to_string(stage.gradedPlays) + " plays with 1 or 2 ★";
    checks.push_back(graded);

    RuleCheck ends{"ends", "every cut leads to a result within 20 s", false, ""};
    // Plays without a result are counted separately because they have no time that could raise the
    // longest one, and a stage where no cut was judged fails.
    ends.pass = stage.par.judgedCuts > 0 && stage.par.unfinishedCuts == 0 &&
                stage.par.longestResultAfterCut <= StageSolver::RESULT_WAIT;
    ends.detail = std::to_string(stage.par.judgedCuts) + " plays that cut: longest " +
                  Fixed(stage.par.longestResultAfterCut, 1) + " s to the result, " +
                  std::to_string(stage.par.unfinishedCuts) + " without one after 20 s";
    checks.push_back(ends);

    RuleCheck spacing{"milestones", "consecutive milestones differ by at least 15 % of the last one", false, ""};
    auto gap = SmallestMilestoneGap(stage.milestones);
    spacing.pass = gap && *gap >= FairStage::MILESTONE_GAP_SHARE - 1e-9;
    spacing.detail = gap ? "smallest gap " + Percent(*gap) : "fewer than two milestones";
    checks.push_back(spacing);

    RuleCheck rest{"rest", "nothing on the stage moves between the first cut after a retry and as a first-time player", false, ""};
    // Three different gaps in the measurement are told apart here: no solution, a first cut that
    // was never reached in one of the modes, and, in the next branch, two layouts that could not
    // be compared.
    if (!solved || !stage.firstCutFirstTime || !stage.firstCutRetry) {
        rest.detail = solved ? "the solution was never played" : "no recorded solution";
    } else if (!stage.layoutMove) {
        rest.detail = "the stage objects differ at the first cut";
    } else {
        // The largest single move decides, so one object that drifts fails the stage even when the
        // rest lie still.
        rest.pass = *stage.layoutMove <= FairStage::REST_TOLERANCE;
        rest.detail = "largest move " + Fixed(*stage.layoutMove, 2) +
                      (stage.farthestMover.empty() ? "" : " (" + stage.farthestMover + ")") + " between the cuts at " +
                      Fixed(*stage.firstCutRetry, 2) + " s (retry) and " + Fixed(*stage.firstCutFirstTime, 2) +
                      " s (first time)";
    }
    checks.push_back(rest);

    const bool lidIdea = stage.idea && stage.idea->kind == ObjectKind::PotCover;
    // A lid may be shut when the ingredient arrives, so such a stage is allowed one full cycle
    // more to reach its result.
    const double allowed = FairStage::RESULT_AFTER_LAST_CUT + (lidIdea ? FairStage::LidCycleSeconds() : 0);
    RuleCheck wait{"wait", "the result comes within 8 s of the recorded solution's last cut (a pot-cover stage: one lid cycle more)", false, ""};
    if (solved) {
        const auto& first = stage.solutionFirstTime;
        const auto& retry = stage.solutionRetry;
        // The finished flags have to be part of the test: an unfinished play comes back from the
        // worker with a time of 0, which would otherwise look like an immediate result.
        wait.pass = first.finished && retry.finished && std::max(first.resultAfterCut, retry.resultAfterCut) <= allowed + 1e-9;
        auto after = [](const CandidateOutcome& o) { return o.finished ? Fixed(o.resultAfterCut, 1) + " s" : std::string("none"); };
        wait.detail = after(first) + " first time, " + after(retry) + " after a retry (at most " + Fixed(allowed, 1) + " s)";
    } else {
        wait.detail = "no recorded solution";
    }
    checks.push_back(wait);

    RuleCheck idea{"idea", "the stage's idea acts in its recorded solution", false, ""};
    // The kind is tested before the tricks, and the last branch takes order, tilt and timing,
    // which are judged by replaying a changed solution and not by acts.
    if (!stage.idea) {
        idea.detail = stage.ideaText.empty() ? "no idea named" : "unknown idea \"" + stage.ideaText + "\"";
    } else if (!solved) {
        idea.detail = stage.idea->name + ": no recorded solution";
    } else if (stage.idea->kind) {
        std::string acted;
        // The labels double as the verdict: one acting object of the idea's kind makes the text
        // non-empty and passes the check.
        for (size_t i = 0; i < stage.objects.size() && i < stage.kinds.size(); ++i)
            if (stage.kinds[i] == *stage.idea->kind && i < stage.solutionActs.size() &&
                KindActed(stage.kinds[i], stage.solutionActs[i]))
                acted += (acted.empty() ? "" : ", ") + stage.objects[i].label;
        idea.pass = !acted.empty();
        idea.detail = stage.idea->name + ": " + (acted.empty() ? "none acted" : acted + " acted");
    } else if (stage.idea->trick == StageIdea::Trick::SeveralPots) {
        int pots = 0;
        // Counts pots scored in the first-time play of the solution; two scores in one pot still
        // count as one.
        for (size_t i = 0; i < stage.kinds.size(); ++i)
            if (stage.kinds[i] == ObjectKind::Pot && i < stage.solutionActs.size() &&
                KindActed(ObjectKind::Pot, stage.solutionActs[i]))
                ++pots;
        idea.pass = pots >= 2;
        idea.detail = "several pots: " + std::to_string(pots) + " scored";
    } else if (stage.idea->trick == StageIdea::Trick::CutThroughIngredient) {
        // A mask tells that an object was cut but not by what. An ingredient's cut is put down to
        // a swipe only when no knife cut anything in the same play, so one knife cut fails the
        // idea.
        bool ingredientCut = false, knifeCut = false;
        for (size_t i = 0; i < stage.kinds.size() && i < stage.solutionActs.size(); ++i) {
            const bool cut = (stage.solutionActs[i] & static_cast<unsigned>(Act::Cut)) != 0;
            ingredientCut = ingredientCut || (stage.kinds[i] == ObjectKind::Ingredient && cut);
            knifeCut = knifeCut || (stage.kinds[i] == ObjectKind::Knife && cut);
        }
        idea.pass = ingredientCut && !knifeCut;
        idea.detail = std::string("cut through an ingredient: ") +
                      (idea.pass ? "an ingredient was cut by a swipe" : knifeCut ? "a knife cut" : "no ingredient was cut");
    } else {
        // The trick check further down uses the same test, so for order, timing and tilt both
        // checks agree. An order idea with a single cut has no trick play and fails both.
        idea.pass = LostThreeStars(stage);
        idea.detail = stage.idea->name + ": " + (stage.trickPlays.empty() ? "one cut cannot change order" : TrickDetail(stage));
    }
    checks.push_back(idea);

    RuleCheck objects{"objects", "every object on the stage acts in at least one play of the survey", false, ""};
    // The survey's masks are merged over its plays, so an object needs to act in just one of them,
    // not in the solution.
    const std::string idle = IdleObjects(stage, stage.surveyActs);
    objects.pass = !stage.kinds.empty() && idle.empty();
    objects.detail = stage.kinds.empty() ? "no objects" : idle.empty() ? "all acted" : "never acted: " + idle;
    checks.push_back(objects);

    RuleCheck trick{"trick", "a trick idea's solution loses its three stars with its cuts swapped (order), moved by 1.5 s (timing) or leaning the other way (tilt)", false, ""};
    const bool isTrick = stage.idea && (stage.idea->trick == StageIdea::Trick::Order ||
                                        stage.idea->trick == StageIdea::Trick::Timing ||
                                        stage.idea->trick == StageIdea::Trick::Tilt);
    // A rule that does not apply counts as met, so it does not keep the stage out of the list of
    // those meeting every rule.
    if (!isTrick) {
        trick.pass = true;
        trick.detail = "not a trick of order, timing or tilt";
    } else {
        trick.pass = LostThreeStars(stage);
        trick.detail = stage.trickPlays.empty() ? "one cut cannot change order" : TrickDetail(stage);
    }
    checks.push_back(trick);

    RuleCheck recipe{"recipe", "the recipe play three-stars at most 50 % of its variants on level 2 and at most 10 % on levels 3–4 (levels 0–1: the level's rule)", false, ""};
    const auto share = RecipeShare(stage);
    // The first two levels pass here whatever their share, because there the recipe is meant to
    // work; WriteStageReport judges them together in its level table.
    if (stage.levelIndex <= 1) {
        recipe.pass = true;
        recipe.detail = (share ? Percent(*share) : std::string("no recipe cut")) + " (levels 0–1 are judged as a level)";
    } else {
        const double recipeCap = stage.levelIndex == 2 ? FairStage::RECIPE_MIDDLE : FairStage::RECIPE_PLANNING;
        // A stage where no recipe cut exists has no share and is taken as 0, which passes: the
        // recipe cannot solve it.
        recipe.pass = share.value_or(0) <= recipeCap + 1e-9;
        recipe.detail = (share ? Percent(*share) + " of " + std::to_string(stage.recipeVariants)
                               : std::string("no ingredient rests on a block: no recipe cut")) +
                        " (at most " + Percent(recipeCap) + ")";
    }
    checks.push_back(recipe);
    return checks;
}

double FairStage::LidCycleSeconds() {
    const PotCoverControllerSettings lid;
    return lid.coverTime + lid.notCoverTime + 2 * (lid.handMovingDuration + lid.potMovingDuration);
}

std::optional<double> RecipeShare(const StageFindings& stage) {
    // No value means that there was no recipe to play, which is different from a recipe that never
    // gave three stars (0).
    if (stage.recipeVariants <= 0) return std::nullopt;
    return static_cast<double>(stage.recipeThreeStars) / stage.recipeVariants;
}

std::optional<double> MedianEffort(const StageFindings& stage) {
    if (stage.efforts.empty()) return std::nullopt;
    std::vector<double> efforts;
    // A count of zero or less stands for a search without three stars. Placing it just above the
    // cap sorts it last without distorting the median: efforts of 40, 0 and 90 with a larger cap
    // give 90.
    for (long long e : stage.efforts) efforts.push_back(e > 0 ? static_cast<double>(e) : FairStage::EFFORT_CAP + 1.0);
    return Median(efforts);
}

// An unknown object or a misspelt idea is an error here, before any time goes into playing. A
// missing idea is let through and fails the idea rule later.
engine::Result<StageFindings> PrepareStage(const LevelData& stage, const std::optional<RecordedSolution>& solution) {
    StageFindings findings;
    findings.stage = stage.levelNumber;
    findings.levelIndex = LevelManager::LevelAndStageOfGlobalStage(stage.levelNumber).x;
    if (stage.scoreString)
        findings.milestones = GameManager::ParseMilestones(*stage.scoreString).value_or(std::vector<int>{});
    if (solution) {
        findings.solution = solution->swipes;
        findings.ideaText = solution->idea;
    }
    findings.objects = StageObjects(stage);
    auto kinds = ClassifyStageObjects(stage, findings.objects);
    if (!kinds) return engine::Error{kinds.ErrorText()};
    findings.kinds = *kinds;
    if (!findings.ideaText.empty()) {
        findings.idea = ParseStageIdea(findings.ideaText);
        if (!findings.idea)
            return engine::Error{"stage " + std::to_string(stage.levelNumber) + ": the idea \"" + findings.ideaText +
                                 "\" is none the report knows (" + StageIdeaNames() + ")"};
    }
    return findings;
}

void SurveyStage(StageFindings& findings, const LevelData& stage, const SurveyOptions& options) {
    SolveOptions solve;
    solve.globalStage = stage.levelNumber;
    solve.levelsFile = options.levelsFile;
    solve.budgetSeconds = options.budgetSeconds;
    solve.threads = options.threads;
    solve.seed = options.seed;
    // At least one worker, even for a thread count of zero. The same pool serves the par search,
    // the effort searches and the batch, so the processes are started once per stage.
    SolverWorkerPool players(std::max(1, options.threads), solve);
    findings.par = StageSolver(solve, stage).Solve(players);
    // Only the par search is counted here; the effort searches below add their acts to the survey
    // but not their one- and two-star plays.
    findings.gradedPlays = findings.par.candidateStars[1] + findings.par.candidateStars[2];
    findings.surveyActs = findings.par.acts;
    struct Best {
        int score = -1, stars = 0;
        std::vector<ScriptedSwipe> swipes;
        std::string from;
        // A higher score wins, and on equal scores fewer swipes. A full tie keeps the earlier
        // offer, so the solver's play stands against a recorded solution that is no better. The
        // starting score of -1 lets a first play with 0 points in.
        void Offer(int s, int st, const std::vector<ScriptedSwipe>& sw, const std::string& f) {
            if (s > score || (s == score && sw.size() < swipes.size())) {
                score = s;
                stars = st;
                swipes = sw;
                from = f;
            }
        }
    } best;
    best.Offer(findings.par.score, findings.par.stars, findings.par.swipes, "the solver");

    // The effort: the same plan whatever the worker count, on the same players (whose game seed is
    // the report's), each seed's search stopping at its first three stars.
    for (int k = 0; k < options.effortSeeds; ++k) {
        SolveOptions effort = solve;
        effort.seed = options.seed + static_cast<uint64_t>(k);
        effort.planThreads = 4;
        // Works back from the wanted number of candidates: the cap divided by what four workers
        // play per second. A cap of 4000 at 50 plays per core and second would give 4000 / 200 =
        // 20 s. It has to use the same worker count as planThreads.
        effort.budgetSeconds = static_cast<double>(FairStage::EFFORT_CAP) / (4 * StageSolver::PLAYS_PER_CORE_SECOND);
        effort.stopAtThreeStars = true;
        SolveResult searched = StageSolver(effort, stage).Solve(players);
        findings.efforts.push_back(searched.firstThreeStarCandidate);
        AddActs(findings.surveyActs, searched.acts);
        // An effort search may find a better play than the par search did, so it is offered as
        // well and the par can only gain.
        best.Offer(searched.score, searched.stars, searched.swipes, "the solver");
    }

    std::vector<Candidate> batch;
    const auto& solution = findings.solution;
    std::vector<std::vector<ScriptedSwipe>> variants;
    if (solution) {
        // The order of the batch is a contract with the code that reads the outcomes: the solution
        // first time, the solution after a retry, all variants first time, the same variants after
        // a retry, the trick plays, then the recipe variants. With 32 variants the first-time ones
        // are 2 to 33, the retries 34 to 65, and the tricks start at 66.
        batch.push_back({*solution, false});
        batch.push_back({*solution, true});
        variants = NudgedVariants(*solution, options.nudges, ReportNudgeSeed(options.seed, stage.levelNumber));
        for (bool retry : {false, true})
            for (auto& variant : variants) batch.push_back({variant, retry});
        if (findings.idea) {
            using Trick = StageIdea::Trick;
            // One cut in the opposite order is the same cut, so no play is added and the rules
            // report that instead.
            if (findings.idea->trick == Trick::Order && solution->size() > 1)
                findings.trickPlays.push_back({"the cuts in the opposite order", {}});
            if (findings.idea->trick == Trick::Timing) {
                findings.trickPlays.push_back({"every cut 1.5 s earlier", {}});
                findings.trickPlays.push_back({"every cut 1.5 s later", {}});
            }
            if (findings.idea->trick == Trick::Tilt) findings.trickPlays.push_back({"every cut leaning the other way", {}});
            for (auto& trick : findings.trickPlays) {
                // The change to apply is recovered from the description pushed above, so those
                // texts have to keep the words order, earlier and later. A description with none
                // of them is played as the mirrored tilt.
                const bool order = trick.what.find("order") != std::string::npos;
                const bool earlier = trick.what.find("earlier") != std::string::npos;
                const bool later = trick.what.find("later") != std::string::npos;
                batch.push_back({order     ? SwappedOrder(*solution)
                                 : earlier ? Shifted(*solution, -FairStage::TRICK_SHIFT)
                                 : later   ? Shifted(*solution, FairStage::TRICK_SHIFT)
                                           : MirroredTilt(*solution),
                                 false});
            }
        }
    }
    // Marks where the recipe plays begin, because the length of what precedes them depends on the
    // solution, the variants and the idea.
    const size_t recipeFrom = batch.size();
    findings.recipe = RecipeSwipes(stage);
    // The seed is moved by one so that the recipe's variations draw from another seed than the
    // solution's nudges.
    for (auto& variant : VariedSwipes(findings.recipe, RecipePlay::VARIANTS, ReportNudgeSeed(options.seed + 1, stage.levelNumber)))
        batch.push_back({variant, false});
    findings.recipeVariants = static_cast<int>(batch.size() - recipeFrom);

    // The workers may finish in any order, but the outcomes come back in the order of the batch,
    // which lets all the index arithmetic below work.
    auto outcomes = players.Play(batch);
    for (auto& outcome : outcomes) AddActs(findings.surveyActs, outcome.acts);
    size_t at = 0;
    if (solution) {
        findings.solutionFirstTime = outcomes[0];
        findings.solutionRetry = outcomes[1];
        // The solution's acts are taken from the first-time play alone; the idea rule and the
        // object table judge that play.
        findings.solutionActs = outcomes[0].acts;
        best.Offer(outcomes[0].score, outcomes[0].stars, *solution, "the recorded solution");
        findings.nudges = static_cast<int>(variants.size());
        for (size_t i = 2; i < 2 + 2 * variants.size(); ++i) {
            // The second block of variants holds the retries: with 32 variants these are the
            // indexes from 34 on.
            const bool retry = i >= 2 + variants.size();
            if (outcomes[i].stars == 3) ++(retry ? findings.nudgedThreeStarsRetry : findings.nudgedThreeStarsFirstTime);
        }
        at = 2 + 2 * variants.size();
        // Continues from the end of the variants and matches the tricks in the order in which they
        // were queued.
        for (auto& trick : findings.trickPlays) trick.outcome = outcomes[at++];
    }
    for (size_t i = 2; i < outcomes.size(); ++i)
        if (outcomes[i].stars == 1 || outcomes[i].stars == 2) ++findings.gradedPlays;
    for (size_t i = recipeFrom; i < outcomes.size(); ++i)
        if (outcomes[i].stars == 3) ++findings.recipeThreeStars;
    // Kept from showing the starting score of -1 as a par.
    findings.parScore = std::max(best.score, 0);
    findings.parStars = best.stars;
    findings.parSwipes = best.swipes;
    findings.parFrom = best.from;
}

// Plays in the calling process, not in a worker, and deletes everything in its current settings
// before each run. The caller therefore has to have settings in use that may be lost.
void LookAtStage(StageFindings& findings, const SurveyOptions& options) {
    StageRunOptions run;
    run.globalStage = findings.stage;
    run.levelsFile = options.levelsFile;
    run.seed = options.seed;
    if (findings.solution) {
        run.swipes = *findings.solution;
        // The run ends at the first cut, so the recorded layout shows where things lie before the
        // solution has changed anything.
        run.stopAtFirstSwipe = true;
        run.seconds = StageSolver::PLAY_SECONDS;
        StageRunResult played[2];
        // The flag doubles as the index: played[0] is the retry and played[1] the first-time play.
        for (bool firstTime : {false, true}) {
            run.firstTime = firstTime;
            // Without this the second run would start from progress stored by the first, and the
            // two modes would differ in more than their openings.
            engine::Settings::DeleteAll();
            played[firstTime] = RunStage(run);
        }
        findings.firstCutRetry = played[0].firstSwipeSeconds;
        findings.firstCutFirstTime = played[1].firstSwipeSeconds;
        const auto& retry = played[0].layout;
        const auto& firstTime = played[1].layout;
        // Objects are paired by position in the list. Lists of different lengths cannot be paired,
        // so the move stays unset and the rest rule reports that the objects differ.
        if (retry.size() == firstTime.size()) {
            float farthest = 0;
            for (size_t i = 0; i < retry.size(); ++i) {
                float move = (retry[i].position - firstTime[i].position).Length();
                // Strictly greater, so a stage at rest gets a move of 0 and no name, and the first
                // of equally far movers is the one named.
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
        // Passing an error code keeps the file test from throwing. The link is set only when the
        // picture is really there, so the page does not point at a missing file.
        std::error_code ec;
        if (std::filesystem::is_regular_file(file, ec))
            findings.thumbnail = options.thumbnailLink + "/" + std::to_string(findings.stage) + ".png";
    }
}

namespace {
// Level rules over a level's stages: the recipe teaches on levels 0–1 (at least half its variants
// three-star on more than half of the stages), and the solver's median effort rises level by level.
struct LevelFigures {
    int level = 0;
    int stages = 0;
    // The recipe median exists for any level with stages, since missing shares enter as 0; the
    // effort is unset when no stage of the level has effort figures.
    std::optional<double> recipe, effort;
    int teaching = 0;  // stages whose recipe three-stars at least RECIPE_TEACHING
};

std::vector<LevelFigures> FiguresByLevel(const std::vector<StageFindings>& stages) {
    // Ordered maps keep the levels ascending, and the report depends on that when it compares each
    // level with the one before.
    std::map<int, std::pair<std::vector<double>, std::vector<double>>> values;
    std::map<int, LevelFigures> levels;
    for (auto& stage : stages) {
        auto& level = levels[stage.levelIndex];
        level.level = stage.levelIndex;
        ++level.stages;
        if (auto share = RecipeShare(stage)) {
            values[stage.levelIndex].first.push_back(*share);
            // The tolerance lets exactly half count: 8 of 16 variants is enough.
            if (*share >= FairStage::RECIPE_TEACHING - 1e-9) ++level.teaching;
        } else {
            // A stage without a recipe cut pulls its level down instead of being skipped: shares
            // of 1.0, none and 0.5 have the median 0.5, not 0.75.
            values[stage.levelIndex].first.push_back(0);
        }
        if (auto effort = MedianEffort(stage)) values[stage.levelIndex].second.push_back(*effort);
    }
    std::vector<LevelFigures> figures;
    for (auto& [index, level] : levels) {
        level.recipe = Median(values[index].first);
        level.effort = Median(values[index].second);
        figures.push_back(level);
    }
    return figures;
}

// A 3 x 5 pixel digit font for the chart's numbers.
constexpr const char* DIGITS[10] = {"111101101101111", "010110010010111", "111001111100111", "111001111001111",
                                    "101101111001001", "111100111001111", "111100111101111", "111001001001001",
                                    "111101111101111", "111101111001111"};

// y from the top, as the chart is laid out (the picture's rows count from the bottom).
void Fill(engine::Image& image, int x0, int y0, int x1, int y1, engine::Pixel colour) {
    // The right and bottom edges are exclusive, so neighbouring rectangles do not overlap, and
    // anything beyond the picture is clipped. Each row is flipped as it is written: y = 0 goes to
    // row Height() - 1.
    for (int y = std::max(0, y0); y < std::min(image.Height(), y1); ++y)
        for (int x = std::max(0, x0); x < std::min(image.Width(), x1); ++x)
            image.SetPixel(x, image.Height() - 1 - y, colour);
}

// A digit is 3 cells wide and the next starts 4 cells on, so at size 2 each takes 8 pixels and 100
// spans 22 without the last gap. The value must not be negative: a minus sign has no glyph and
// would index outside the table.
void Number(engine::Image& image, int x, int y, long long value, engine::Pixel colour, int size = 2) {
    const std::string text = std::to_string(value);
    for (char c : text) {
        const char* glyph = DIGITS[c - '0'];
        for (int row = 0; row < 5; ++row)
            for (int col = 0; col < 3; ++col)
                if (glyph[row * 3 + col] == '1')
                    Fill(image, x + col * size, y + row * size, x + (col + 1) * size, y + (row + 1) * size, colour);
        x += 4 * size;
    }
}
}  // namespace

engine::Status WriteStageChart(const std::vector<StageFindings>& stages, const std::filesystem::path& file) {
    constexpr int LEFT = 50, BAR = 18, PANEL = 150, TOP = 20, GAP = 40, BOTTOM = 30;
    // An empty list still gets room for one bar. Ten stages give 50 + 180 + 20 = 250 pixels; the
    // height is 390 whatever the number of stages.
    const int width = LEFT + BAR * static_cast<int>(std::max<size_t>(stages.size(), 1)) + 20;
    const int height = TOP + PANEL + GAP + PANEL + BOTTOM;
    const engine::Pixel white{255, 255, 255, 255}, grey{150, 150, 150, 255}, light{238, 238, 238, 255},
        ink{40, 40, 40, 255}, blue{46, 120, 210, 255}, orange{235, 130, 30, 255}, dark{160, 70, 10, 255},
        red{210, 40, 40, 255};
    engine::Image image(width, height, white);
    // The baselines of the two panels, 170 and 360 pixels from the top; bars grow upwards from
    // them, so their heights are subtracted.
    const int recipeBase = TOP + PANEL, effortBase = TOP + PANEL + GAP + PANEL;
    // Every other level on a light ground, the boundaries as lines.
    for (size_t i = 0; i < stages.size(); ++i) {
        const int x = LEFT + BAR * static_cast<int>(i);
        if (stages[i].levelIndex % 2) {
            Fill(image, x, TOP, x + BAR, recipeBase, light);
            Fill(image, x, recipeBase + GAP, x + BAR, effortBase, light);
        }
        // A boundary is drawn wherever the level changes from one entry to the next, so the stages
        // have to arrive grouped by level for each level to get a single mark.
        if (i == 0 || stages[i].levelIndex != stages[i - 1].levelIndex) {
            Fill(image, x - 1, TOP - 10, x + 1, effortBase + 4, grey);
            Number(image, x + 4, TOP - 16, stages[i].levelIndex, ink);
        }
    }
    // The recipe's thresholds: 50 % and 10 %.
    for (double share : {FairStage::RECIPE_TEACHING, FairStage::RECIPE_PLANNING})
        for (int x = LEFT; x < width - 20; x += 6) {
            // 50 % lies at 170 - 75 = 95 and 10 % at 170 - 15 = 155. Steps of 6 with marks 3 wide
            // make the line dashed.
            const int y = recipeBase - static_cast<int>(share * PANEL);
            Fill(image, x, y, x + 3, y + 1, red);
        }
    for (size_t i = 0; i < stages.size(); ++i) {
        const int x = LEFT + BAR * static_cast<int>(i) + 3;
        const double share = RecipeShare(stages[i]).value_or(0);
        // At least one pixel high, so a stage with 0 % remains visible as a stage that was
        // measured; one without a recipe cut is drawn the same way.
        Fill(image, x, recipeBase - std::max(1, static_cast<int>(share * PANEL)), x + BAR - 6, recipeBase, blue);
        if (auto effort = MedianEffort(stages[i])) {
            // A median above the cap is cut to full height like one exactly at it, so only the
            // darker colour tells that three stars were not found in time.
            const bool none = *effort > static_cast<double>(FairStage::EFFORT_CAP);
            const double part = std::min(1.0, *effort / static_cast<double>(FairStage::EFFORT_CAP));
            Fill(image, x, effortBase - std::max(1, static_cast<int>(part * PANEL)), x + BAR - 6, effortBase,
                 none ? dark : orange);
        }
        // Only the first stage and multiples of five are labelled: a bar column is 18 pixels wide,
        // while a number of three digits needs 22.
        if (stages[i].stage % 5 == 0 || i == 0) Number(image, x - 2, effortBase + 8, stages[i].stage, ink);
    }
    // Axes and their ends: 0 and 100 (%), 0 and the effort's cap (candidates).
    Fill(image, LEFT - 2, TOP, LEFT, recipeBase + 1, ink);
    Fill(image, LEFT - 2, recipeBase + GAP, LEFT, effortBase + 1, ink);
    Fill(image, LEFT, recipeBase, width - 20, recipeBase + 1, ink);
    Fill(image, LEFT, effortBase, width - 20, effortBase + 1, ink);
    Number(image, 8, TOP, 100, blue);
    Number(image, 8, recipeBase - 10, 0, blue);
    Number(image, 8, recipeBase + GAP, FairStage::EFFORT_CAP, orange);
    Number(image, 8, effortBase - 10, 0, orange);
    return image.WritePng(file);
}

std::string WriteStageReport(const std::vector<StageFindings>& stages, const ReportHeading& heading,
                             const std::vector<SkippedStage>& skipped, const std::string& chartLink) {
    std::vector<std::vector<RuleCheck>> checks;
    checks.reserve(stages.size());
    // checks[s] belongs to stages[s]; the summary, the overview and the stage sections all use
    // these verdicts, so they cannot contradict each other.
    for (auto& stage : stages) checks.push_back(CheckRules(stage));

    std::ostringstream out;
    out << "# Stages\n\n";
    out << "Written by `" << heading.command << "` from " << heading.levelsName << ": " << stages.size()
        << " stages, a solver budget of " << Fixed(heading.budgetSeconds, 1) << " s per stage on " << heading.threads
        << " workers, seed " << heading.seed << ", " << heading.nudges
        << " nudged variants per solution. The same seed, budget and worker count give the same page.\n\n";
    // Only the figures streamed into this text follow their constants. Others, such as the 1.5 s
    // shift, the nudges of 0.1 and 0.2 s and the 20 s wait, are typed out and have to be edited
    // together with the constants.
    out << "Every play is headless on the virtual clock. *First time* plays the opening and the tutorial popup "
           "(closed a second after it shows) and swipes only once neither covers the stage; *retry* starts "
           "without them. The par is the best of the solver's plays (its search and its effort runs) and the "
           "recorded solution as a first-time player (highest score, then fewest swipes), so it has three stars "
           "wherever the solution has. The random swipes are the solver's single swipes anywhere on the stage, 3–6 s into a "
           "first-time play; the random cuts are those of its single swipes, anywhere or through a cheese "
           "block, that cut something, and the chance rule counts them. The result check takes every play of the search that cut something (random, aimed and "
           "searched swipes) and was played on for 20 s after its last swipe. A nudged variant moves every coordinate of the solution by +0.1 or −0.1 and every "
           "time by +0.2 or −0.2 s (all sign combinations for one swipe, a seeded choice for more). The "
           "milestone gap is the smallest difference of consecutive milestones over the last milestone. The "
           "rest check stops the solution at its first cut in both modes and compares where the cheese blocks, "
           "pots, obstacles and ingredients lie (tolerance " << Fixed(FairStage::REST_TOLERANCE, 2)
        << ", the nudge). A play with one or two stars anywhere in the survey counts as a "
           "worse play that is graded.\n\n"
           "Each play records what the stage's objects did: a belt, shelf, wall, fondue or lid an ingredient touched, "
           "a shower whose drops touched one, a hot plate that cooked, a knife or cheese block that was cut, a clone roof "
           "that copied drops, a lid that was away while an ingredient fell into its pot, a pot an ingredient scored in. "
           "The idea of a stage (in its recorded solution's entry) acts when an object of its kind does so in the "
           "recorded solution (several pots: two pots score); a trick idea (order, timing, tilt) acts when the "
           "solution loses its three stars with its cuts in the opposite order, all moved by 1.5 s either way, or "
           "leaning the other way. The recipe play (see stage-design.md) is played in "
        << RecipePlay::VARIANTS
        << " seeded variants (every coordinate ±0.1, every time ±0.3 s). The effort is the median over "
        << FairStage::EFFORT_SEEDS << " seeds of the candidates the solver plays to its first three-star play, with the plan of "
           "four workers and at most " << FairStage::EFFORT_CAP << " candidates (more: \"> " << FairStage::EFFORT_CAP
        << "\").\n\n";

    if (!chartLink.empty())
        out << "![The recipe's three-star share (blue, 0–100 %, red lines at 50 % and 10 %) and the solver's median "
               "effort (orange, 0–" << FairStage::EFFORT_CAP << " candidates, dark: none within it) per stage; levels "
               "marked above](" << chartLink << ")\n\n";

    out << "## Summary\n\n| Rule | Passed | Failing stages |\n|---|---|---|\n";
    if (!checks.empty()) {
        // Walks one rule across all stages. The rule's text is taken from the first stage, which
        // works because CheckRules gives every stage the same list; the test for an empty list
        // above protects the call to front().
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
    // Only the rules per stage count here; the level rules in the next table do not remove a stage
    // from this list.
    for (size_t s = 0; s < stages.size(); ++s)
        if (std::all_of(checks[s].begin(), checks[s].end(), [](const RuleCheck& c) { return c.pass; }))
            allPass += (allPass.empty() ? "" : ", ") + std::to_string(stages[s].stage);
    out << "\nStages meeting every rule: " << (allPass.empty() ? "none" : allPass) << ".\n\n";

    const auto levels = FiguresByLevel(stages);
    out << "### Levels\n\n| Level | Stages | Median recipe ★★★ | Median solver effort | Recipe rule | Effort rises |\n"
           "|---|---|---|---|---|---|\n";
    for (size_t l = 0; l < levels.size(); ++l) {
        const auto& level = levels[l];
        std::string recipeRule;
        if (level.level <= 1) {
            // More than half is required, in whole numbers to avoid rounding: 5 of 10 stages fails
            // and 6 of 10 passes.
            const bool most = level.teaching * 2 > level.stages;
            recipeRule = Mark(most) + ": " + std::to_string(level.teaching) + " of " + std::to_string(level.stages) +
                         " stages at least 50 %";
        } else {
            recipeRule = "per stage (recipe)";
        }
        std::string rises = "—";
        // Compared with the previous level present in the report, even if a level number is
        // missing between them. The rise has to be strict, so two levels whose medians both lie
        // one above the cap fail. The first level, or one without an effort on either side, shows
        // a dash.
        if (l > 0 && levels[l - 1].effort && level.effort)
            rises = Mark(*level.effort > *levels[l - 1].effort) + " (level " + std::to_string(levels[l - 1].level) +
                    ": " + EffortText(levels[l - 1].effort) + ")";
        out << "| " << level.level << " | " << level.stages << " | "
            << (level.recipe ? Percent(*level.recipe) : std::string("—")) << " | " << EffortText(level.effort) << " | "
            << recipeRule << " | " << rises << " |\n";
    }
    out << "\n";

    if (!skipped.empty()) {
        out << "### Stages not surveyed\n\n";
        for (auto& stage : skipped) out << "- " << stage.why << "\n";
        out << "\n";
    }

    // The fixed columns have to agree in number in three places: this header, the separator below
    // and the row of each stage. The rule columns are appended to all three from the checks.
    out << "## Overview\n\n| Stage | Level | Idea | Milestones | Par | Solution ★ (first / retry) | Recipe ★★★ | Effort | Random cuts ★ 0 / 1 / 2 / 3 |";
    if (!checks.empty())
        for (auto& check : checks.front()) out << " " << check.key << " |";
    out << "\n|---|---|---|---|---|---|---|---|---|";
    if (!checks.empty())
        for (size_t r = 0; r < checks.front().size(); ++r) out << "---|";
    out << "\n";
    for (size_t s = 0; s < stages.size(); ++s) {
        const auto& stage = stages[s];
        const auto share = RecipeShare(stage);
        // The link relies on the anchor that Markdown renderers derive from a heading: \"## Stage
        // 12\" further down becomes #stage-12, so the heading's wording must not change on its
        // own.
        out << "| [" << stage.stage << "](#stage-" << stage.stage << ") | " << stage.levelIndex << " | "
            << (stage.ideaText.empty() ? "—" : stage.ideaText) << " | " << Milestones(stage.milestones) << " | "
            << stage.parScore << " (" << Stars(stage.parStars) << ", " << stage.parSwipes.size() << " swipes) | "
            << (stage.solution ? std::to_string(stage.solutionFirstTime.stars) + " / " +
                                     std::to_string(stage.solutionRetry.stars)
                               : std::string("—"))
            << " | " << (share ? Fixed(*share * 100, 0) + " %" : std::string("—")) << " | "
            << EffortText(MedianEffort(stage)) << " | " << ShortShares(stage.par.randomCutStarShares) << " |";
        for (auto& check : checks[s]) out << " " << Mark(check.pass) << " |";
        out << "\n";
    }

    for (size_t s = 0; s < stages.size(); ++s) {
        const auto& stage = stages[s];
        const auto& par = stage.par;
        out << "\n## Stage " << stage.stage << "\n\n";
        if (!stage.thumbnail.empty()) out << "![Stage " << stage.stage << "](" << stage.thumbnail << ")\n\n";
        out << "- Level " << stage.levelIndex << ", milestones " << Milestones(stage.milestones) << ", idea "
            << (stage.ideaText.empty() ? "—" : stage.ideaText) << "\n";
        out << "- Par: " << stage.parScore << " (" << Stars(stage.parStars) << ") with " << stage.parSwipes.size()
            << " swipes " << SwipeList(stage.parSwipes) << ", from " << (stage.parFrom.empty() ? "—" : stage.parFrom)
            << "; the solver's search: " << par.score << " (" << Stars(par.stars) << "), " << par.candidates
            << " candidates\n";
        if (stage.solution) {
            out << "- Recorded solution " << SwipeList(*stage.solution) << ": " << stage.solutionFirstTime.score
                << " (" << Stars(stage.solutionFirstTime.stars) << ") first time, " << stage.solutionRetry.score
                << " (" << Stars(stage.solutionRetry.stars) << ") after a retry\n";
        } else {
            out << "- No recorded solution\n";
        }
        for (auto& trick : stage.trickPlays)
            out << "- The solution with " << trick.what << ": " << trick.outcome.score << " ("
                << Stars(trick.outcome.stars) << ")\n";
        const auto share = RecipeShare(stage);
        out << "- Recipe play " << SwipeList(stage.recipe) << ": "
            << (share ? std::to_string(stage.recipeThreeStars) + " of " + std::to_string(stage.recipeVariants) +
                            " variants three-star (" + Percent(*share) + ")"
                      : std::string("no ingredient rests on a block"))
            << "\n";
        std::string efforts;
        // The raw counts are listed per seed, with zero or less shown as above the cap, so a
        // median can be traced back to the searches behind it.
        for (long long e : stage.efforts)
            efforts += (efforts.empty() ? "" : ", ") + (e > 0 ? std::to_string(e) : "> " + std::to_string(FairStage::EFFORT_CAP));
        out << "- Solver effort to three stars: " << EffortText(MedianEffort(stage)) << " (seeds: "
            << (efforts.empty() ? "—" : efforts) << ")\n";
        out << "- Random single swipes (" << par.randomSingles << "): " << StarShares(par.randomSingleStarShares)
            << "\n- Random single cuts (" << par.randomCuts << "): " << StarShares(par.randomCutStarShares)
            << "\n\n| Object | Kind | Recorded solution (first time) | Any play of the survey |\n|---|---|---|---|\n";
        for (size_t i = 0; i < stage.objects.size(); ++i) {
            // A stage without a recorded solution has no solution masks, so that column shows a
            // dash for each object while the survey column is still filled.
            auto acts = [&](const std::vector<unsigned>& masks) { return ActsText(i < masks.size() ? masks[i] : 0); };
            out << "| " << stage.objects[i].label << " | " << (i < stage.kinds.size() ? KindName(stage.kinds[i]) : "—")
                << " | " << acts(stage.solutionActs) << " | " << acts(stage.surveyActs) << " |\n";
        }
        out << "\n| Rule | | Measured |\n|---|---|---|\n";
        for (auto& check : checks[s]) out << "| " << check.rule << " | " << Mark(check.pass) << " | " << check.detail << " |\n";
    }
    return out.str();
}

}  // namespace cheesepot
