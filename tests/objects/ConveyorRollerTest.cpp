/*
 * Turns the rollers of placed conveyors and reads their local Z angles back after a known stretch
 * of time. The rollers are bare child objects, because only their transforms matter here. Speeds
 * are in degrees per second, and a belt set to Right turns its rollers towards negative angles.
 * The tests also cover when the set of rollers is taken and that the routines which turn them stop
 * with the conveyor.
 */
#include "ObstacleFixture.h"
#include "objects/ConveyorController.h"

namespace cheesepot::obstacles_test {
namespace {

class ConveyorRollerTest : public ObstacleTest {
protected:
    // A conveyor template with two rollers, the second with a bolt of its own.
    Template ConveyorTemplate(float speed) {
        auto belt = BlockTemplate("Conveyor", {4, 0.5f});
        belt->SetTag(std::string(Consts::OBSTACLE_TAG));
        belt->AddComponent<ConveyorController>()->rotateSpeed = speed;
        for (const char* name : {"Roller A", "Roller B"}) {
            auto roller = GameObject::CreateTemplate(name);
            roller->transform().SetParent(&belt->transform(), false);
        }
        auto bolt = GameObject::CreateTemplate("Bolt");
        // An angle other than zero, so that a bolt left alone can be told from one that was reset.
        bolt->transform().SetLocalEulerZ(10);
        bolt->transform().SetParent(belt->transform().GetChild(1), false);
        return belt;
    }
};

TEST_F(ConveyorRollerTest, TurnsEachDirectChildAtTheSpeedInTheBeltsSense) {
    struct Case {
        RotateDirection direction;
        float degreesAfterOneSecond;
    };
    for (Case c : {Case{RotateDirection::Right, -100}, Case{RotateDirection::Left, 100}}) {
        // Handed over as the stage builder does: on the copy, before its set-up.
        GameObject* conveyor = Scene().Instantiate(*ConveyorTemplate(0), {0, 0, 0}, 0, nullptr, [&](GameObject& copy) {
            // Looked up by the base type, which finds the ConveyorController. The template's speed
            // is 0, so the rollers would stand still if this call had no effect.
            copy.GetComponent<RotatingObstacle>()->SetRotation(c.direction, 100);
        });
        // Sixty frames of 1/60 s make one second, so a speed of 100 gives 100 degrees.
        eng.RunFrames(60, 1.0f / 60.0f);
        Transform& t = conveyor->transform();
        EXPECT_NEAR(t.GetChild(0)->LocalEulerZ(), c.degreesAfterOneSecond, 0.01f);
        EXPECT_NEAR(t.GetChild(1)->LocalEulerZ(), c.degreesAfterOneSecond, 0.01f);
        EXPECT_FLOAT_EQ(t.GetChild(1)->GetChild(0)->LocalEulerZ(), 10) << "only direct children turn";
        EXPECT_FLOAT_EQ(t.LocalEulerZ(), 0) << "the belt itself stays";
        DestroyImmediate(conveyor);
    }
}

TEST_F(ConveyorRollerTest, FollowsTheFrameTimeAndKeepsTurningForHours) {
    GameObject* conveyor = Place(ConveyorTemplate(90), {0, 0});
    Transform* roller = conveyor->transform().GetChild(0);
    eng.Frame(0.1f);
    EXPECT_NEAR(roller->LocalEulerZ(), -9, 1e-4f);
    eng.Frame(0.3f);
    // At 90 degrees per second, 0.3 s adds -27 to the -9 of the first frame.
    EXPECT_NEAR(roller->LocalEulerZ(), -36, 1e-4f);
    // An hour of long frames: the angle stays within one turn and keeps its precision.
    eng.RunFrames(12000, 0.3f);
    // 12000 frames of 0.3 s are 3600 s, or 324000 degrees: exactly 900 turns, so the roller should
    // be back near -36.
    const float angle = roller->LocalEulerZ();
    EXPECT_GT(angle, -360.0f);
    EXPECT_LE(angle, 0.0f);
    eng.Frame(0.1f);
    float turned = roller->LocalEulerZ() - angle;
    // A step past -360 wraps round: from -355 to -4 the plain difference is +351, and taking off
    // 360 gives the true -9.
    if (turned > 180) turned -= 360;
    EXPECT_NEAR(turned, -9, 1e-3f);
}

TEST_F(ConveyorRollerTest, RollersGoneOrAddedLaterDoNotDisturbIt) {
    GameObject* conveyor = Place(ConveyorTemplate(100), {0, 0});
    eng.Frame(0.1f);
    DestroyImmediate(&conveyor->transform().GetChild(0)->gameObject());
    GameObject* late = Scene().CreateGameObject("Late roller", &conveyor->transform());
    eng.RunFrames(5, 0.1f);
    // Index 0 is now Roller B, as the first child is gone. It made 10 degrees in the first frame
    // and 50 in the five after it.
    EXPECT_NEAR(conveyor->transform().GetChild(0)->LocalEulerZ(), -60, 1e-3f) << "the remaining roller goes on";
    EXPECT_FLOAT_EQ(late->transform().LocalEulerZ(), 0) << "rollers are taken at set-up";
}

TEST_F(ConveyorRollerTest, TemplateCopiesKeepTheSettingsAndTheRoutinesEndWithTheBelt) {
    auto original = ConveyorTemplate(100);
    original->GetComponent<ConveyorController>()->rotateDirection = RotateDirection::Left;
    GameObject* conveyor = Place(original, {0, 0});
    eng.Frame(0.1f);
    EXPECT_NEAR(conveyor->transform().GetChild(0)->LocalEulerZ(), 10, 1e-4f);
    const size_t routines = eng.Routines().Count();
    // A lower bound only, since the count covers the whole engine; the exact check is the drop by
    // two, one routine for each roller, once the belt is gone.
    EXPECT_GE(routines, 2u);
    DestroyImmediate(conveyor);
    eng.RunFrames(2, 0.1f);
    EXPECT_EQ(eng.Routines().Count(), routines - 2);
}

}  // namespace
}  // namespace cheesepot::obstacles_test
