// The stage report's rule checks on hand-made findings: nudges, milestone spacing, the marks.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <set>

#include <nlohmann/json.hpp>

#include "app/StageReport.h"
#include "objects/StageActivity.h"
#include "scenes/GamePlayFixture.h"
#include "support/RunProgram.h"

namespace cheesepot::test {
namespace {

// A rising cut at 0.8 seconds. It serves as both the solution and the recipe in FairFindings, and
// as the base that the nudge test measures from.
const ScriptedSwipe CUT{{-0.5f, 1.0f}, {0.5f, 2.0f}, 0.8};

// Sets just the three fields the checks here need; the others keep their defaults. The list says
// which of the stage's lists the object comes from.
StageObject Object(const char* label, const char* id, StageObjectList list) {
    StageObject object;
    object.label = label;
    object.id = id;
    object.list = list;
    return object;
}
IngredientData Ingredient(const char* id, engine::Vec2 position) {
    IngredientData ingredient;
    ingredient.id = id;
    ingredient.position = position;
    return ingredient;
}
// Leaves position and scale at their defaults, so it suits tests in which only the id decides.
ObstacleData Obstacle(const char* id) {
    ObstacleData obstacle;
    obstacle.id = id;
    return obstacle;
}

// A stage that meets every rule.
StageFindings FairFindings() {
    // The shared baseline: every value lies within its rule's limit, so a test can change one
    // thing and put a changed mark down to it. When a rule is added or tightened, these values
    // must still pass, or EachFaultFailsItsOwnRuleAlone fails at its first loop.
    StageFindings stage;
    stage.stage = 7;
    stage.levelIndex = 0;
    stage.milestones = {10, 15, 20};
    stage.par.score = 20;
    stage.par.stars = 3;
    stage.par.randomSingles = 100;
    // The index is the number of stars, 0 to 3, and the shares add up to 1. The last entry is the
    // share of random plays that earned three stars.
    stage.par.randomSingleStarShares = {0.95, 0.02, 0.02, 0.01};
    stage.par.randomCuts = 80;
    stage.par.randomCutStarShares = {0.5, 0.2, 0.2, 0.1};
    stage.par.judgedCuts = 40;
    stage.par.longestResultAfterCut = 12;
    stage.solution = std::vector<ScriptedSwipe>{CUT};
    stage.solutionFirstTime.stars = 3;
    stage.solutionRetry.stars = 3;
    // 24 of 32 nudged plays is 75 %, and the rule accepts it. The fault table below uses 23 to
    // fall just short.
    stage.nudges = 32;
    stage.nudgedThreeStarsFirstTime = 24;
    stage.nudgedThreeStarsRetry = 30;
    stage.gradedPlays = 5;
    stage.firstCutRetry = 0.8;
    stage.firstCutFirstTime = 3.4;
    stage.layoutMove = 0.02f;
    stage.solutionFirstTime.finished = stage.solutionRetry.finished = true;
    stage.solutionFirstTime.resultAfterCut = 6;
    stage.solutionRetry.resultAfterCut = 7.5;
    // A cheese block, a pot and a belt, the idea; the belt carries in the solution.
    stage.objects = {Object("Cheese 1", "Cheese", StageObjectList::Cheese), Object("Pot 1", "Pot", StageObjectList::Pot),
                     Object("Conveyor 1", "Conveyor", StageObjectList::Obstacle),
                     Object("Tomato 1", "Tomato", StageObjectList::Ingredient)};
    // The lists kinds, solutionActs and surveyActs run parallel to objects: entry 2 is the
    // conveyor in all of them. Adding an object means adding an entry to each.
    stage.kinds = {ObjectKind::CheeseBlock, ObjectKind::Pot, ObjectKind::Belt, ObjectKind::Ingredient};
    // Acts are stored as unsigned values, so the enum constants need a cast.
    const unsigned cut = static_cast<unsigned>(Act::Cut), scored = static_cast<unsigned>(Act::Scored),
                   touched = static_cast<unsigned>(Act::Touched);
    stage.solutionActs = {cut, scored, touched, scored};
    // The survey saw the same acts as the solution. Tests change one of the two lists to separate
    // the idea rule, which looks at the solution, from the objects rule, which looks at the
    // survey.
    stage.surveyActs = stage.solutionActs;
    stage.ideaText = "belt";
    stage.idea = ParseStageIdea("belt");
    stage.recipe = {CUT};
    stage.recipeVariants = 16;
    // 12 of 16 recipe plays is the 75.0 % that the summary test looks for in the level table.
    stage.recipeThreeStars = 12;
    // The summary test expects an effort of 50 for these five values.
    stage.efforts = {30, 40, 50, 60, 0};
    return stage;
}

// Runs the rule checks and keys their results by rule name. Reading a key that CheckRules did not
// return yields false through operator[], so a misspelt name looks like a failed rule.
std::map<std::string, bool> Marks(const StageFindings& stage) {
    std::map<std::string, bool> marks;
    for (auto& check : CheckRules(stage)) marks[check.key] = check.pass;
    return marks;
}

// One swipe has five values: four coordinates and a time. Each moves up or down by a fixed step,
// which gives 2 to the power of 5, or 32 combinations, exactly the number asked for.
TEST(StageReportTest, OneSwipeHasAllItsCornersEachValueMovedByTheNudge) {
    auto variants = NudgedVariants({CUT}, 32, 1);
    ASSERT_EQ(variants.size(), 32u);
    std::set<std::string> distinct;
    for (auto& variant : variants) {
        ASSERT_EQ(variant.size(), 1u);
        const ScriptedSwipe& s = variant[0];
        // The sign is dropped because either direction is right; what matters is that no value
        // stays put or moves by another amount.
        for (float d : {s.from.x - CUT.from.x, s.from.y - CUT.from.y, s.to.x - CUT.to.x, s.to.y - CUT.to.y})
            EXPECT_NEAR(std::fabs(d), FairStage::NUDGE_COORDINATE, 1e-6);
        EXPECT_NEAR(std::fabs(*s.at - *CUT.at), FairStage::NUDGE_TIME, 1e-9);
        distinct.insert(StageSolver::SwipeText(s));
    }
    // With two possible places for each of five values, 32 different texts mean that every
    // combination came up once.
    EXPECT_EQ(distinct.size(), 32u);
}

TEST(StageReportTest, LongerSolutionsGetDistinctSeededVariantsNeverBeforeTheStart) {
    // The second swipe has no time of its own: it comes the usual gap after the first.
    const std::vector<ScriptedSwipe> solution{{{0, 0}, {1, 1}, 0.1}, {{1, 0}, {0, 1}, std::nullopt}};
    // Two swipes have ten values and so 1024 combinations, far more than the 20 asked for. The
    // last argument is the seed that picks among them.
    auto variants = NudgedVariants(solution, 20, 5);
    ASSERT_EQ(variants.size(), 20u);
    std::set<std::string> distinct;
    for (auto& variant : variants) {
        ASSERT_EQ(variant.size(), 2u);
        // The first swipe comes at 0.1 seconds, close to the start, so only the lower bound of 0
        // is checked here and not the exact step.
        EXPECT_GE(*variant[0].at, 0.0);
        // The second swipe's time is counted from the solution's 0.1 plus the usual gap, not from
        // the first swipe's nudged time. Otherwise the two nudges would add up.
        EXPECT_NEAR(std::fabs(*variant[1].at - (0.1 + DEFAULT_SWIPE_GAP)), FairStage::NUDGE_TIME, 1e-9);
        distinct.insert(StageSolver::SwipeText(variant[0]) + StageSolver::SwipeText(variant[1]));
    }
    EXPECT_EQ(distinct.size(), 20u);
    auto again = NudgedVariants(solution, 20, 5);
    auto other = NudgedVariants(solution, 20, 6);
    // Joins all variants into one text, so that a whole set can be compared in one step, order
    // included.
    auto text = [](const std::vector<std::vector<ScriptedSwipe>>& all) {
        std::string joined;
        for (auto& v : all)
            for (auto& s : v) joined += StageSolver::SwipeText(s);
        return joined;
    };
    // The same seed must give the same variants, so that a report can be repeated; another seed
    // must give others.
    EXPECT_EQ(text(variants), text(again));
    EXPECT_NE(text(variants), text(other));
}

TEST(StageReportTest, MilestoneGapIsTheSmallestStepOverTheLastMilestone) {
    struct Case {
        std::vector<int> milestones;
        std::optional<double> gap;
        bool spaced;
    };
    // For 25, 26, 28 the steps are 1 and 2, so the gap is 1/28, about 0.036. For 150, 165, 200 it
    // is 15/200, or 0.075. The limit of 0.15 itself still passes. With fewer than two milestones
    // there is no step, hence no gap, and the rule fails.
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
        // Comparing has_value first keeps the lines below from reading an empty optional.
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
    // The baseline has to pass every rule first; otherwise a failure below could not be put down
    // to the fault applied.
    const auto fair = Marks(FairFindings());
    for (auto& [key, pass] : fair) EXPECT_TRUE(pass) << key;

    // The lambdas capture nothing, so they convert to plain function pointers and the table needs
    // no std::function.
    struct Fault {
        const char* rule;
        void (*apply)(StageFindings&);
    };
    // A rule appears more than once when it can fail in several ways: "ends" fails for one
    // unfinished cut as well as for a result 31 seconds after the cut, and "rest" fails for a
    // large move as well as for a missing measurement.
    const Fault faults[] = {
        {"solution", [](StageFindings& s) { s.solutionFirstTime.stars = 2; }},
        {"nudges", [](StageFindings& s) { s.nudgedThreeStarsRetry = 23; }},
        {"chance", [](StageFindings& s) { s.par.randomCutStarShares[3] = 0.21; }},
        {"chance", [](StageFindings& s) {  // 10 % is too much from level 2 on
             // The baseline's 0.1 share of random cuts is the fault here. The recipe count drops
             // to 4 of 16, which still meets the recipe rule at level 2.
             s.levelIndex = 2;
             s.recipeThreeStars = 4;
         }},
        {"graded", [](StageFindings& s) { s.gradedPlays = 0; }},
        {"ends", [](StageFindings& s) { s.par.unfinishedCuts = 1; }},
        {"ends", [](StageFindings& s) { s.par.longestResultAfterCut = 31; }},
        {"milestones", [](StageFindings& s) { s.milestones = {37, 39}; }},
        {"rest", [](StageFindings& s) { s.layoutMove = 0.5f; }},
        {"rest", [](StageFindings& s) { s.layoutMove.reset(); }},
        {"wait", [](StageFindings& s) { s.solutionRetry.resultAfterCut = 8.5; }},
        {"wait", [](StageFindings& s) { s.solutionFirstTime.finished = false; }},
        {"idea", [](StageFindings& s) { s.solutionActs[2] = 0; }},  // the belt carried only in other plays
        {"idea", [](StageFindings& s) { s.idea.reset(); }},
        {"idea", [](StageFindings& s) { s.idea = ParseStageIdea("several pots"); }},  // one pot scored
        {"objects", [](StageFindings& s) { s.surveyActs[1] = static_cast<unsigned>(Act::Touched); }},
        {"recipe", [](StageFindings& s) {  // 4 of 16 is too many from level 3 on
             s.levelIndex = 3;
             // At level 3 the baseline's share of 0.1 would fail the chance rule as well, so it is
             // lowered to leave the recipe as the only fault.
             s.par.randomCutStarShares[3] = 0.05;
             s.recipeThreeStars = 4;
         }},
    };
    for (const Fault& fault : faults) {
        // A fresh copy for each fault keeps the faults from adding up.
        StageFindings stage = FairFindings();
        fault.apply(stage);
        // Each mark is compared, not just the expected one: the fault's own rule must fail and all
        // the others must pass.
        for (auto& [key, pass] : Marks(stage)) EXPECT_EQ(pass, key != fault.rule) << fault.rule << " / " << key;
    }

    // Without a recorded solution, what rests on it fails, the rest stands.
    StageFindings unsolved = FairFindings();
    // Only the solution is removed; the star counts and nudge results measured with it stay. The
    // rules must therefore look at the solution itself and not just at those numbers.
    unsolved.solution.reset();
    auto marks = Marks(unsolved);
    EXPECT_FALSE(marks["solution"]);
    EXPECT_FALSE(marks["nudges"]);
    EXPECT_FALSE(marks["rest"]);
    EXPECT_TRUE(marks["milestones"]);
}

TEST(StageReportTest, TrickIdeasNeedTheChangedSolutionToLoseItsThreeStars) {
    struct Case {
        const char* idea;
        std::vector<int> trickStars;  // of the changed plays
        bool pass;
    };
    // The trick holds only if at least one changed play was made and none of them kept three
    // stars. With 1 and 3 stars the second play still succeeds, so the idea is not needed. An
    // empty list proves nothing and fails.
    const Case cases[] = {
        {"order", {2}, true},     {"order", {3}, false}, {"timing", {0, 2}, true}, {"timing", {1, 3}, false},
        {"tilt", {0}, true},      {"order", {}, false},  // one cut has no order to change
    };
    for (const Case& c : cases) {
        StageFindings stage = FairFindings();
        stage.ideaText = c.idea;
        stage.idea = ParseStageIdea(c.idea);
        for (int stars : c.trickStars) {
            StageFindings::TrickPlay play{"changed", {}};
            play.outcome.stars = stars;
            stage.trickPlays.push_back(play);
        }
        auto marks = Marks(stage);
        EXPECT_EQ(marks["trick"], c.pass) << c.idea << " " << c.trickStars.size();
        // For these ideas the idea rule follows the trick rule, so both marks must agree.
        EXPECT_EQ(marks["idea"], c.pass) << c.idea;
    }
    // A stage whose idea is the pot cover may wait one lid cycle longer.
    StageFindings lid = FairFindings();
    // Half a second less than the longer limit but still over the usual 8 seconds, so the same
    // wait fails for a belt and passes for a pot cover. The stage's objects include no cover: the
    // idea alone grants the extra time.
    lid.solutionRetry.resultAfterCut = 8 + FairStage::LidCycleSeconds() - 0.5;
    EXPECT_FALSE(Marks(lid)["wait"]);
    lid.idea = ParseStageIdea("pot cover");
    EXPECT_TRUE(Marks(lid)["wait"]);
}

TEST(StageReportTest, RecipeSwipesCutBesideEachIngredientBlockByBlockAndClearTheTestStage) {
    GamePlayEnvironment env;
    // Two blocks; on the left one a tomato left of its middle and a potato right of it.
    LevelData stage;
    stage.levelNumber = 1;
    // The right block comes first in the list and the potato before the tomato, yet the tomato's
    // swipe is expected first. The order of the swipes thus comes from positions, not from the
    // order of the lists.
    stage.listCheeseSourceData = {{"Cheese", {1.5f, 2}, {1, 1}}, {"Cheese", {-1, 2}, {1.5f, 1}}};
    stage.listIngredientData = {Ingredient("Potato", {-0.4f, 2.7f}), Ingredient("Tomato", {-1.6f, 2.7f}),
                                Ingredient("Carrot", {1.5f, 4.5f})};
    auto swipes = RecipeSwipes(stage);
    // Only the two ingredients resting on the left block get a swipe; the right block has nothing
    // lying on it and gets none.
    ASSERT_EQ(swipes.size(), 2u) << "the carrot floats above its block";
    // The left block is centred at -1 and the tomato lies at -1.6, so the cut has to start between
    // the two.
    EXPECT_LT(swipes[0].from.x, -1.0f);  // beside the tomato, towards the middle: on its right
    EXPECT_GT(swipes[0].from.x, -1.6f);
    EXPECT_GT(swipes[0].to.x, swipes[0].from.x);  // leaning away from it
    EXPECT_LT(swipes[1].from.x, -0.4f);           // beside the potato, on its left
    EXPECT_LT(swipes[1].to.x, swipes[1].from.x);
    // Cuts follow one another at a fixed spacing, so the second comes one SPACING after the first.
    EXPECT_DOUBLE_EQ(*swipes[0].at, RecipePlay::FIRST_CUT);
    EXPECT_DOUBLE_EQ(*swipes[1].at, RecipePlay::FIRST_CUT + RecipePlay::SPACING);
    for (auto& swipe : swipes) {
        // The swipe runs upwards, starting below the block's lower part and ending above its upper
        // part.
        EXPECT_LT(swipe.from.y, 2 - 0.4f);  // through the whole block
        EXPECT_GT(swipe.to.y, 2 + 0.4f);
    }
    auto varied = VariedSwipes(swipes, RecipePlay::VARIANTS, 3);
    ASSERT_EQ(varied.size(), 16u);
    // Asking for one variant gives the same first variant as asking for 16, so the count does not
    // disturb the seeded draws.
    EXPECT_EQ(StageSolver::SwipeText(VariedSwipes(swipes, 1, 3)[0][1]), StageSolver::SwipeText(varied[0][1]));
    for (auto& variant : varied)
        for (size_t i = 0; i < swipes.size(); ++i) {
            // Unlike the nudges, which move by an exact step, these values may move by any amount
            // up to the limit.
            EXPECT_LE(std::fabs(variant[i].from.x - swipes[i].from.x), RecipePlay::VARY_POSITION + 1e-6);
            EXPECT_LE(std::fabs(*variant[i].at - *swipes[i].at), RecipePlay::VARY_TIME + 1e-9);
        }

    // The test level's first stage: the tomato falls into the pot.
    auto testStage = LevelManager::GetStageData(1);
    ASSERT_TRUE(testStage);
    StageRunOptions run;
    run.globalStage = 1;
    run.levelsFile = env.LevelsFile();
    run.seconds = 15;
    // Here the recipe is played through the real stage simulation, which ties the geometry checked
    // above to an actual result.
    run.swipes = RecipeSwipes(*testStage);
    ASSERT_EQ(run.swipes.size(), 1u);
    EXPECT_EQ(RunStage(run).stars, 3);
}

TEST(StageReportTest, ObjectsAreClassifiedAndAnUnknownIdNamesTheStageAndTheObject) {
    LevelData stage;
    stage.levelNumber = 12;
    // A tall block with a cabbage leaning on its left side: a cheese wall.
    stage.listCheeseSourceData = {{"Cheese", {0.65f, 0.95f}, {0.5f, 1.5f}}};
    // The expected kinds below come in the order cheese, pot, obstacles, ingredients, whatever
    // order the lists are filled in here.
    stage.listPotTargetData = {{"Pot", {0, -3.5f}, {1, 1}}};
    stage.listObstacleData = {Obstacle("PotCover"), Obstacle("ShelfLong")};
    stage.listIngredientData = {Ingredient("Cabbage", {-0.2f, 1.5f})};
    auto kinds = ClassifyStageObjects(stage, StageObjects(stage));
    ASSERT_TRUE(kinds) << kinds.ErrorText();
    EXPECT_EQ(*kinds, (std::vector<ObjectKind>{ObjectKind::CheeseWall, ObjectKind::Pot, ObjectKind::PotCover,
                                               ObjectKind::Shelf, ObjectKind::Ingredient}));

    // It becomes the third obstacle, after the cover and the shelf, so the message has to name
    // index 2.
    stage.listObstacleData.push_back(Obstacle("Trampoline"));
    auto unknown = ClassifyStageObjects(stage, StageObjects(stage));
    ASSERT_FALSE(unknown);
    EXPECT_EQ(unknown.ErrorText(),
              "stage 12: listObstacleData[2] names \"Trampoline\", an object the report cannot classify");
    RecordedSolution solution;
    solution.idea = "trampoline";
    // The unknown object has to go first, so that the idea is the only thing left for PrepareStage
    // to refuse.
    stage.listObstacleData.pop_back();
    auto badIdea = PrepareStage(stage, solution);
    ASSERT_FALSE(badIdea);
    // Only the start of the message is compared, up to the first known idea, so the list of ideas
    // can grow without changing this test.
    EXPECT_EQ(badIdea.ErrorText().rfind("stage 12: the idea \"trampoline\" is none the report knows (belt, ", 0), 0u)
        << badIdea.ErrorText();
}

TEST(StageReportTest, SummaryNamesTheFailingStagesOfEachRule) {
    // Two stages on different levels: stage 7 meets every rule, while stage 8 has a milestone gap
    // of 1/28 and is the only one named as failing that rule.
    StageFindings fair = FairFindings();
    StageFindings close = FairFindings();
    close.stage = 8;
    close.milestones = {25, 26, 28};
    close.thumbnail = "stages/8.png";
    close.levelIndex = 1;
    close.efforts = {10, 10, 10, 10, 10};  // easier than level 0's stage
    // 4 of 16 is 25 %, under the 50 % a level 1 stage needs, so the level table must show a
    // failure.
    close.recipeThreeStars = 4;
    // Stage 9 is passed only as an error text, so it must appear in the page without findings of
    // its own.
    std::string page = WriteStageReport({fair, close}, {"LevelsData.json", "cheesepot-report", 8, 4, 1, 32},
                                        {{9, "stage 9: listObstacleData[0] names \"Trampoline\", an object the report cannot classify"}},
                                        "stages/chart.png");
    EXPECT_NE(page.find("(milestones) | 1 / 2 | 8 |"), std::string::npos) << page;
    EXPECT_NE(page.find("| 0 | 1 | 75.0 % | 50 | pass: 1 of 1 stages at least 50 % | — |"), std::string::npos) << page;
    // The second failure in this row is about the order of levels: an effort of 10 at level 1 is
    // below the 50 of level 0.
    EXPECT_NE(page.find("| 1 | 1 | 25.0 % | 10 | **FAIL**: 0 of 1 stages at least 50 % | **FAIL** (level 0: 50) |"),
              std::string::npos);
    EXPECT_NE(page.find("- stage 9: listObstacleData[0] names \"Trampoline\""), std::string::npos);
    EXPECT_NE(page.find("](stages/chart.png)"), std::string::npos);
    EXPECT_NE(page.find("(solution) | 2 / 2 | — |"), std::string::npos) << page;
    EXPECT_NE(page.find("Stages meeting every rule: 7."), std::string::npos) << page;
    EXPECT_NE(page.find("![Stage 8](stages/8.png)"), std::string::npos);
    EXPECT_NE(page.find("## Stage 7"), std::string::npos);
}

TEST(StageReportTest, RecordedSolutionsAreReadByStageAndABrokenFileIsRefused) {
    GamePlayEnvironment env;
    auto folder = env.Scratch() / "solutions";
    std::filesystem::create_directories(folder);
    // The temporary stream is closed at the end of the statement, so the file is complete before
    // it is loaded.
    std::ofstream(folder / "a.json") << R"([{"stage": 3, "swipes": ["0,1,2,3@0.8", "1,1,1,2"], "seconds": 30}])";
    auto solutions = LoadRecordedSolutions(folder);
    ASSERT_TRUE(solutions) << solutions.ErrorText();
    ASSERT_EQ(solutions->count(3), 1u);
    EXPECT_EQ(solutions->at(3).swipes.size(), 2u);
    // A swipe written without an @ part has no time of its own, and its time stays empty instead
    // of becoming 0.
    EXPECT_FALSE(solutions->at(3).swipes[1].at);
    EXPECT_EQ(solutions->at(3).seconds, 30);

    // This swipe has three numbers instead of four. The file a.json is still good, yet the load of
    // the whole folder is refused, so a broken record cannot go missing unnoticed.
    std::ofstream(folder / "b.json") << R"([{"stage": 4, "swipes": ["0,1,2"]}])";
    EXPECT_FALSE(LoadRecordedSolutions(folder));
    EXPECT_FALSE(LoadRecordedSolutions(env.Scratch() / "none"));
}

TEST(StageReportTest, AStageNamingAnUnknownObjectIsLeftOutInOneLineAndTheOthersAreWritten) {
    GamePlayEnvironment env;
    const auto root = std::filesystem::path(__FILE__).parent_path().parent_path().parent_path();
    const std::string shipped = test_support::ReadWholeFile(root / "assets/Levels/LevelsData.json");
    // Records in the level file end with a semicolon, so the text before the first one is a single
    // JSON object.
    auto good = nlohmann::ordered_json::parse(shipped.substr(0, shipped.find(';')));
    // The second stage is a copy of the first with another number and one unknown obstacle, so
    // that obstacle is the reason it is left out.
    auto bad = good;
    bad["levelNumber"] = 2;
    bad["listObstacleData"] = nlohmann::json::array({{{"id", "Trampoline"},
                                                      {"position", {{"x", 0}, {"y", 0}}},
                                                      {"rotation", {{"x", 0}, {"y", 0}, {"z", 0}, {"w", 1}}},
                                                      {"scale", {{"x", 1}, {"y", 1}}},
                                                      {"rotateDirection", 0},
                                                      {"rotatingSpeed", 0}}});
    auto levels = env.Scratch().Write("Levels.json", good.dump() + ";\n" + bad.dump() + ";\n");
    std::filesystem::create_directories(env.Scratch() / "solutions");
    env.Scratch().Write("solutions/a.json", R"([{"stage": 1, "idea": "tilt", "swipes": ["0.25,0.37,0.55,2.07@3.00"]}])");
    const auto out = env.Scratch() / "report" / "stages.md";
    // A small budget, one nudge and no effort seeds keep the run short; the test is about which
    // stages are written, not how well they do.
    auto run = test_support::RunProgram(CHEESEPOT_REPORT_PROGRAM,
                                        {"--levels", levels.string(), "--solutions", (env.Scratch() / "solutions").string(),
                                         "--budget", "0.1", "--threads", "4", "--nudges", "1", "--effort-seeds", "0",
                                         "--out", out.string()},
                                        env.Scratch().Path());
    // Leaving out a stage makes the exit code 1 although the page is written, so a script notices
    // it.
    EXPECT_EQ(run.code, 1) << run.err;
    EXPECT_NE(run.err.find("cheesepot-report: stage 2: listObstacleData[0] names \"Trampoline\", an object the report "
                           "cannot classify; the stage is left out\n"),
              std::string::npos)
        << run.err;
    const std::string page = test_support::ReadWholeFile(out);
    EXPECT_NE(page.find("## Stage 1"), std::string::npos);
    EXPECT_EQ(page.find("## Stage 2"), std::string::npos);
    EXPECT_NE(page.find("### Stages not surveyed"), std::string::npos);
    // The test does not create the report folder, so the program has to make it along with the
    // stages folder for the pictures.
    EXPECT_TRUE(std::filesystem::is_regular_file(out.parent_path() / "stages" / "chart.png"));
}

}  // namespace
}  // namespace cheesepot::test
