// The solver on the test stages and on a few shipped ones.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/SolutionPolisher.h"
#include "app/SolverWorkers.h"
#include "app/StageSolver.h"
#include "engine/platform/Resources.h"
#include "scenes/GamePlayFixture.h"
#include "stagedata/LevelFile.h"
#include "support/RunProgram.h"

namespace cheesepot::test {
namespace {

// Fixture whose Solve runs one complete search in separate worker programs and whose env supplies
// the test levels file and a scratch folder. Tests that need the workers themselves, to play or
// measure by hand, build their own pool with the same program path.
class StageSolverTest : public ::testing::Test {
protected:
    // Plays without levels use the test stages; a given path replaces them for both the record
    // read here and the workers, which get it through the same options. The pool lives only for
    // this call, so nothing carries over from one search to the next.
    SolveResult Solve(int stage, double budget, int threads, uint64_t seed,
                      std::optional<std::filesystem::path> levels = {}) {
        if (!levels) levels = env.LevelsFile();
        auto text = engine::ReadTextFile(*levels);
        auto record = text ? LevelFile::FindStage(*text, stage) : std::nullopt;
        // EXPECT and not ASSERT, because ASSERT returns without a value and cannot stand in a
        // function that returns one. The search therefore goes on with an empty LevelData, and the
        // test is already marked as failed.
        EXPECT_TRUE(record) << "no stage " << stage;
        SolveOptions options;
        options.globalStage = stage;
        options.levelsFile = levels;
        options.budgetSeconds = budget;
        options.threads = threads;
        options.seed = seed;
        SolverWorkerPool players(threads, options, CHEESEPOT_SOLVE_PROGRAM);
        return StageSolver(options, record.value_or(LevelData{})).Solve(players);
    }
    // The answer without the wall time.
    static nlohmann::json Answer(const SolveResult& result) {
        // The wall time differs between two otherwise equal runs, so it has to go before answers
        // are compared.
        auto json = nlohmann::json::parse(result.ToJson());
        json.erase("wall_seconds");
        return json;
    }
    GamePlayEnvironment env;
};

// Workers finish in any order: a candidate that plays on to the end (no swipe) is still being
// played when a later one that clears at once comes back; each outcome goes to its own candidate.
TEST_F(StageSolverTest, EachOutcomeBelongsToItsCandidateWhateverOrderTheWorkersFinishIn) {
    SolveOptions options;
    options.globalStage = 1;
    options.levelsFile = env.LevelsFile();
    SolverWorkerPool players(2, options, CHEESEPOT_SOLVE_PROGRAM);
    ASSERT_EQ(players.Size(), 2u);
    const Candidate slow{{}, true}, quick{{{STAGE1_DROP_FROM, STAGE1_DROP_TO, 0.5}}, true};
    // Slow plays stand at 0 and 3 among the quick ones. If outcomes were stored in the order they
    // came back, a score of 20 could land at index 0, where 0 is expected.
    const std::vector<Candidate> batch = {slow, quick, quick, slow, quick};
    auto outcomes = players.Play(batch);
    // Has to stop the test on a mismatch: the loop below indexes outcomes with the positions of
    // batch.
    ASSERT_EQ(outcomes.size(), batch.size());
    for (size_t i = 0; i < batch.size(); ++i) {
        const bool cuts = !batch[i].swipes.empty();
        EXPECT_EQ(outcomes[i].score, cuts ? 20 : 0) << i;
        EXPECT_EQ(outcomes[i].slices, cuts ? 1 : 0) << i;
        EXPECT_EQ(outcomes[i].finished, cuts) << i;
    }
}

// Plays nothing: every candidate scores alike, so the answer is decided by the tie rules alone.
class EqualOutcomes final : public CandidatePlayers {
public:
    // Appends every batch in the order it was asked for, so played.front() is the first candidate
    // of the whole search, whatever the batch sizes. It returns one outcome per candidate, as the
    // solver needs to match them up.
    std::vector<CandidateOutcome> Play(const std::vector<Candidate>& batch) override {
        for (const auto& candidate : batch) played.push_back(candidate);
        CandidateOutcome outcome;
        outcome.score = 10;
        outcome.stars = 1;
        return std::vector<CandidateOutcome>(batch.size(), outcome);
    }
    std::vector<Candidate> played;
};

// Among equal plays the one with the fewest swipes wins, and among those the earliest candidate.
TEST_F(StageSolverTest, AmongEqualPlaysTheEarliestCandidateIsReported) {
    auto text = engine::ReadTextFile(env.LevelsFile());
    ASSERT_TRUE(text);
    auto record = LevelFile::FindStage(*text, 1);
    ASSERT_TRUE(record);
    SolveOptions options;
    options.globalStage = 1;
    options.budgetSeconds = 2;
    options.threads = 1;
    EqualOutcomes pool;
    SolveResult result = StageSolver(options, *record).Solve(pool);
    // With a single candidate the tie rules would have nothing to decide.
    ASSERT_GT(pool.played.size(), 1u);
    // The rule about fewer swipes comes before the rule about the earliest, so the first candidate
    // must not be beaten on its number of swipes for the comparison below to test the order.
    ASSERT_EQ(pool.played.front().swipes.size(), 1u);
    ASSERT_EQ(result.swipes.size(), 1u);
    EXPECT_EQ(StageSolver::SwipeText(result.swipes[0]), StageSolver::SwipeText(pool.played.front().swipes[0]));
    EXPECT_EQ(result.score, 10);
}

TEST_F(StageSolverTest, OneSwipeThatDropsTheTomatoIsTheBestPlayOfTheTinyStage) {
    SolveResult result = Solve(1, 2, 2, 3);
    // 20 kcal is every calorie of the stage and its last milestone.
    EXPECT_EQ(result.score, 20);
    EXPECT_EQ(result.stars, 3);
    ASSERT_EQ(result.swipes.size(), 1u);
    // An exact count can only hold if the 2 second budget leads to the same number of plays on a
    // fast and a slow machine.
    EXPECT_EQ(result.candidates, 40);

    // The swipes read back through the simulator's syntax and play to the same score.
    StageRunOptions replay;
    // The replay repeats the conditions of the search: same stage and file, the solver's own play
    // length and the seed 3 that was passed to Solve. A difference in one of them could change the
    // score without the swipe being wrong.
    replay.globalStage = 1;
    replay.levelsFile = env.LevelsFile();
    replay.seconds = StageSolver::PLAY_SECONDS;
    replay.firstTime = true;
    replay.seed = 3;
    auto swipe = ParseSwipe(StageSolver::SwipeText(result.swipes[0]));
    ASSERT_TRUE(swipe);
    replay.swipes.push_back(*swipe);
    EXPECT_EQ(RunStage(replay).score, 20);

    // The shares divide one whole among them, so they add up to 1; the tolerance only takes up the
    // rounding of the sum.
    double shares = 0;
    for (double share : result.randomSingleStarShares) shares += share;
    EXPECT_NEAR(shares, 1.0, 1e-9);
}

TEST_F(StageSolverTest, SameSeedAndThreadsGiveTheSameAnswer) {
    // Three threads on purpose: the order in which workers finish varies between the two runs and
    // must not show in the answer.
    auto first = Answer(Solve(2, 1, 3, 11));
    auto second = Answer(Solve(2, 1, 3, 11));
    EXPECT_EQ(first, second);
    auto otherSeed = Answer(Solve(2, 1, 3, 12));
    // The two fields are joined into one text so that a difference in either is enough. Two seeds
    // may well agree on one of them.
    EXPECT_NE(first["random_single_star_shares"].dump() + first["swipes"].dump(),
              otherSeed["random_single_star_shares"].dump() + otherSeed["swipes"].dump());
}

TEST_F(StageSolverTest, FindsThreeStarsOnShippedStages) {
    // Must come before Find, so that the lookup is not answered by an override still in force.
    engine::Resources::ClearOverrides();
    auto shipped = engine::Resources::Find(LevelManager::LevelResourcePath);
    ASSERT_TRUE(shipped) << "the shipped level file is missing";
    for (int stage : {1, 5}) {
        // Passing the path makes both the record and the workers use the shipped file; without it
        // Solve would fall back to the test levels.
        SolveResult result = Solve(stage, 3, 2, 1, *shipped);
        EXPECT_EQ(result.stars, 3) << "stage " << stage << ": " << result.ToJson();
    }
}

// Polishing keeps three stars and never keeps a worse share of nudged variants than it started with.
TEST_F(StageSolverTest, PolishingAThreeStarPlayKeepsItsStarsAndNoWorseNudges) {
    SolveResult solved = Solve(1, 2, 2, 3);
    // Polishing is only promised to keep three stars, so a start with fewer would make the checks
    // below meaningless.
    ASSERT_EQ(solved.stars, 3);
    SolveOptions options;
    options.globalStage = 1;
    options.levelsFile = env.LevelsFile();
    options.threads = 2;
    // The pool inside Solve ended with that call, so polishing and the later measurement share
    // this one.
    SolverWorkerPool players(2, options, CHEESEPOT_SOLVE_PROGRAM);
    PolishOptions polishing;
    polishing.rounds = 2;
    polishing.nudges = 8;
    PolishResult polished = PolishSolution(players, solved.swipes, polishing);
    ASSERT_TRUE(polished.startShares.threeStars);
    EXPECT_TRUE(polished.shares.threeStars);
    // Compares the worst shares before and after; equal is allowed, since a search of two rounds
    // may find nothing better.
    EXPECT_GE(polished.shares.Worst(), polished.startShares.Worst());
    // A swipe without a time counts as 0 here.
    EXPECT_GE(polished.swipes.front().at.value_or(0), StageSolver::EARLIEST_SWIPE);
    // What it prints is what it measured.
    auto again = MeasureNudges(players, polished.swipes, polishing.nudges, PolishSearchSeed(polishing));
    // The measurement repeats the same swipes, number of nudges and seed, so it plays the same
    // variants and has to agree with the polisher's figures, not just come near them.
    EXPECT_EQ(again.threeStars, polished.shares.threeStars);
    EXPECT_DOUBLE_EQ(again.Worst(), polished.shares.Worst());
}

TEST_F(StageSolverTest, ABadNumberOrAStageWithoutARecordIsOneLinePointingToHelpAndExit2) {
    const std::string levels = env.LevelsFile().string();
    // Each case names the levels file, so a missing file cannot be the cause of the failure. The
    // long seed is far above the 64-bit limit of about 1.8e19, and "0,1,2,3" lacks the "@3" that
    // gives the valid swipe its time.
    struct Case {
        const char* what;
        std::vector<std::string> args;
    } cases[] = {
        {"a budget of 0", {"--stage", "1", "--budget", "0", "--levels", levels}},
        {"a budget that is no number", {"--stage", "1", "--budget", "soon", "--levels", levels}},
        {"a stage without a record", {"--stage", "9", "--levels", levels}},
        {"no stage", {"--budget", "1", "--levels", levels}},
        {"a seed beyond 64 bits", {"--stage", "1", "--seed", "99999999999999999999999", "--levels", levels}},
        {"a hex seed", {"--stage", "1", "--seed", "0x10", "--levels", levels}},
        {"a thread count with a sign", {"--stage", "1", "--threads", "+4", "--levels", levels}},
        {"a hex budget", {"--stage", "1", "--budget", "0x10", "--levels", levels}},
        {"a swipe to polish without its time", {"--stage", "1", "--polish", "0,1,2,3", "--levels", levels}},
        {"nothing to polish", {"--stage", "1", "--polish", " ", "--levels", levels}},
        {"a round count of 0", {"--stage", "1", "--polish", "0,1,2,3@3", "--rounds", "0", "--levels", levels}},
    };
    for (auto& c : cases) {
        const auto run = test_support::RunProgram(CHEESEPOT_SOLVE_PROGRAM, c.args, env.Scratch().Path());
        // A code of -1 means there is no exit status to judge, so the test stops here instead of
        // reporting a wrong one.
        ASSERT_NE(run.code, -1) << c.what << ": the program did not exit";
        EXPECT_EQ(run.code, 2) << c.what;
        // rfind with position 0 can match only at the very start, so this checks that the error
        // output begins with the program's name.
        EXPECT_EQ(run.err.rfind("cheesepot-solve: ", 0), 0u) << c.what << ": " << run.err;
        EXPECT_NE(run.err.find(" (see cheesepot-solve --help)\n"), std::string::npos) << c.what << ": " << run.err;
    }
}

}  // namespace
}  // namespace cheesepot::test
