// The player's own stages in the game: made in the editor opened from the game, saved to their
// own file, played as a normal stage with their own progress.
#include <gtest/gtest.h>

#include "GamePlayFixture.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Settings.h"
#include "engine/ui/UIText.h"
#include "play/GameManager.h"
#include "scenes/StageEditor.h"
#include "screens/GamePlayUIManager.h"
#include "stagedata/LevelFile.h"
#include "stagedata/PlayerStages.h"
#include "stagedata/Utils.h"

namespace cheesepot::test {
namespace {

class PlayerStagesSceneTest : public GamePlayTest {
protected:
    PlayerStagesSceneTest() {
        engine::Paths::SetPersistentDataPath(env.Scratch() / "data");
        engine::Settings::UseFile(env.Scratch() / "data" / "settings.json");
        LevelManager::SetJsonPath(env.Scratch() / "authoring" / "LevelsData.json");
    }
    StageEditor* OpenFromGame(const std::string& stage) {
        SceneManagerWithParameters::Load(STAGE_EDITOR_SCENE, std::string(Consts::KEY_EDITOR_OPEN), stage);
        engine.Frame(FRAME);
        engine.Frame(FRAME);
        return engine.FindObjectOfType<StageEditor>();
    }
    // Stage 1 of the test levels as a stage of the player's.
    static LevelData StageOne() { return *LevelFile::FindStage(TEST_LEVELS, 1); }
};

TEST_F(PlayerStagesSceneTest, TheEditorOpenedFromTheGameSavesToThePlayersOwnFile) {
    StageEditor* editor = OpenFromGame(std::string(Consts::EDITOR_OPEN_NEW));
    ASSERT_NE(editor, nullptr);
    auto& session = StageEditorSession::Current();
    EXPECT_EQ(session.target, EditorTarget::PlayerStages);
    EXPECT_EQ(session.globalStage, 1001);
    ASSERT_TRUE(editor->leaveButton->ActiveSelf());

    editor->Save();
    EXPECT_TRUE(PlayerStages::All().empty()) << "a stage without cheese and pot is not saved";
    session.document = StageDocument(StageOne());
    editor->Layout();
    editor->Save();
    engine.Frame(FRAME);
    ASSERT_EQ(PlayerStages::Globals(), (std::vector<int>{1001}));
    EXPECT_EQ(PlayerStages::Find(1001)->listIngredientData.size(), 1u);
    EXPECT_TRUE(std::filesystem::exists(PlayerStages::ThumbnailPath(1001)));
    EXPECT_FALSE(std::filesystem::exists(LevelManager::JsonPath())) << "the authoring copy is not written";
    EXPECT_EQ(engine::ReadTextFile(env.LevelsFile()).ValueOr(""), TEST_LEVELS) << "nor the game's level file";

    // Overwrite keeps the number; Leave goes back to the list of the player's stages.
    session.document.Move({PieceKind::Pot, 0}, {0.5f, -3.5f});
    editor->Overwrite();
    EXPECT_EQ(PlayerStages::Find(1001)->listPotTargetData.at(0).position.x, 0.0f) << "asked first";
    editor->ConfirmOverwrite();
    EXPECT_EQ(PlayerStages::Find(1001)->listPotTargetData.at(0).position.x, 0.5f);
    EXPECT_EQ(PlayerStages::Globals().size(), 1u);
    editor->Leave();
    engine.Frame(FRAME);
    EXPECT_EQ(engine.ActiveScene().Name(), TOP_SCENE);
    EXPECT_EQ(SceneManagerWithParameters::GetParam(std::string(Consts::KEY_OPEN_SCREEN)), Consts::OPEN_PLAYER_STAGES);
}

TEST_F(PlayerStagesSceneTest, LeavingWithChangesNotSavedAsksFirst) {
    StageEditor* editor = OpenFromGame(std::string(Consts::EDITOR_OPEN_NEW));
    ASSERT_NE(editor, nullptr);
    StageEditorSession::Current().document.Add(PieceKind::Cheese, "Cheese", {0, 2});
    editor->Leave();
    engine.Frame(FRAME);
    EXPECT_EQ(engine.ActiveScene().Name(), STAGE_EDITOR_SCENE);
    editor->Leave();
    engine.Frame(FRAME);
    EXPECT_EQ(engine.ActiveScene().Name(), TOP_SCENE);
}

TEST_F(PlayerStagesSceneTest, APlayersStagePlaysAsANormalStageWithProgressOfItsOwn) {
    ASSERT_TRUE(PlayerStages::Add(StageOne()));
    SceneManagerWithParameters::LoadStage(PlayerStages::LEVEL_INDEX, 1, /*retry=*/true);
    engine.Frame(FRAME);
    engine.Frame(FRAME);
    GameManager* game = Game();
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->GlobalStageIndex(), 1001);
    EXPECT_EQ(game->scoreMilestones, (std::vector<int>{10, 15, 20}));
    auto* hud = engine.FindObjectOfType<GamePlayUIManager>();
    ASSERT_NE(hud, nullptr);
    EXPECT_EQ(hud->txtStageIndex->Text(), "マイステージ 1");

    Swipe(STAGE1_DROP_FROM, STAGE1_DROP_TO);
    RunUntilResult(30);
    ASSERT_EQ(game->gameResult, GameResult::CLEARED);
    for (int i = 0; i < 200; ++i) engine.Frame(FRAME);
    EXPECT_GT(LevelManager::StarAchieved(1, PlayerStages::LEVEL_INDEX), 0);
    EXPECT_TRUE(LevelManager::BestScore(1001));
    EXPECT_EQ(LevelManager::GetLargestClearedStage(), 0);
    EXPECT_EQ(LevelManager::StarAchievedOnLevel(0), 0);
    EXPECT_TRUE(std::filesystem::exists(Utils::ClearedStageScreenshotPath(1001)));
}

}  // namespace
}  // namespace cheesepot::test
