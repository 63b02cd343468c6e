// The authoring capture and the writes to the authoring copy, on a scratch asset folder.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "StageDataFixture.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Image.h"
#include "engine/platform/Resources.h"
#include "engine/render/Camera.h"
#include "stagedata/Consts.h"
#include "stagedata/LevelFile.h"
#include "stagedata/LevelManager.h"
#include "stagedata/StageCatalogues.h"

namespace cheesepot::test {
namespace {

// Plain storage behind the RotatingObstacle interface: what SetRotation takes is what the getters
// give, so the capture test can expect the exact direction and speed back.
struct Belt : engine::BehaviourOf<Belt>, RotatingObstacle {
    RotateDirection direction = RotateDirection::Right;
    float speed = 0;
    void SetRotation(RotateDirection d, float s) override {
        direction = d;
        speed = s;
    }
    RotateDirection RotationDirection() const override { return direction; }
    float RotationSpeed() const override { return speed; }
};
// The colour starts empty. A test fills it to see the backdrop's colour, and not the white
// default, reach the captured stage.
struct Backdrop : engine::BehaviourOf<Backdrop>, StageBackdrop {
    std::optional<engine::Color> color;
    std::optional<engine::Color> BackgroundImageColor() const override { return color; }
};
// Cheese and Pot add nothing but their type. The capture test leaves them off its tagged objects
// and still gets the cheese block back, while the save tests attach them.
struct Cheese : engine::BehaviourOf<Cheese>, StageCheeseBlock {};
struct Pot : engine::BehaviourOf<Pot>, StagePotTarget {};

// An entry as the level file keeps it after the first: on a line of its own.
std::string AfterLineFeed(const std::string& entry) {
    // The count-and-character constructor makes a string of one line feed. Entries are cut at the
    // semicolon alone, so the line feed written after it stays at the head of the next entry.
    std::string text(1, '\n');
    text += entry;
    return text;
}

class LevelAuthoringTest : public StageDataTest {
protected:
    // The base set-up must come first: the level path taken here has to lie in the scratch folder
    // already, as the first test checks.
    void SetUp() override {
        StageDataTest::SetUp();
        levels = LevelManager::JsonPath();
        manager = engine::CreateGameObject("LevelManager")->AddComponent<LevelManager>();
    }

    // Positions are flat with z at 0, and degrees turn about the z axis. The object is returned so
    // that a caller can chain AddComponent; plain tagged objects ignore the result.
    engine::GameObject* Place(const std::string& name, std::string_view tag, engine::Vec2 at, float degrees = 0,
                              engine::Vec2 scale = {1, 1}) {
        auto* object = engine::CreateGameObject(name);
        object->SetTag(std::string(tag));
        object->transform().SetPosition({at.x, at.y, 0});
        object->transform().SetEulerZ(degrees);
        object->transform().SetLocalScale({scale.x, scale.y, 0});
        return object;
    }
    // A cheese block over a pot: enough to be saved.
    void PlaceSavableStage() {
        Place("CheeseSource(3)", Consts::CHEESE_CONTAINER_TAG, {0, 1.2f})->AddComponent<Cheese>();
        Place("Pot(4)", Consts::POT_TAG, {0, -3.5f}, 0, {1.2f, 1})->AddComponent<Pot>();
    }
    // A failed read turns into a text no entry can equal, so a missing file shows up as a readable
    // mismatch in the comparison.
    std::string Text() const { return engine::ReadTextFile(levels).ValueOr("<unreadable>"); }

    // Declared before the other members, so the engine is constructed ahead of them and destroyed
    // after them, and it is there when SetUp creates the first object.
    engine::Engine engine;
    std::filesystem::path levels;
    // Points at a component that belongs to its game object; the fixture does not delete it.
    LevelManager* manager = nullptr;
};

// The default screenshots folder lies beside the Levels folder, not inside it. Once a path is set,
// the folder lies right beside the chosen file, and an empty path brings the default back.
TEST_F(LevelAuthoringTest, AuthoringCopyIsTheAssetFoldersLevelFileOrTheOneSet) {
    EXPECT_EQ(levels, m_scratch / "assets" / "Levels" / "LevelsData.json");
    EXPECT_EQ(LevelManager::ScreenshotPath(7), m_scratch / "assets" / "Screenshots" / "7.png");
    LevelManager::SetJsonPath(m_scratch / "elsewhere" / "mine.json");
    EXPECT_EQ(LevelManager::JsonPath(), m_scratch / "elsewhere" / "mine.json");
    EXPECT_EQ(LevelManager::ScreenshotPath(7), m_scratch / "elsewhere" / "Screenshots" / "7.png");
    LevelManager::SetJsonPath({});
    EXPECT_EQ(LevelManager::JsonPath(), levels);
}

TEST_F(LevelAuthoringTest, AppendingCreatesTheFileThenAddsAfterASeparatorAndALineFeed) {
    // With no file the count is 0, unlike an empty text, which LevelFile counts as one entry.
    EXPECT_EQ(LevelManager::GetTotalStageNumber(), 0);
    ASSERT_TRUE(LevelManager::AddDataForJson(MinimalEntry(1)));
    EXPECT_EQ(Text(), MinimalEntry(1));
    ASSERT_TRUE(LevelManager::AddDataForJson(MinimalEntry(2)));
    EXPECT_EQ(Text(), MinimalEntry(1) + ";\n" + MinimalEntry(2));
    EXPECT_EQ(LevelManager::GetTotalStageNumber(), 2);
    // The second entry brings its own line feed and the result still has just one, so pieces from
    // SplitEntries can be handed back as they are.
    ASSERT_TRUE(LevelManager::OverrideJsonFile({MinimalEntry(1), AfterLineFeed(MinimalEntry(5))}));
    EXPECT_EQ(Text(), MinimalEntry(1) + ";\n" + MinimalEntry(5));
}

// An id is the object name without its bracketed suffix and outer spaces: " HotPlate (any suffix)"
// becomes "HotPlate". Objects are found by tag, and a belt's direction and speed come from its
// RotatingObstacle component.
TEST_F(LevelAuthoringTest, CaptureReadsTheTaggedObjectsBack) {
    Place("Cheese (1)", Consts::CHEESE_CONTAINER_TAG, {0.5f, 1.25f}, 0, {1.8f, 1});
    Place("Pot", Consts::POT_TAG, {0, -3.5f});
    Place("Conveyor(12)", Consts::OBSTACLE_TAG, {1, -1}, 30)->AddComponent<Belt>()->SetRotation(RotateDirection::Left, 90);
    // No Belt is attached here, so the captured speed must fall back to 0.
    Place(" HotPlate (any suffix)", Consts::OBSTACLE_TAG, {-1, 0});
    Place("Tomato(2)", Consts::INGREDIENT_TAG, {-0.4f, 1.9f});
    Place("HandTutorial(5)", Consts::HAND_TUTORIAL_TAG, {0.05f, 1.2f}, -82);
    Place("HandTutorial(6)", Consts::HAND_TUTORIAL_TAG, {0.2f, 1.2f}, 82);

    LevelData stage = LevelManager::CaptureStage(9, "10,15,20", "開いて\n二行", "");
    EXPECT_EQ(stage.levelNumber, 9);
    EXPECT_EQ(stage.backgroundColor, "FFFFFF") << "no HUD background image";
    ASSERT_EQ(stage.listCheeseSourceData.size(), 1u);
    EXPECT_EQ(stage.listCheeseSourceData[0].id, "Cheese");
    EXPECT_EQ(stage.listCheeseSourceData[0].scale, (engine::Vec2{1.8f, 1}));
    ASSERT_EQ(stage.listObstacleData.size(), 2u);
    EXPECT_EQ(stage.listObstacleData[0].id, "Conveyor");
    EXPECT_EQ(stage.listObstacleData[0].rotateDirection, RotateDirection::Left);
    EXPECT_EQ(stage.listObstacleData[0].rotatingSpeed, 90);
    // The angle passes through a quaternion and back, hence the tolerance.
    EXPECT_NEAR(stage.listObstacleData[0].rotation.ZDegrees(), 30, 1e-3);
    EXPECT_EQ(stage.listObstacleData[1].id, "HotPlate");
    EXPECT_EQ(stage.listObstacleData[1].rotatingSpeed, 0);
    ASSERT_EQ(stage.listHandTutorialData.size(), 2u);
    EXPECT_NEAR(stage.listHandTutorialData[0].rotation.ZDegrees(), -82, 1e-3) << "hands keep the scene's order";
    EXPECT_EQ(stage.listIngredientData.at(0).rotation, (engine::Quat{0, 0, 0, 1}));

    auto* backdrop = engine::CreateGameObject("HUD")->AddComponent<Backdrop>();
    // Bytes 0x78, 0xC2 and 0x51 must come out as the six hex digits 78C251, with no alpha and no
    // leading sign.
    backdrop->color = engine::Color::FromBytes(0x78, 0xC2, 0x51);
    std::string entry = LevelManager::GetStageData(9, "10,15,20", "t", "");
    EXPECT_NE(entry.find("\"backgroundColor\":\"78C251\""), std::string::npos) << entry;
    EXPECT_EQ(entry.find('\n'), std::string::npos) << "one compact line";
    // Parsing the entry and writing it again must give the same text, so capture and file code
    // agree on the form.
    auto back = LevelFile::ParseEntry(entry);
    ASSERT_TRUE(back) << back.ErrorText();
    EXPECT_EQ(LevelFile::WriteEntry(*back), entry);
}

TEST_F(LevelAuthoringTest, OverwritingAMiddleStageChangesOnlyThatEntry) {
    m_scratch.Write("assets/Levels/LevelsData.json", MinimalFile(5));
    // SplitEntries returns views into the text it is given, so the text needs a name and must
    // outlive them; the same goes for the text after the overwrite.
    const std::string original = MinimalFile(5);
    const auto before = LevelFile::SplitEntries(original);
    PlaceSavableStage();
    ASSERT_TRUE(manager->OverwriteStage(3, "1,2,3", "x", "y"));
    const std::string after = Text();
    const auto entries = LevelFile::SplitEntries(after);
    ASSERT_EQ(entries.size(), 5u);
    for (size_t i : {0u, 1u, 3u, 4u}) EXPECT_EQ(entries[i], before[i]) << i;
    // Stage 3 sits at index 2. It is not the first entry, so the replacement has to carry the
    // leading line feed too.
    EXPECT_EQ(entries[2], AfterLineFeed(LevelManager::GetStageData(3, "1,2,3", "x", "y")));
}

TEST_F(LevelAuthoringTest, OverwritingANumberNoEntryCarriesLeavesTheEntries) {
    m_scratch.Write("assets/Levels/LevelsData.json", MinimalFile(2));
    PlaceSavableStage();
    // Finding no entry with number 8 counts as success and appends nothing; a caller cannot tell
    // from the result that no stage was replaced.
    ASSERT_TRUE(manager->OverwriteStage(8, "1", "x", "y"));
    EXPECT_EQ(Text(), MinimalFile(2));
}

TEST_F(LevelAuthoringTest, SavingNeedsACheeseBlockAPotAndAStageNumber) {
    Place("Pot", Consts::POT_TAG, {0, -3.5f})->AddComponent<Pot>();
    EXPECT_FALSE(manager->SaveGlobalStage(1, "1", "x", "y")) << "no cheese block";
    Place("Cheese", Consts::CHEESE_CONTAINER_TAG, {0, 1})->AddComponent<Cheese>();
    EXPECT_FALSE(manager->SaveGlobalStage(-1, "1", "x", "y"));
    // Neither refused save may leave a file behind, not even an empty one.
    EXPECT_FALSE(std::filesystem::exists(levels));
    ASSERT_TRUE(manager->SaveGlobalStage(1, "1", "x", "y"));
    EXPECT_EQ(Text(), LevelManager::GetStageData(1, "1", "x", "y"));
}

TEST_F(LevelAuthoringTest, AnAuthoringCopyThatCannotBeWrittenSafelyIsLeftAsItIs) {
    PlaceSavableStage();
    // Entry 1 is good and is the one asked for, yet the overwrite must be refused because entry 2
    // cannot be read.
    const std::string broken = MinimalEntry(1) + ";\n{\"levelNumber\":\"two\"}";
    struct Case {
        const char* what;
        std::string text;
        bool readOnly;
    } cases[] = {
        {"an entry that does not parse", broken, false},
        {"a read-only file", MinimalFile(2), true},
    };
    // The checks are EXPECTs, so a failing case still reaches the end of the loop body, where the
    // mode is restored and the file removed for the next case.
    for (auto& c : cases) {
        auto file = m_scratch.Write("assets/Levels/LevelsData.json", c.text);
        if (c.readOnly) chmod(file.c_str(), 0444);
        EXPECT_FALSE(manager->OverwriteStage(1, "1", "x", "y")) << c.what;
        EXPECT_FALSE(manager->SaveGlobalStage(3, "1", "x", "y")) << c.what;
        EXPECT_FALSE(LevelManager::AddDataForJson(MinimalEntry(3))) << c.what;
        EXPECT_EQ(Text(), c.text) << c.what;
        chmod(file.c_str(), 0644);
        std::filesystem::remove(file);
    }
    // The loop has removed the file by now. Overwriting must fail without creating one, whereas
    // appending does create it.
    EXPECT_FALSE(manager->OverwriteStage(1, "1", "x", "y")) << "a missing authoring copy has nothing to overwrite";
    EXPECT_FALSE(std::filesystem::exists(levels));
}

TEST_F(LevelAuthoringTest, ThumbnailIsTheCaptureCameraAt230By130UnderScreenshots) {
    auto* cameraObject = engine::CreateGameObject("Capture Camera");
    cameraObject->transform().SetPosition({0, 0, -10});
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    camera->backgroundColor = engine::Color::FromBytes(10, 200, 30);
    // The camera is switched off, so the picture has to come from a capture that does not depend
    // on its being enabled.
    camera->SetEnabled(false);
    manager->captureCamera = camera;
    PlaceSavableStage();
    ASSERT_TRUE(manager->SaveGlobalStage(7, "1", "x", "y"));
    // Saving returns before the picture exists. The frame run below has to finish before anything
    // can read it.
    EXPECT_FALSE(std::filesystem::exists(LevelManager::ScreenshotPath(7))) << "written at the end of the frame";
    engine.Frame(1.0f / 60);
    auto picture = engine::Image::ReadPng(m_scratch / "assets" / "Screenshots" / "7.png");
    ASSERT_TRUE(picture) << picture.ErrorText();
    EXPECT_EQ(picture->Width(), 230);
    EXPECT_EQ(picture->Height(), 130);
    // A pixel near the corner lies clear of the cheese and the pot, so it must show the camera's
    // background colour.
    EXPECT_EQ(picture->GetPixel(3, 3), (engine::Pixel{10, 200, 30, 255}));
    EXPECT_EQ(camera->targetTexture, nullptr) << "the camera gets its normal target back";
}

}  // namespace
}  // namespace cheesepot::test
