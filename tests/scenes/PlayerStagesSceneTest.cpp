// The player's own stages in the game: made in the editor opened from the game, saved to their
// own file, played as a normal stage with their own progress.
#include <gtest/gtest.h>

#include "GamePlayFixture.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Settings.h"
#include "engine/ui/UIText.h"
#include "play/GameManager.h"
#include "engine/ui/RectTransform.h"
#include "menus/StageSelectionUIManager.h"
#include "scenes/ParSearch.h"
#include "scenes/PlayerStageMenu.h"
#include "scenes/SelectionScreens.h"
#include "scenes/StageEditor.h"
#include "screens/ScreenTransitionController.h"
#include "screens/GamePlayUIManager.h"
#include "stagedata/LevelFile.h"
#include "stagedata/PlayerStages.h"
#include "stagedata/Utils.h"

namespace cheesepot::test {
namespace {

class PlayerStagesSceneTest : public GamePlayTest {
protected:
    // The body runs after the base fixture's constructor, so these paths replace any set there.
    // Each of them lies in the scratch folder, which keeps the player's file, the settings and the
    // authoring copy apart from real ones and from each other.
    PlayerStagesSceneTest() {
        engine::Paths::SetPersistentDataPath(env.Scratch() / "data");
        engine::Settings::UseFile(env.Scratch() / "data" / "settings.json");
        LevelManager::SetJsonPath(env.Scratch() / "authoring" / "LevelsData.json");
    }
    // Takes the way the game takes: the stage to open travels as a scene parameter, and two frames
    // run before the editor is looked up. Gives null when no editor is found, so callers check it
    // first.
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
    // The number is given on opening, before anything is saved; the first stage of the player's is
    // 1001.
    EXPECT_EQ(session.globalStage, 1001);
    ASSERT_TRUE(editor->leaveButton->ActiveSelf());

    // The new document is still empty, so this save must be turned down and leave the list as it
    // was.
    editor->Save();
    EXPECT_TRUE(PlayerStages::All().empty()) << "a stage without cheese and pot is not saved";
    // The document is replaced directly in the session, not through the editor, so Layout is
    // called before saving.
    session.document = StageDocument(StageOne());
    editor->Layout();
    editor->Save();
    engine.Frame(FRAME);
    // Stops the test on failure, because the lines below dereference what Find gives for 1001.
    ASSERT_EQ(PlayerStages::Globals(), (std::vector<int>{1001}));
    EXPECT_EQ(PlayerStages::Find(1001)->listIngredientData.size(), 1u);
    EXPECT_TRUE(std::filesystem::exists(PlayerStages::ThumbnailPath(1001)));
    EXPECT_FALSE(std::filesystem::exists(LevelManager::JsonPath())) << "the authoring copy is not written";
    EXPECT_EQ(engine::ReadTextFile(env.LevelsFile()).ValueOr(""), TEST_LEVELS) << "nor the game's level file";

    // Overwrite keeps the number; Leave goes back to the list of the player's stages.
    session.document.Move({PieceKind::Pot, 0}, {0.5f, -3.5f});
    // Overwrite by itself writes nothing. The pot has moved to x = 0.5 in the document, yet the
    // stored stage keeps x = 0 until ConfirmOverwrite.
    editor->Overwrite();
    EXPECT_EQ(PlayerStages::Find(1001)->listPotTargetData.at(0).position.x, 0.0f) << "asked first";
    editor->ConfirmOverwrite();
    EXPECT_EQ(PlayerStages::Find(1001)->listPotTargetData.at(0).position.x, 0.5f);
    EXPECT_EQ(PlayerStages::Globals().size(), 1u);
    // The document has just been saved, so one call is enough here; with unsaved changes the first
    // call only asks.
    editor->Leave();
    for (int i = 0; i < 5; ++i) engine.Frame(FRAME);
    EXPECT_EQ(engine.ActiveScene().Name(), TOP_SCENE);
    auto* list = engine.Find(SelectionScreenNames::STAGE_SCREEN);
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(ScreenTransitionController::IsOnDisplay(list->GetComponent<engine::RectTransform>()))
        << "the list of the player's stages, at once";
    EXPECT_EQ(engine.FindObjectOfType<StageSelectionUIManager>()->m_SelectedLevel, PlayerStages::LEVEL_INDEX);
    EXPECT_EQ(engine.FindObjectsOfType<StageItemUIController>().size(), 1u);
}

TEST_F(PlayerStagesSceneTest, LeavingWithChangesNotSavedAsksFirst) {
    StageEditor* editor = OpenFromGame(std::string(Consts::EDITOR_OPEN_NEW));
    ASSERT_NE(editor, nullptr);
    // Added to the document and never saved, which is what makes the first Leave ask.
    StageEditorSession::Current().document.Add(PieceKind::Cheese, "Cheese", {0, 2});
    editor->Leave();
    engine.Frame(FRAME);
    EXPECT_EQ(engine.ActiveScene().Name(), STAGE_EDITOR_SCENE);
    // The second call is the answer: it leaves, and the change is dropped.
    editor->Leave();
    engine.Frame(FRAME);
    EXPECT_EQ(engine.ActiveScene().Name(), TOP_SCENE);
}

TEST_F(PlayerStagesSceneTest, APlayersStagePlaysAsANormalStageWithProgressOfItsOwn) {
    ASSERT_TRUE(PlayerStages::Add(StageOne()));
    // The players' level with stage 1 in it gives the global number 1001, checked below. The
    // screen shows the number within the level, so its title ends in 1.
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
    // The play goes on past the result before the stars, the best score and the screenshot are
    // looked for.
    for (int i = 0; i < 200; ++i) engine.Frame(FRAME);
    EXPECT_GT(LevelManager::StarAchieved(1, PlayerStages::LEVEL_INDEX), 0);
    EXPECT_TRUE(LevelManager::BestScore(1001));
    // Clearing 1001 must not count as progress in the shipped stages: the largest cleared stage
    // stays 0 and the first level gains no stars.
    EXPECT_EQ(LevelManager::GetLargestClearedStage(), 0);
    EXPECT_EQ(LevelManager::StarAchievedOnLevel(0), 0);
    EXPECT_TRUE(std::filesystem::exists(Utils::ClearedStageScreenshotPath(1001)));
}

TEST_F(PlayerStagesSceneTest, ASharedFileJoinsTheListAndABadOneIsRefusedWithOneMessage) {
    SceneManagerWithParameters::Load(TOP_SCENE);
    engine.Frame(FRAME);
    engine.Frame(FRAME);
    auto* menu = engine.FindObjectOfType<PlayerStageMenu>();
    ASSERT_NE(menu, nullptr);
    menu->OpenImport();
    EXPECT_TRUE(std::filesystem::is_directory(PlayerStages::SharedFolder())) << "made for the player to put files in";
    LevelData unknown = StageOne();
    unknown.listIngredientData[0].id = "Durian";
    // Two kinds of bad file: JSON that breaks off after a colon, and a well-formed entry naming an
    // ingredient the game does not know. Both must end in the same sort of message.
    for (const std::string& bad : {std::string("{\"levelNumber\":"), LevelFile::WriteEntry(unknown)}) {
        menu->Import(env.Scratch().Write("bad.json", bad));
        // rfind with position 0 can only match at the very start, so this checks that the message
        // begins with the given words.
        EXPECT_EQ(menu->importMessage->Text().rfind("よみこめません: ", 0), 0u) << menu->importMessage->Text();
        EXPECT_EQ(menu->importMessage->Text().find('\n'), std::string::npos) << "one message";
    }
    EXPECT_TRUE(PlayerStages::All().empty()) << "nothing is added";

    // This test installs no search of its own, and the stage is in the list as soon as Import
    // returns, with no frame in between.
    menu->Import(env.Scratch().Write("good.json", LevelFile::WriteEntry(StageOne())));
    EXPECT_EQ(PlayerStages::Globals(), (std::vector<int>{1001}));
    EXPECT_NE(menu->importMessage->Text().find("マイステージ 1"), std::string::npos) << menu->importMessage->Text();
    menu->Choose(1001);
    ASSERT_TRUE(menu->stagePopup->ActiveSelf());
    // The first call only asks and the stage stays; the second one removes it.
    menu->RemoveChosen();
    EXPECT_EQ(PlayerStages::Globals().size(), 1u) << "asked first";
    menu->RemoveChosen();
    EXPECT_TRUE(PlayerStages::Globals().empty());
}

// A search that answers what the test sets.
class ScriptedSearch final : public ParSearch {
public:
    // The whole state is reset, so progress, stars and score from an earlier search do not carry
    // over. A test therefore sets its answer after Import, not before.
    void Start(const LevelData& stage) override {
        started = stage;
        state = {};
        state.phase = ParSearchState::Phase::Running;
    }
    ParSearchState State() const override { return state; }
    void Cancel() override {
        cancelled = true;
        state.phase = ParSearchState::Phase::Cancelled;
    }
    // Empty until a search starts, then the stage exactly as the menu handed it over.
    std::optional<LevelData> started;
    ParSearchState state;
    bool cancelled = false;
};

TEST_F(PlayerStagesSceneTest, ASharedFileJoinsOnlyAfterTheSolverSearchedItAndCarriesItsProof) {
    ScriptedSearch search;
    ParSearch::Install(&search);
    // Set before the scene loads, so the top scene opens on the level whose cards are looked up
    // further down.
    engine::Settings::SetInt(Consts::KEY_SELECTED_LEVEL, PlayerStages::LEVEL_INDEX);  // the list on display
    SceneManagerWithParameters::Load(TOP_SCENE);
    engine.Frame(FRAME);
    engine.Frame(FRAME);
    auto* menu = engine.FindObjectOfType<PlayerStageMenu>();
    ASSERT_NE(menu, nullptr);
    menu->OpenImport();
    const auto file = env.Scratch().Write("good.json", LevelFile::WriteEntry(StageOne()));

    // Closed while the solver searches: nothing joins.
    menu->Import(file);
    // Import starts the search itself, without waiting for a frame.
    ASSERT_TRUE(search.started);
    EXPECT_EQ(search.started->levelNumber, 1001) << "searched as the stage it will be";
    // The menu reads the state during the frame: 0.4 is shown as 40%.
    search.state.progress = 0.4;
    engine.Frame(FRAME);
    EXPECT_NE(menu->importMessage->Text().find("40%"), std::string::npos) << menu->importMessage->Text();
    EXPECT_TRUE(PlayerStages::All().empty()) << "not before the search ends";
    menu->CloseImport();
    EXPECT_TRUE(search.cancelled);
    // One more frame after the cancel, so that a stage joining late would be noticed.
    engine.Frame(FRAME);
    EXPECT_TRUE(PlayerStages::All().empty());

    // Three stars found: proved, with the par, and so shown on its card.
    menu->OpenImport();
    menu->Import(file);
    // Import has just set the phase to Running again, so the answer is given now and taken up by
    // the next frame. The score of 20 becomes the par.
    search.state.phase = ParSearchState::Phase::Found;
    search.state.stars = 3;
    search.state.score = 20;
    engine.Frame(FRAME);
    ASSERT_EQ(PlayerStages::Globals(), (std::vector<int>{1001}));
    EXPECT_NE(menu->importMessage->Text().find("証明済み パー20"), std::string::npos) << menu->importMessage->Text();
    auto proof = PlayerStages::ProofOf(1001);
    ASSERT_TRUE(proof);
    EXPECT_EQ(proof->score, 20);
    auto* cell = engine.FindObjectOfType<StageItemUIController>();
    ASSERT_NE(cell, nullptr);
    // The card was built by the list already on display, so it has to pick up the new stage and
    // its proof without the scene being loaded again.
    engine::Transform* tag = cell->transform().Find("Picture/Proof");
    ASSERT_NE(tag, nullptr);
    EXPECT_TRUE(tag->gameObject().ActiveSelf());
    EXPECT_EQ(tag->Find("Text")->gameObject().GetComponent<engine::UIText>()->Text(), "証明済み パー20");

    // No three stars: it joins all the same, unproved.
    menu->Import(file);
    search.state.phase = ParSearchState::Phase::Found;
    // Two stars are a finished search but no proof, so the message only says that the stage can be
    // played.
    search.state.stars = 2;
    search.state.score = 12;
    engine.Frame(FRAME);
    // The same file is imported a second time and becomes a second stage; it does not replace the
    // first.
    EXPECT_EQ(PlayerStages::Globals().size(), 2u);
    EXPECT_NE(menu->importMessage->Text().find("あそべます"), std::string::npos);
    // The search is a local object installed by pointer, so the pointer is cleared here before the
    // object goes out of scope.
    ParSearch::Install(nullptr);
}

}  // namespace
}  // namespace cheesepot::test
