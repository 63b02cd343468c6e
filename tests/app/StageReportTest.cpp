// The stage report's rule checks on hand-made findings: nudges, milestone spacing, the marks.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <set>

#include "app/StageReport.h"
#include "scenes/GamePlayFixture.h"

namespace cheesepot::test {
namespace {

const ScriptedSwipe CUT{{-0.5f, 1.0f}, {0.5f, 2.0f}, 0.8};

// A stage that meets every rule.
StageFindings FairFindings() {
    StageFindings stage;
    stage.stage = 7;
    stage.levelIndex = 0;
    stage.milestones = {10, 15, 20};
    stage.par.score = 20;
    stage.par.stars = 3;
    stage.par.randomSingles = 100;
    stage.par.randomSingleStarShares = {0.95, 0.02, 0.02, 0.01};
    stage.par.randomCuts = 80;
    stage.par.randomCutStarShares = {0.5, 0.2, 0.2, 0.1};
    stage.par.judgedCuts = 40;
    stage.par.longestResultAfterCut = 12;
    stage.solution = std::vector<ScriptedSwipe>{CUT};
    stage.solutionFirstTime.stars = 3;
    stage.solutionRetry.stars = 3;
    stage.nudges = 32;
    stage.nudgedThreeStarsFirstTime = 24;
    stage.nudgedThreeStarsRetry = 30;
    stage.gradedPlays = 5;
    stage.firstCutRetry = 0.8;
    stage.firstCutFirstTime = 3.4;
    stage.layoutMove = 0.02f;
    return stage;
}

std::map<std::string, bool> Marks(const StageFindings& stage) {
    std::map<std::string, bool> marks;
    for (auto& check : CheckRules(stage)) marks[check.key] = check.pass;
    return marks;
}

TEST(StageReportTest, OneSwipeHasAllItsCornersEachValueMovedByTheNudge) {
    auto variants = NudgedVariants({CUT}, 32, 1);
    ASSERT_EQ(variants.size(), 32u);
    std::set<std::string> distinct;
    for (auto& variant : variants) {
        ASSERT_EQ(variant.size(), 1u);
        const ScriptedSwipe& s = variant[0];
        for (float d : {s.from.x - CUT.from.x, s.from.y - CUT.from.y, s.to.x - CUT.to.x, s.to.y - CUT.to.y})
            EXPECT_NEAR(std::fabs(d), FairStage::NUDGE_COORDINATE, 1e-6);
        EXPECT_NEAR(std::fabs(*s.at - *CUT.at), FairStage::NUDGE_TIME, 1e-9);
        distinct.insert(StageSolver::SwipeText(s));
    }
    EXPECT_EQ(distinct.size(), 32u);
}

TEST(StageReportTest, LongerSolutionsGetDistinctSeededVariantsNeverBeforeTheStart) {
    // The second swipe has no time of its own: it comes the usual gap after the first.
    const std::vector<ScriptedSwipe> solution{{{0, 0}, {1, 1}, 0.1}, {{1, 0}, {0, 1}, std::nullopt}};
    auto variants = NudgedVariants(solution, 20, 5);
    ASSERT_EQ(variants.size(), 20u);
    std::set<std::string> distinct;
    for (auto& variant : variants) {
        ASSERT_EQ(variant.size(), 2u);
        EXPECT_GE(*variant[0].at, 0.0);
        EXPECT_NEAR(std::fabs(*variant[1].at - (0.1 + DEFAULT_SWIPE_GAP)), FairStage::NUDGE_TIME, 1e-9);
        distinct.insert(StageSolver::SwipeText(variant[0]) + StageSolver::SwipeText(variant[1]));
    }
    EXPECT_EQ(distinct.size(), 20u);
    auto again = NudgedVariants(solution, 20, 5);
    auto other = NudgedVariants(solution, 20, 6);
    auto text = [](const std::vector<std::vector<ScriptedSwipe>>& all) {
        std::string joined;
        for (auto& v : all)
            for (auto& s : v) joined += StageSolver::SwipeText(s);
        return joined;
    };
    EXPECT_EQ(text(variants), text(again));
    EXPECT_NE(text(variants), text(other));
}

TEST(StageReportTest, MilestoneGapIsTheSmallestStepOverTheLastMilestone) {
    struct Case {
        std::vector<int> milestones;
        std::optional<double> gap;
        bool spaced;
    };
    const Case cases[] = {
        {{25, 26, 28}, 1.0 / 28, false},
        {{10, 15, 20}, 0.25, true},
        {{150, 165, 200}, 15.0 / 200, false},
        {{70, 85, 100}, 0.15, true},  // exactly the limit
        {{37}, std::nullopt, false},
        {{}, std::nullopt, false},
    };
    for (const Case& c : cases) {
        auto gap = SmallestMilestoneGap(c.milestones);
        ASSERT_EQ(gap.has_value(), c.gap.has_value()) << c.milestones.size();
        if (gap) {
            EXPECT_NEAR(*gap, *c.gap, 1e-12);
        }
        StageFindings stage = FairFindings();
        stage.milestones = c.milestones;
        EXPECT_EQ(Marks(stage)["milestones"], c.spaced) << (c.milestones.empty() ? 0 : c.milestones[0]);
    }
}

TEST(StageReportTest, EachFaultFailsItsOwnRuleAlone) {
    const auto fair = Marks(FairFindings());
    for (auto& [key, pass] : fair) EXPECT_TRUE(pass) << key;

    struct Fault {
        const char* rule;
        void (*apply)(StageFindings&);
    };
    const Fault faults[] = {
        {"solution", [](StageFindings& s) { s.solutionFirstTime.stars = 2; }},
        {"nudges", [](StageFindings& s) { s.nudgedThreeStarsRetry = 23; }},
        {"chance", [](StageFindings& s) { s.par.randomCutStarShares[3] = 0.21; }},
        {"chance", [](StageFindings& s) { s.levelIndex = 2; }},  // 10 % is too much from level 2 on
        {"graded", [](StageFindings& s) { s.gradedPlays = 0; }},
        {"ends", [](StageFindings& s) { s.par.unfinishedCuts = 1; }},
        {"ends", [](StageFindings& s) { s.par.longestResultAfterCut = 31; }},
        {"milestones", [](StageFindings& s) { s.milestones = {37, 39}; }},
        {"rest", [](StageFindings& s) { s.layoutMove = 0.5f; }},
        {"rest", [](StageFindings& s) { s.layoutMove.reset(); }},
    };
    for (const Fault& fault : faults) {
        StageFindings stage = FairFindings();
        fault.apply(stage);
        for (auto& [key, pass] : Marks(stage)) EXPECT_EQ(pass, key != fault.rule) << fault.rule << " / " << key;
    }

    // Without a recorded solution, what rests on it fails, the rest stands.
    StageFindings unsolved = FairFindings();
    unsolved.solution.reset();
    auto marks = Marks(unsolved);
    EXPECT_FALSE(marks["solution"]);
    EXPECT_FALSE(marks["nudges"]);
    EXPECT_FALSE(marks["rest"]);
    EXPECT_TRUE(marks["milestones"]);
}

TEST(StageReportTest, SummaryNamesTheFailingStagesOfEachRule) {
    StageFindings fair = FairFindings();
    StageFindings close = FairFindings();
    close.stage = 8;
    close.milestones = {25, 26, 28};
    close.thumbnail = "stages/8.png";
    std::string page = WriteStageReport({fair, close}, {"LevelsData.json", "cheesepot-report", 8, 4, 1, 32});
    EXPECT_NE(page.find("(milestones) | 1 / 2 | 8 |"), std::string::npos) << page;
    EXPECT_NE(page.find("(solution) | 2 / 2 | — |"), std::string::npos) << page;
    EXPECT_NE(page.find("Stages meeting every rule: 7."), std::string::npos) << page;
    EXPECT_NE(page.find("![Stage 8](stages/8.png)"), std::string::npos);
    EXPECT_NE(page.find("## Stage 7"), std::string::npos);
}

TEST(StageReportTest, RecordedSolutionsAreReadByStageAndABrokenFileIsRefused) {
    GamePlayEnvironment env;
    auto folder = env.Scratch() / "solutions";
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "a.json") << R"([{"stage": 3, "swipes": ["0,1,2,3@0.8", "1,1,1,2"], "seconds": 30}])";
    auto solutions = LoadRecordedSolutions(folder);
    ASSERT_TRUE(solutions) << solutions.ErrorText();
    ASSERT_EQ(solutions->count(3), 1u);
    EXPECT_EQ(solutions->at(3).swipes.size(), 2u);
    EXPECT_FALSE(solutions->at(3).swipes[1].at);
    EXPECT_EQ(solutions->at(3).seconds, 30);

    std::ofstream(folder / "b.json") << R"([{"stage": 4, "swipes": ["0,1,2"]}])";
    EXPECT_FALSE(LoadRecordedSolutions(folder));
    EXPECT_FALSE(LoadRecordedSolutions(env.Scratch() / "none"));
}

}  // namespace
}  // namespace cheesepot::test
