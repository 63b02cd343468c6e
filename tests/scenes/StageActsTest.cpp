// What the stage's objects did in a play, as the stage runner records it: one small stage per
// kind of object, where an ingredient falls onto it (or a cut sends drops or an ingredient there).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "objects/StageActivity.h"
#include "scenes/StageRunner.h"
#include "support/Scratch.h"
#include "GamePlayFixture.h"

namespace cheesepot::test {
namespace {

// Each stage has a small cheese block out of the way (or the one the swipe cuts) and a pot below.
constexpr const char* ACT_LEVELS =
    R"({"levelNumber":1,"listCheeseSourceData":[{"id":"Cheese","position":{"x":-2.0,"y":4.0},"scale":{"x":0.5,"y":0.5}}],"listPotTargetData":[{"id":"Pot","position":{"x":0,"y":-3.5},"scale":{"x":1,"y":1}}],"listObstacleData":[{"id":"Conveyor","position":{"x":0,"y":0},"rotation":{"x":0,"y":0,"z":0,"w":1},"scale":{"x":1,"y":1},"rotateDirection":0,"rotatingSpeed":100}],"listIngredientData":[{"id":"Tomato","position":{"x":0,"y":1},"rotation":{"x":0,"y":0,"z":0,"w":1},"scale":{"x":1,"y":1}}],"listHandTutorialData":[],"scoreString":"10,15,20","backgroundColor":"40A4EE","openningText":"t","tutorialText":""};)" "\n"
    R"({"levelNumber":2,"listCheeseSourceData":[{"id":"Cheese","position":{"x":-2.0,"y":4.0},"scale":{"x":0.5,"y":0.5}}],"listPotTargetData":[{"id":"Pot","position":{"x":0,"y":-3.5},"scale":{"x":1,"y":1}}],"listObstacleData":[{"id":"HotPlate","position":{"x":0,"y":0},"rotation":{"x":0,"y":0,"z":-0.19,"w":0.98},"scale":{"x":1,"y":1},"rotateDirection":0,"rotatingSpeed":0}],"listIngredientData":[{"id":"Tomato","position":{"x":0,"y":1},"rotation":{"x":0,"y":0,"z":0,"w":1},"scale":{"x":1,"y":1}}],"listHandTutorialData":[],"scoreString":"10,15,20","backgroundColor":"40A4EE","openningText":"t","tutorialText":""};)" "\n"
    R"({"levelNumber":3,"listCheeseSourceData":[{"id":"Cheese","position":{"x":-2.0,"y":4.0},"scale":{"x":0.5,"y":0.5}}],"listPotTargetData":[{"id":"Pot","position":{"x":0,"y":-3.5},"scale":{"x":1,"y":1}}],"listObstacleData":[{"id":"Knife","position":{"x":0,"y":0},"rotation":{"x":0,"y":0,"z":0,"w":1},"scale":{"x":1,"y":1},"rotateDirection":0,"rotatingSpeed":0}],"listIngredientData":[{"id":"Tomato","position":{"x":0,"y":1.2},"rotation":{"x":0,"y":0,"z":0,"w":1},"scale":{"x":1,"y":1}}],"listHandTutorialData":[],"scoreString":"10,15,20","backgroundColor":"40A4EE","openningText":"t","tutorialText":""};)" "\n"
    R"({"levelNumber":4,"listCheeseSourceData":[{"id":"Cheese","position":{"x":-2.0,"y":4.0},"scale":{"x":0.5,"y":0.5}}],"listPotTargetData":[{"id":"Pot","position":{"x":0,"y":-3.5},"scale":{"x":1,"y":1}}],"listObstacleData":[{"id":"Fondue","position":{"x":0,"y":-1},"rotation":{"x":0,"y":0,"z":0,"w":1},"scale":{"x":1,"y":1},"rotateDirection":0,"rotatingSpeed":0}],"listIngredientData":[{"id":"Tomato","position":{"x":0,"y":1},"rotation":{"x":0,"y":0,"z":0,"w":1},"scale":{"x":1,"y":1}}],"listHandTutorialData":[],"scoreString":"10,15,20","backgroundColor":"40A4EE","openningText":"t","tutorialText":""};)" "\n"
    R"({"levelNumber":5,"listCheeseSourceData":[{"id":"Cheese","position":{"x":-2.0,"y":4.0},"scale":{"x":0.5,"y":0.5}}],"listPotTargetData":[{"id":"Pot","position":{"x":0,"y":-3.5},"scale":{"x":1,"y":1}}],"listObstacleData":[{"id":"Shelf","position":{"x":0,"y":0},"rotation":{"x":0,"y":0,"z":0,"w":1},"scale":{"x":1,"y":1},"rotateDirection":0,"rotatingSpeed":0}],"listIngredientData":[{"id":"Tomato","position":{"x":0,"y":1},"rotation":{"x":0,"y":0,"z":0,"w":1},"scale":{"x":1,"y":1}}],"listHandTutorialData":[],"scoreString":"10,15,20","backgroundColor":"40A4EE","openningText":"t","tutorialText":""};)" "\n"
    R"({"levelNumber":6,"listCheeseSourceData":[{"id":"Cheese","position":{"x":-2.0,"y":4.0},"scale":{"x":0.5,"y":0.5}}],"listPotTargetData":[{"id":"Pot","position":{"x":0,"y":-3.5},"scale":{"x":1,"y":1}}],"listObstacleData":[{"id":"Wall","position":{"x":0,"y":0},"rotation":{"x":0,"y":0,"z":0,"w":1},"scale":{"x":1,"y":1},"rotateDirection":0,"rotatingSpeed":0}],"listIngredientData":[{"id":"Tomato","position":{"x":0,"y":2},"rotation":{"x":0,"y":0,"z":0,"w":1},"scale":{"x":1,"y":1}}],"listHandTutorialData":[],"scoreString":"10,15,20","backgroundColor":"40A4EE","openningText":"t","tutorialText":""};)" "\n"
    R"({"levelNumber":7,"listCheeseSourceData":[{"id":"Cheese","position":{"x":0,"y":2.25},"scale":{"x":1,"y":1}}],"listPotTargetData":[{"id":"Pot","position":{"x":0,"y":-3.5},"scale":{"x":1,"y":1}}],"listObstacleData":[{"id":"CheeseClone","position":{"x":0,"y":0.6},"rotation":{"x":0,"y":0,"z":0,"w":1},"scale":{"x":1,"y":1},"rotateDirection":0,"rotatingSpeed":0},{"id":"Shelf","position":{"x":2,"y":-1},"rotation":{"x":0,"y":0,"z":0,"w":1},"scale":{"x":1,"y":1},"rotateDirection":0,"rotatingSpeed":0}],"listIngredientData":[{"id":"Tomato","position":{"x":2,"y":-0.6},"rotation":{"x":0,"y":0,"z":0,"w":1},"scale":{"x":1,"y":1}}],"listHandTutorialData":[],"scoreString":"10,15,20","backgroundColor":"40A4EE","openningText":"t","tutorialText":""};)" "\n"
    R"({"levelNumber":8,"listCheeseSourceData":[{"id":"Cheese","position":{"x":-2.0,"y":4.0},"scale":{"x":0.5,"y":0.5}}],"listPotTargetData":[{"id":"Pot","position":{"x":0,"y":-3.5},"scale":{"x":1,"y":1}}],"listObstacleData":[{"id":"CheeseShower","position":{"x":0,"y":2.5},"rotation":{"x":0,"y":0,"z":0,"w":1},"scale":{"x":1,"y":1},"rotateDirection":0,"rotatingSpeed":0},{"id":"Shelf","position":{"x":0,"y":-0.5},"rotation":{"x":0,"y":0,"z":0,"w":1},"scale":{"x":1,"y":1},"rotateDirection":0,"rotatingSpeed":0}],"listIngredientData":[{"id":"Tomato","position":{"x":0,"y":0},"rotation":{"x":0,"y":0,"z":0,"w":1},"scale":{"x":1,"y":1}}],"listHandTutorialData":[],"scoreString":"10,15,20","backgroundColor":"40A4EE","openningText":"t","tutorialText":""};)" "\n"
    R"({"levelNumber":9,"listCheeseSourceData":[{"id":"Cheese","position":{"x":-2.0,"y":4.0},"scale":{"x":0.5,"y":0.5}}],"listPotTargetData":[{"id":"Pot","position":{"x":0,"y":-3.5},"scale":{"x":1,"y":1}}],"listObstacleData":[],"listIngredientData":[{"id":"Tomato","position":{"x":0,"y":-2},"rotation":{"x":0,"y":0,"z":0,"w":1},"scale":{"x":1,"y":1}}],"listHandTutorialData":[],"scoreString":"10,15,20","backgroundColor":"40A4EE","openningText":"t","tutorialText":""};)" "\n"
    R"({"levelNumber":10,"listCheeseSourceData":[{"id":"Cheese","position":{"x":-2.0,"y":4.0},"scale":{"x":0.5,"y":0.5}}],"listPotTargetData":[{"id":"Pot","position":{"x":0,"y":-3.5},"scale":{"x":1,"y":1}}],"listObstacleData":[{"id":"PotCover","position":{"x":0,"y":-2.76},"rotation":{"x":0,"y":0,"z":0,"w":1},"scale":{"x":1,"y":1},"rotateDirection":0,"rotatingSpeed":0}],"listIngredientData":[{"id":"Tomato","position":{"x":0,"y":-1},"rotation":{"x":0,"y":0,"z":0,"w":1},"scale":{"x":1,"y":1}}],"listHandTutorialData":[],"scoreString":"10,15,20","backgroundColor":"40A4EE","openningText":"t","tutorialText":""};)" "\n"
    R"({"levelNumber":11,"listCheeseSourceData":[{"id":"Cheese","position":{"x":0,"y":2},"scale":{"x":1,"y":1}}],"listPotTargetData":[{"id":"Pot","position":{"x":0,"y":-3.5},"scale":{"x":1,"y":1}}],"listObstacleData":[{"id":"PotCover","position":{"x":0,"y":-2.76},"rotation":{"x":0,"y":0,"z":0,"w":1},"scale":{"x":1,"y":1},"rotateDirection":0,"rotatingSpeed":0}],"listIngredientData":[{"id":"Tomato","position":{"x":0,"y":2.7},"rotation":{"x":0,"y":0,"z":0,"w":1},"scale":{"x":1,"y":1}}],"listHandTutorialData":[],"scoreString":"10,15,20","backgroundColor":"40A4EE","openningText":"t","tutorialText":""};)" "\n";

// One expectation about one play: which stage of ACT_LEVELS to run, with what cut, and what a
// given object must have done in it. Several cases may share a stage to look at different objects,
// as the knife and the tomato do in stage 3.
struct ActCase {
    int stage;
    const char* swipe;  // none: the ingredient falls by itself
    // Compared letter for letter with the runner's labels, which join the object's kind and a
    // number, as in "Shelf 1".
    const char* label;
    // A single flag. The runner records an object's acts as a mask of such flags.
    Act act;
};

// Serves both the parameterised test and the plain TEST_F below. Its helpers therefore take what
// they need as arguments: GetParam may only be called where there is a parameter, and the plain
// test has none.
class StageActsTest : public ::testing::TestWithParam<ActCase> {
protected:
    // GoogleTest builds a new fixture for each test, so the levels file is written afresh for each
    // case. m_env is a member and thus ready before this body asks it for the scratch folder.
    StageActsTest() { m_levels = m_env.Scratch().Write("Acts.json", ACT_LEVELS); }
    // Reads only the stage and the swipe of the case. The label and the act are for the caller to
    // check afterwards, so a caller that wants just the play can fill them with anything.
    StageRunResult Run(const ActCase& c) const {
        StageRunOptions options;
        options.globalStage = c.stage;
        options.levelsFile = m_levels;
        options.seconds = 9;
        // The result is dereferenced without a check, so the text must be one that ParseSwipe
        // accepts. A null swipe never gets here and leaves the play without a cut.
        if (c.swipe) options.swipes.push_back(*ParseSwipe(c.swipe));
        return RunStage(options);
    }
    // Returns the mask of the first object with this label. acts runs parallel to objects: the
    // entry at i belongs to the object at i.
    static unsigned ActsOf(const StageRunResult& run, const std::string& label) {
        for (size_t i = 0; i < run.objects.size(); ++i)
            if (run.objects[i].label == label) return run.acts.at(i);
        // Returning 0 alone would look like an object that did nothing, and a mistyped label would
        // pass the checks for quiet objects. Recording a failure prevents that and still lets the
        // test finish.
        ADD_FAILURE() << "no object " << label;
        return 0;
    }

    GamePlayEnvironment m_env;
    std::filesystem::path m_levels;
};

// Plays the case's stage once and looks for one flag. The whole result is printed on failure,
// since the other objects' acts usually tell where the ingredient or the cheese went instead.
TEST_P(StageActsTest, TheObjectActs) {
    const ActCase& c = GetParam();
    StageRunResult run = Run(c);
    // ActsOf uses an index found in objects to read acts, so the lengths have to agree before it
    // is called.
    ASSERT_EQ(run.acts.size(), run.objects.size());
    // Tests one bit, not the whole mask: an object that was touched as well as cooked still
    // satisfies a case that asks for Cooked.
    EXPECT_TRUE(ActsOf(run, c.label) & static_cast<unsigned>(c.act))
        << c.label << " did not " << ActName(c.act) << ": " << run.ToJson();
}

// The swipes fit the cheese of their stage. In stage 7 the line from (-0.9, 2.6) to (0.9, 1.9) has
// its middle at (0, 2.25), exactly where the cheese is centred. In stage 11 the line passes x =
// 0.31 at the cheese's height of 2, so it cuts to the right of the centre. Stages 10 and 11 have
// the same pot cover in the same place; what sets them apart is the cut and where the tomato
// starts. Names end in the case's index because stages repeat: the two cases of stage 3 become
// Stage3_2 and Stage3_3. Labels contain spaces, which test names may not.
INSTANTIATE_TEST_SUITE_P(
    EveryKind, StageActsTest,
    ::testing::Values(ActCase{1, nullptr, "Conveyor 1", Act::Touched}, ActCase{2, nullptr, "HotPlate 1", Act::Cooked},
                      ActCase{3, nullptr, "Knife 1", Act::Cut}, ActCase{3, nullptr, "Tomato 1", Act::Cut},
                      ActCase{4, nullptr, "Fondue 1", Act::Touched}, ActCase{5, nullptr, "Shelf 1", Act::Touched},
                      ActCase{6, nullptr, "Wall 1", Act::Touched},
                      ActCase{7, "-0.9,2.6,0.9,1.9@3.0", "CheeseClone 1", Act::Copied},
                      ActCase{7, "-0.9,2.6,0.9,1.9@3.0", "Cheese 1", Act::Cut},
                      ActCase{8, nullptr, "CheeseShower 1", Act::Touched}, ActCase{9, nullptr, "Pot 1", Act::Scored},
                      ActCase{10, nullptr, "PotCover 1", Act::Touched},
                      ActCase{11, "0.2,1.5,0.5,2.9@3.0", "PotCover 1", Act::LetThrough}),
    [](const auto& tested) { return "Stage" + std::to_string(tested.param.stage) + "_" + std::to_string(tested.index); });

// Stage 7 suits this because it has both kinds of object in one play: the cheese, the clone and
// the shelf act, while the pot and the tomato do not.
TEST_F(StageActsTest, ObjectsThatDidNothingStayQuietAndTheLineListsOnlyWhatActed) {
    // The empty label and Act::Cut only fill the struct, as Run does not look at them.
    StageRunResult run = Run({7, "-0.9,2.6,0.9,1.9@3.0", "", Act::Cut});
    // The whole mask is compared here, so a flag of any kind on the pot fails the test, not just
    // Scored.
    EXPECT_EQ(ActsOf(run, "Pot 1"), 0u);
    // The tomato starts at y = -0.6, just above the shelf at y = -1 and two units to the side of
    // the cheese. It comes to touch the shelf, but that contact is recorded for the shelf alone
    // and leaves the tomato's mask empty.
    EXPECT_EQ(ActsOf(run, "Tomato 1"), 0u);
    const std::string json = run.ToJson();
    // The text is matched as a whole, so the order of the objects and the spelling of the acts
    // count too. The closing brace shows that no further object is listed, and the brackets that
    // none of the three has a second act. A new kind of act recorded in this play would therefore
    // change the expected line.
    EXPECT_NE(json.find(R"("acted":{"Cheese 1":["cut"],"CheeseClone 1":["copied"],"Shelf 1":["touched"]})"),
              std::string::npos)
        << json;
}

}  // namespace
}  // namespace cheesepot::test
