// The stage editor scene: the shipped stages laid out and captured back, editing with undo, the
// saves to a scratch copy of the level file, and Play in Editor mode.
#include <gtest/gtest.h>

#include "engine/physics/PhysicsWorld.h"

#include "GamePlayFixture.h"
#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/platform/Settings.h"
#include "objects/HintGhost.h"
#include "play/GameManager.h"
#include "scenes/ParSearch.h"
#include "scenes/StageEditor.h"
#include "screens/ResultUIManager.h"
#include "stagedata/LevelFile.h"

namespace cheesepot::test {
namespace {

// Fixture for the tests that call the editor's methods directly. A test puts a level file in the
// scratch folder, opens a stage with Open, edits through the StageEditor it returns, then compares
// the session's record (Document) and the file's text (AuthoringText). The session is reached
// through StageEditorSession::Current(), not through the scene, so its document, message and stage
// number are read there even after the scene has been loaded again.
class StageEditorTest : public GamePlayTest {
protected:
    // The base class is constructed first, so env is ready here. This sets the path and nothing
    // more: the file exists once a test calls WriteAuthoring or, in the link test, makes a link
    // there.
    StageEditorTest() {
        authoring = env.Scratch() / "authoring" / "LevelsData.json";
        LevelManager::SetJsonPath(authoring);
    }

    // Hands the text back so a test can keep it as the "before" to compare with. The relative path
    // has to name the same file as authoring, or the editor would read one file and the tests
    // write another.
    std::string WriteAuthoring(const std::string& text) {
        env.Scratch().Write("authoring/LevelsData.json", text);
        return text;
    }
    // Reads the disk on each call, so it shows what a save really wrote. The fallback is a text no
    // level file equals, so a failed read fails a comparison instead of passing for an empty file.
    std::string AuthoringText() const { return engine::ReadTextFile(authoring).ValueOr("<unreadable>"); }

    // The stage is chosen in the session before the scene loads, and two frames run before the
    // editor is looked up. The scene owns the returned object: after a Back or a Retry the pointer
    // must be fetched again. Callers assert that it is not null.
    StageEditor* Open(int stage) {
        StageEditorSession::Open(stage);
        SceneManagerWithParameters::Load(STAGE_EDITOR_SCENE);
        engine.Frame(FRAME);
        engine.Frame(FRAME);
        return engine.FindObjectOfType<StageEditor>();
    }
    // The record as edited, saved or not; compare it with AuthoringText to tell the layout from
    // the file.
    const LevelData& Document() const { return StageEditorSession::Current().document.Record(); }
    // Overwrite, answered yes when it asks.
    static void OverwriteNow(StageEditor* editor) {
        // Overwrite may finish without a question, for instance when there is nothing to write or
        // the save is refused, so the confirmation is sent only if one is open.
        editor->Overwrite();
        if (editor->AsksToOverwrite()) editor->ConfirmOverwrite();
    }

    // The path handed to LevelManager. Tests also remove this file, put a link in its place, and
    // derive the backup's name from it.
    std::filesystem::path authoring;
};

// Overrides are cleared first so that Find looks past whatever the fixture put in place of the
// level resource; they stay cleared for the rest of the test. A missing or unreadable file gives
// an empty string, which the caller must assert against.
std::string ShippedLevels() {
    engine::Resources::ClearOverrides();
    auto file = engine::Resources::Find(LevelManager::LevelResourcePath);
    return file ? engine::ReadTextFile(*file).ValueOr("") : "";
}

// Goes through the file entry by entry: parse, open that stage in the editor, capture the scene as
// text, compare. The captured entries are then written as a whole file, which also checks what
// stands between them.
TEST_F(StageEditorTest, EveryShippedStageLaidOutAndCapturedGivesTheFileBackByteForByte) {
    const std::string shipped = WriteAuthoring(ShippedLevels());
    ASSERT_FALSE(shipped.empty());
    const auto entries = LevelFile::SplitEntries(shipped);
    std::vector<std::string> captured;
    for (size_t i = 0; i < entries.size(); ++i) {
        auto record = LevelFile::ParseEntry(entries[i]);
        ASSERT_TRUE(record) << record.ErrorText();
        ASSERT_NE(Open(record->levelNumber), nullptr);
        // Only the number and the texts are passed in; the pieces have to come from the scene just
        // laid out, which is what makes this a round trip.
        std::string entry = LevelManager::GetStageData(record->levelNumber, record->scoreString.value_or(""),
                                                       record->openningText, record->tutorialText.value_or(""));
        EXPECT_EQ(entry, engine::Trim(entries[i])) << "stage " << record->levelNumber;
        // Entries after the first get a leading line feed, because the comparison above used
        // trimmed text and the joined file must have its line breaks back to match byte for byte.
        captured.push_back(i == 0 ? entry : "\n" + entry);
    }
    ASSERT_TRUE(LevelManager::OverrideJsonFile(captured));
    EXPECT_EQ(AuthoringText(), shipped);
}

// Covers two ways of having nothing to save: a stage just opened, and one whose edits were all
// undone.
TEST_F(StageEditorTest, AnOpenedStageSavedUnchangedOrEditedAndUndoneLeavesTheFileAsItWas) {
    const std::string before = WriteAuthoring(TEST_LEVELS);
    StageEditor* editor = Open(2);
    ASSERT_NE(editor, nullptr);
    OverwriteNow(editor);
    // Save on a changed layout adds a stage; here nothing has changed, so no third entry may
    // appear.
    editor->Save();
    EXPECT_EQ(AuthoringText(), before);

    editor->SelectAt(Document().listObstacleData.at(0).position);
    ASSERT_TRUE(editor->Selected());
    EXPECT_EQ(editor->Selected()->kind, PieceKind::Obstacle);
    // The second argument tells whether the call continues a drag. False starts a new undo step
    // and true joins it, so these two moves are one step and the rotation below is another: two
    // undos for three calls.
    editor->DragSelectedTo({0.3f, -1}, false);
    editor->DragSelectedTo({0.5f, -1.2f}, true);
    editor->RotateSelected(StageEditor::ROTATE_STEP);
    EXPECT_TRUE(StageEditorSession::Current().document.Changed());
    editor->Undo();
    editor->Undo();
    EXPECT_FALSE(StageEditorSession::Current().document.Changed()) << "the drag was one step";
    OverwriteNow(editor);
    EXPECT_EQ(AuthoringText(), before);
}

// Contrasts the two ways to write: Overwrite replaces the entry of the open stage, Save appends
// the layout under a new number.
TEST_F(StageEditorTest, OverwritingAnEditedStageChangesOnlyItsEntryAndSaveAddsANewStage) {
    const std::string before = WriteAuthoring(TEST_LEVELS);
    StageEditor* editor = Open(1);
    ASSERT_NE(editor, nullptr);
    editor->SelectAt(Document().listIngredientData.at(0).position);
    // Off the grid on purpose: 0.26 goes up to 0.3 and 3.04 down to 3.0, as checked in the saved
    // entry below.
    editor->DragSelectedTo({0.26f, 3.04f}, false);
    OverwriteNow(editor);
    const std::string after = AuthoringText();
    auto entries = LevelFile::SplitEntries(after);
    ASSERT_EQ(entries.size(), 2u);
    // Compared as raw text, not as parsed records, so even a change of formatting in the untouched
    // stage would fail.
    EXPECT_EQ(entries[1], LevelFile::SplitEntries(before)[1]);
    auto first = LevelFile::ParseEntry(entries[0]);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->listIngredientData.at(0).position, (engine::Vec2{0.3f, 3.0f})) << "snapped to the grid";

    editor->ChooseTemplate(1);  // the pot
    editor->AddTemplate();
    // The file held two stages, so the layout becomes stage 3, with the pot of stage 1 and the
    // added one. The session then moves on to stage 3.
    editor->Save();
    EXPECT_EQ(LevelManager::GetTotalStageNumber(), 3);
    auto added = LevelFile::FindStage(AuthoringText(), 3);
    ASSERT_TRUE(added);
    EXPECT_EQ(added->listPotTargetData.size(), 2u);
    EXPECT_EQ(StageEditorSession::Current().globalStage, 3);
}

// Two causes of failure in turn: a text the file format cannot hold, then a file that is gone.
// After each one the file must be as the test left it, and the message must name the cause.
TEST_F(StageEditorTest, ASaveThatFailsKeepsTheLayoutOpenAndSaysSo) {
    WriteAuthoring(TEST_LEVELS);
    StageEditor* editor = Open(1);
    ASSERT_NE(editor, nullptr);
    auto& session = StageEditorSession::Current();
    // SetTexts puts the texts straight into the document, past the typing that leaves separators
    // out, so the save itself has to catch the ";" that would split the entry in two.
    session.document.SetTexts("10,15,20", "切って;落とす", "");
    OverwriteNow(editor);
    EXPECT_NE(session.message.find("「;」"), std::string::npos) << session.message;
    EXPECT_EQ(AuthoringText(), TEST_LEVELS);

    // The text is mended first, so that the missing file is the one cause left for the second
    // failure.
    session.document.SetTexts("10,15,20", "切って落とす", "");
    std::filesystem::remove(authoring);
    OverwriteNow(editor);
    EXPECT_NE(session.message.find("上書きできませんでした"), std::string::npos) << session.message;
    EXPECT_EQ(session.message.find('/'), std::string::npos) << "no folders in the status: " << session.message;
    EXPECT_TRUE(session.document.Changed()) << "the layout stays unsaved";
    // A failed overwrite must not create the file anew: it would hold this one stage and none of
    // the others.
    EXPECT_FALSE(std::filesystem::exists(authoring));
}

// Dragging and scaling keep a piece inside the bounds the level file's readers accept, so a save
// keeps every piece shown, where the editor showed it.
TEST_F(StageEditorTest, DraggedAndScaledPiecesStayWithinTheFilesBoundsAndASaveKeepsThemAll) {
    WriteAuthoring(TEST_LEVELS);
    StageEditor* editor = Open(1);
    ASSERT_NE(editor, nullptr);
    editor->SelectAt(Document().listIngredientData.at(0).position);
    ASSERT_TRUE(editor->Selected());
    // The first move starts a drag beyond the right bound, the second continues it far below the
    // lower one. Each axis is held at its own limit, so the piece ends in the corner at (50, -50)
    // when the limit is 50.
    editor->DragSelectedTo({257.8f, 2.1f}, false);
    editor->DragSelectedTo({257.8f, -1e30f}, true);
    EXPECT_EQ(Document().listIngredientData.at(0).position,
              (engine::Vec2{LevelManager::MAX_PLACEMENT_POSITION, -LevelManager::MAX_PLACEMENT_POSITION}));
    for (int i = 0; i < 40; ++i) editor->ScaleSelected(StageEditor::SCALE_STEP);
    // Checked as an upper limit, not an exact value, since repeated steps need not end exactly on
    // the limit.
    EXPECT_LE(Document().listIngredientData.at(0).scale.x, LevelManager::MAX_PLACEMENT_SCALE);
    EXPECT_LE(Document().listIngredientData.at(0).scale.y, LevelManager::MAX_PLACEMENT_SCALE);
    EXPECT_EQ(engine::Engine::Current().FindGameObjectsWithTag(Consts::INGREDIENT_TAG).size(), 1u)
        << "the piece is still laid out";
    // The layout differs from stage 1 in the file, so Save adds it as stage 3. Position and scale
    // are compared with the record to show that reading the file back dropped or changed nothing.
    editor->Save();
    auto saved = LevelFile::FindStage(AuthoringText(), 3);
    ASSERT_TRUE(saved) << StageEditorSession::Current().message;
    ASSERT_EQ(saved->listIngredientData.size(), 1u);
    EXPECT_EQ(saved->listIngredientData[0].position, Document().listIngredientData[0].position);
    EXPECT_EQ(saved->listIngredientData[0].scale, Document().listIngredientData[0].scale);
}

// A stage whose file holds a piece beyond the bounds (written by hand): the editor says which
// piece and why once, not at every step of a drag, and a save that would drop it is refused.
TEST_F(StageEditorTest, APieceTheFileCannotKeepIsNamedOnceAndASaveWithItIsRefused) {
    auto stages = LevelFile::ParseAll(TEST_LEVELS);
    ASSERT_EQ(stages.size(), 2u);
    // Written through LevelFile instead of the editor, whose dragging would have held the 80 at
    // the limit of 50.
    stages[0].listCheeseSourceData.at(0).position = {80, 2.2f};
    const std::string before = WriteAuthoring(LevelFile::WriteFile(stages));
    // Cleared before the stage opens, so the count of one further down takes in the warning given
    // at opening as well as the whole drag.
    engine::Log::Clear();
    StageEditor* editor = Open(1);
    ASSERT_NE(editor, nullptr);
    auto& session = StageEditorSession::Current();
    const std::string cause = "チーズ #1 は置けません（position.x 80 is outside -50 to 50）";
    EXPECT_NE(session.message.find(cause), std::string::npos) << session.message;
    editor->SelectAt(Document().listIngredientData.at(0).position);
    ASSERT_TRUE(editor->Selected());
    // One drag of 18 steps: step 0 passes false and starts it, the rest continue it, with x going
    // from 0 to 1.7. The piece moved is the tomato, not the cheese at fault, so the warning has no
    // reason to come again.
    for (int step = 0; step < 18; ++step) editor->DragSelectedTo({0.1f * step, 2.9f}, step > 0);
    EXPECT_EQ(engine::Log::Count(engine::LogLevel::Warning, cause), 1u);
    EXPECT_EQ(engine::Log::Count(engine::LogLevel::Error, "skipped"), 0u);
    // Both ways of saving must refuse alike, so they run through the same checks by member
    // pointer.
    for (auto save : {&StageEditor::Save, &StageEditor::SaveOrOverwrite}) {
        (editor->*save)();
        // A result of 0 from rfind with start 0 means the message begins with this text.
        EXPECT_EQ(session.message.rfind("保存しませんでした: " + cause, 0), 0u) << session.message;
        EXPECT_EQ(AuthoringText(), before);
        ASSERT_TRUE(editor->Selected()) << "the piece is selected, to be mended";
        EXPECT_EQ(*editor->Selected(), (PieceRef{PieceKind::Cheese, 0}));
    }
    // Dragged back inside, it is placed and saved.
    editor->DragSelectedTo({1, 2.2f}, false);
    OverwriteNow(editor);
    auto saved = LevelFile::FindStage(AuthoringText(), 1);
    ASSERT_TRUE(saved) << session.message;
    EXPECT_EQ(saved->listCheeseSourceData.at(0).position, (engine::Vec2{1, 2.2f}));
}

// Save numbers the new stage after the entries the file holds when it writes (another writer may
// have added one since the editor opened), and writes through a link to its target.
TEST_F(StageEditorTest, SaveTakesTheFileAsItIsWhenWritingAndWritesALinksTarget) {
    // The real file lies in another folder and authoring is only a link to it. WriteAuthoring is
    // not used, so the link's folder has to be made by hand.
    const auto target = env.Scratch().Write("real/LevelsData.json", TEST_LEVELS);
    std::filesystem::create_directories(authoring.parent_path());
    std::filesystem::create_symlink(target, authoring);
    StageEditor* editor = Open(1);
    ASSERT_NE(editor, nullptr);
    auto stages = LevelFile::ParseAll(TEST_LEVELS);
    stages.push_back(stages[1]);
    stages.back().levelNumber = 3;
    // The editor opened when the file held two stages, and now it holds three. A number fixed at
    // opening would be 3 and clash with this entry; one taken at the time of writing is 4.
    env.Scratch().Write("real/LevelsData.json", LevelFile::WriteFile(stages));  // written meanwhile
    editor->SelectAt(Document().listIngredientData.at(0).position);
    editor->DragSelectedTo({0.5f, 3}, false);
    editor->Save();
    // Writing a new file over the link's path would replace the link and leave the target old, so
    // both are checked: the link here, the target's text below.
    EXPECT_TRUE(std::filesystem::is_symlink(authoring)) << "the link stays a link";
    EXPECT_EQ(StageEditorSession::Current().globalStage, 4) << StageEditorSession::Current().message;
    const std::string text = engine::ReadTextFile(target).ValueOr("");
    EXPECT_EQ(LevelFile::CountEntries(text), 4);
    ASSERT_TRUE(LevelFile::FindStage(text, 3));
    auto added = LevelFile::FindStage(text, 4);
    ASSERT_TRUE(added);
    EXPECT_EQ(added->listIngredientData.at(0).position, (engine::Vec2{0.5f, 3}));
}

// Follows the editor through layout, play, Back, play, Retry and Back. Time scale and the game
// component's enabled state tell the two modes apart: 0 and disabled for the layout, 1 and enabled
// for a play.
TEST_F(StageEditorTest, PlayRunsTheLaidOutStageInEditorModeWithTheAuthoringCopysMilestones) {
    // The authoring copy says 5,6,7 for stage 1; the level resource says 10,15,20.
    std::string text = TEST_LEVELS;
    // The 8 is the length of "10,15,20". With different milestones in the two files, the check
    // after Play shows which one was read.
    text.replace(text.find("10,15,20"), 8, "5,6,7");
    WriteAuthoring(text);
    StageEditor* editor = Open(1);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(engine::Time::TimeScale(), 0) << "the layout stands still";
    // Belongs to the scene now open, so it is used only up to Back; later checks go through the
    // editor found anew.
    GameManager* game = editor->parts.game;
    ASSERT_NE(game, nullptr);
    EXPECT_FALSE(game->IsActiveAndEnabled());
    editor->Play();
    engine.Frame(FRAME);
    EXPECT_EQ(game->editorMode, EditorMode::Editor);
    EXPECT_EQ(game->scoreMilestones, (std::vector<int>{5, 6, 7}));
    EXPECT_EQ(engine::Time::TimeScale(), 1);
    EXPECT_TRUE(engine.ActiveScene().System<engine::PhysicsWorld>().AutoSimulation()) << "the world moves in a play";
    EXPECT_EQ(engine.FindGameObjectsWithTag(Consts::INGREDIENT_TAG).size(), 1u);

    // Two frames and a new lookup follow, as in Open, because the old editor pointer may not be
    // used past a scene load.
    editor->Back();
    engine.Frame(FRAME);
    engine.Frame(FRAME);
    editor = engine.FindObjectOfType<StageEditor>();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(engine::Time::TimeScale(), 0);

    // A retry from the game-over or result screen plays the layout again; Back then shows it.
    editor->Play();
    engine.Frame(FRAME);
    // Retry comes back to the editor scene, not the game's, and that scene has to start playing by
    // itself instead of standing still as it does after Open.
    editor->parts.game->Retry();
    engine.Frame(FRAME);
    engine.Frame(FRAME);
    EXPECT_EQ(engine.ActiveScene().Name(), STAGE_EDITOR_SCENE);
    editor = engine.FindObjectOfType<StageEditor>();
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->parts.game->IsActiveAndEnabled()) << "the retry plays at once";
    EXPECT_EQ(engine::Time::TimeScale(), 1);
    editor->Back();
    engine.Frame(FRAME);
    engine.Frame(FRAME);
    ASSERT_EQ(engine.ActiveScene().Name(), STAGE_EDITOR_SCENE);
    EXPECT_EQ(engine::Time::TimeScale(), 0) << "Back after a retry shows the layout";
    EXPECT_FALSE(engine.FindObjectOfType<StageEditor>()->parts.game->IsActiveAndEnabled());
}

// Plays stage 1 through to the result screen, then checks that neither best scores nor cleared
// flags were written.
TEST_F(StageEditorTest, PlayScoresTheLayoutWithItsTypedMilestonesAndStoresNothingAsTheGamesStage) {
    WriteAuthoring(TEST_LEVELS);
    StageEditor* editor = Open(1);
    ASSERT_NE(editor, nullptr);
    // Typed, not saved: the play takes the editor's texts.
    const LevelData& record = Document();
    StageEditorSession::Current().document.SetTexts("5,8,12", record.openningText, record.tutorialText.value_or(""));
    editor->Play();
    engine.Frame(FRAME);
    GameManager* game = editor->parts.game;
    EXPECT_EQ(game->scoreMilestones, (std::vector<int>{5, 8, 12}));

    // The swipe that clears stage 1. The clear is asserted, because without one the checks for
    // stored scores below would pass and prove nothing.
    Swipe(STAGE1_DROP_FROM, STAGE1_DROP_TO);
    RunUntilResult(30);
    ASSERT_EQ(game->gameResult, GameResult::CLEARED);
    EXPECT_GT(game->currentScore, 0) << "the pot scores what falls in, as in the game";
    for (int i = 0; i < 600; ++i) engine.Frame(FRAME);  // the result screen comes up
    ASSERT_EQ(engine.ActiveScene().Name(), STAGE_EDITOR_SCENE);
    auto* result = engine.FindObjectOfType<ResultUIManager>();
    ASSERT_NE(result, nullptr);
    EXPECT_TRUE(result->m_Tryout);
    // The controls are checked for null first, then for being hidden, since each belongs to a
    // stage of the game and not to a tried layout.
    for (engine::GameObject* control : result->stageOnlyControls) {
        ASSERT_NE(control, nullptr);
        EXPECT_FALSE(control->ActiveSelf()) << control->Name() << " is offered only after a stage of the game";
    }
    // Stage 1 is the one opened; 0 is checked too, so a result stored under number zero would also
    // show.
    for (int stage : {0, 1})
        EXPECT_FALSE(LevelManager::BestScore(stage)) << "a tried layout keeps no score for stage " << stage;
    EXPECT_FALSE(engine::Settings::HasKey("stage_0_level_0_cleared"));
    EXPECT_FALSE(engine::Settings::HasKey("stage_1_level_0_cleared"));
}

}  // namespace
}  // namespace cheesepot::test

namespace cheesepot::test {
namespace {
// Types into two fields in turn. The erasing and typing done in one field come back with one undo,
// and the undo of one field leaves the other alone.
TEST_F(StageEditorTest, TypedTextsGoToTheRecordWithoutSeparatorsAndUndoAsOneStepEach) {
    WriteAuthoring(TEST_LEVELS);
    StageEditor* editor = Open(1);
    ASSERT_NE(editor, nullptr);
    editor->NextText();
    ASSERT_EQ(editor->Typing(), StageText::Score);
    // The score starts as "10,15,20". Two erasures leave "10,15,", and of "5;" with its line feed
    // only the 5 is taken, giving "10,15,5".
    editor->Erase();
    editor->Erase();
    editor->Type("5;\n");
    EXPECT_EQ(Document().scoreString, "10,15,5") << "no separator and no line feed in the score";
    EXPECT_NE(StageEditorSession::Current().message.find("「;」"), std::string::npos);
    editor->NextText();
    editor->Erase();
    // Unlike the score, the opening text keeps the line feed. The Erase before it must take the
    // whole last character, which is several bytes in UTF-8; taking one byte would leave broken
    // text.
    editor->Type("す\nよ");
    EXPECT_EQ(Document().openningText, "チーズを切って\n鍋に落とそす\nよ") << "Erase takes one whole character";
    editor->Undo();
    EXPECT_EQ(Document().openningText, "チーズを切って\n鍋に落とそう");
    EXPECT_EQ(Document().scoreString, "10,15,5");
    editor->Undo();
    EXPECT_EQ(Document().scoreString, "10,15,20");
}
}  // namespace
}  // namespace cheesepot::test

namespace cheesepot::test {
namespace {
using engine::Input;
using engine::Key;

// Adds input at the level of touches and keys, so these tests also cover how the editor reads the
// pointer and which key does what.
class StageEditorToolsTest : public StageEditorTest {
protected:
    // A press (and, with to, a drag) of the pointer at points of the stage.
    void Press(StageEditor* editor, engine::Vec2 at, std::optional<engine::Vec2> to = std::nullopt) {
        // The tests give points of the stage and the input wants screen points, so each goes
        // through the editor's own camera and the tests do not depend on its zoom or position.
        auto screen = [&](engine::Vec2 world) { return editor->parts.camera->WorldToScreenPoint({world.x, world.y, 0}).xy(); };
        // A frame runs after each event, so the editor sees press, move and release apart. Without
        // a target the release falls on the point of the press.
        Input::InjectTouchBegan(0, screen(at));
        engine.Frame(FRAME);
        if (to) {
            Input::InjectTouchMoved(0, screen(*to));
            engine.Frame(FRAME);
        }
        Input::InjectTouchEnded(0, screen(to.value_or(at)));
        engine.Frame(FRAME);
    }
    // The keys go down together in one frame and up in the next, so {Control, Z} is a chord, while
    // two calls with one key are two separate presses.
    void Keys(std::initializer_list<Key> keys) {
        for (Key key : keys) Input::InjectKeyDown(key);
        engine.Frame(FRAME);
        for (Key key : keys) Input::InjectKeyUp(key);
        engine.Frame(FRAME);
    }
};

TEST_F(StageEditorToolsTest, APressTakesOnlyWhatIsDrawnUnderItTheSmallestFirst) {
    WriteAuthoring(TEST_LEVELS);
    StageEditor* editor = Open(1);
    ASSERT_NE(editor, nullptr);
    const engine::Vec2 tomato = Document().listIngredientData.at(0).position;
    editor->SelectAt(tomato);
    ASSERT_TRUE(editor->Selected());
    EXPECT_EQ(editor->Selected()->kind, PieceKind::Ingredient);
    // Beside the cheese block, within a unit of its position, lies nothing.
    editor->SelectAt(Document().listCheeseSourceData.at(0).position + engine::Vec2{-0.9f, 0});
    EXPECT_FALSE(editor->Selected());
    // Off the centre but still on the drawn block, so it is taken, while the point 0.9 to the left
    // was not.
    editor->SelectAt(Document().listCheeseSourceData.at(0).position + engine::Vec2{-0.3f, -0.2f});
    ASSERT_TRUE(editor->Selected());
    EXPECT_EQ(editor->Selected()->kind, PieceKind::Cheese);
    auto box = editor->SelectedBox();
    ASSERT_TRUE(box);
    EXPECT_TRUE(box->Contains(Document().listCheeseSourceData.at(0).position));
}

// One chain of key presses in which each check builds on the state before it, so the order of the
// steps matters.
TEST_F(StageEditorToolsTest, KeysEditTheSelectionAndCopyCarriesAPieceToAnotherStage) {
    WriteAuthoring(TEST_LEVELS);
    StageEditor* editor = Open(1);
    ASSERT_NE(editor, nullptr);
    editor->SelectAt(Document().listIngredientData.at(0).position);
    ASSERT_TRUE(editor->Selected());
    Keys({Key::Right});
    Keys({Key::Right});
    Keys({Key::Up});
    EXPECT_EQ(Document().listIngredientData.at(0).position, (engine::Vec2{-0.05f, 3.02f})) << "no 0.049999";
    Keys({Key::R});
    EXPECT_NEAR(Document().listIngredientData.at(0).rotation.ZDegrees(), StageEditor::ROTATE_STEP, 1e-3);
    // Takes back the turn alone. The arrow moves before it are steps of their own, and the
    // position is still the nudged one when the piece is copied.
    Keys({Key::Control, Key::Z});
    EXPECT_NEAR(Document().listIngredientData.at(0).rotation.ZDegrees(), 0, 1e-3);
    Keys({Key::Control, Key::Y});
    EXPECT_NEAR(Document().listIngredientData.at(0).rotation.ZDegrees(), StageEditor::ROTATE_STEP, 1e-3);
    Keys({Key::Control, Key::C});
    Keys({Key::Escape});
    EXPECT_FALSE(editor->Selected());
    // Escape has dropped the selection, so the paste comes from what Ctrl+C kept. The original is
    // at (-0.05, 3.02) and the copy goes 0.5 right and 0.5 down, to (0.45, 2.52).
    Keys({Key::Control, Key::V});
    ASSERT_EQ(Document().listIngredientData.size(), 2u);
    EXPECT_EQ(Document().listIngredientData[1].position, (engine::Vec2{0.45f, 2.52f}))
        << "a paste onto its original lies beside it, on the grid's decimals";
    // The pasted piece is the one selected, so Delete removes it and leaves the original.
    Keys({Key::Delete});
    EXPECT_EQ(Document().listIngredientData.size(), 1u);

    // The copy outlives the change of stage. Its original is not here, so it is pasted at the same
    // position, without the offset.
    editor = Open(2);
    ASSERT_NE(editor, nullptr);
    Keys({Key::Control, Key::V});
    ASSERT_EQ(Document().listIngredientData.size(), 2u);
    EXPECT_EQ(Document().listIngredientData[1].id, "Tomato");
    EXPECT_EQ(Document().listIngredientData[1].position, (engine::Vec2{-0.05f, 3.02f})) << "in its place in another stage";
    EXPECT_EQ(editor->Selected(), (PieceRef{PieceKind::Ingredient, 1}));
}

TEST_F(StageEditorToolsTest, DraggingAHandleResizesAlongThePiecesOwnAxes) {
    WriteAuthoring(TEST_LEVELS);
    StageEditor* editor = Open(1);
    ASSERT_NE(editor, nullptr);
    const engine::Vec2 cheese = Document().listCheeseSourceData.at(0).position;
    editor->SelectAt(cheese);
    auto box = editor->SelectedBox();
    ASSERT_TRUE(box);
    const engine::Vec2 corner = box->Corners()[2];
    // Twice as far out sideways, as high as before.
    Press(editor, corner, engine::Vec2{cheese.x + (corner.x - cheese.x) * 2, corner.y});
    EXPECT_EQ(Document().listCheeseSourceData.at(0).scale, (engine::Vec2{2, 1}));
    EXPECT_EQ(Document().listCheeseSourceData.at(0).position, cheese) << "a handle does not move the piece";
    editor->Undo();
    EXPECT_EQ(Document().listCheeseSourceData.at(0).scale, (engine::Vec2{1, 1})) << "one step";
    // A press off the piece, in empty space, takes nothing.
    Press(editor, cheese + engine::Vec2{-1.5f, -1.5f});
    EXPECT_FALSE(editor->Selected());
}

// Goes through the question twice, answering no with Escape and yes with Return, and checks the
// file after each answer.
TEST_F(StageEditorToolsTest, OverwriteAsksFirstAndKeepsThePreviousFileBesideIt) {
    const std::string before = WriteAuthoring(TEST_LEVELS);
    StageEditor* editor = Open(1);
    ASSERT_NE(editor, nullptr);
    editor->SelectAt(Document().listIngredientData.at(0).position);
    editor->DragSelectedTo({0.3f, 3}, false);
    editor->Overwrite();
    ASSERT_TRUE(editor->AsksToOverwrite());
    EXPECT_EQ(AuthoringText(), before) << "nothing written before the answer";
    // Escape also drops a selection when no question is open, so the question has to take the key
    // first.
    Keys({Key::Escape});
    EXPECT_FALSE(editor->AsksToOverwrite());
    EXPECT_EQ(AuthoringText(), before);
    EXPECT_TRUE(editor->Selected()) << "Escape answered the question; the selection stays";

    Keys({Key::Control, Key::S});
    ASSERT_TRUE(editor->AsksToOverwrite()) << "Ctrl+S overwrites a stage the file holds, asking first";
    Keys({Key::Return});
    EXPECT_FALSE(editor->AsksToOverwrite());
    EXPECT_NE(AuthoringText(), before);
    auto backup = authoring;
    // Appends to the file name itself, giving LevelsData.json.bak in the same folder; the /
    // operator would have made a path below the file.
    backup += ".bak";
    EXPECT_EQ(engine::ReadTextFile(backup).ValueOr(""), before);
    const auto& message = StageEditorSession::Current().message;
    EXPECT_NE(message.find("LevelsData.json.bak"), std::string::npos) << message;
    EXPECT_EQ(message.find('/'), std::string::npos) << "no folders in the status: " << message;
}

TEST_F(StageEditorToolsTest, ATextIsClearedInOneActionAndOneUndoBringsItBack) {
    WriteAuthoring(TEST_LEVELS);
    StageEditor* editor = Open(1);
    ASSERT_NE(editor, nullptr);
    editor->NextText();
    editor->NextText();
    ASSERT_EQ(editor->Typing(), StageText::Opening);
    // Delete depends on the mode: while a text is being typed it clears that text, otherwise it
    // removes the selected piece. Clearing is its own undo step, apart from the typing that
    // follows, hence the two undos below.
    Keys({Key::Delete});
    EXPECT_EQ(Document().openningText, "");
    EXPECT_EQ(Document().listIngredientData.size(), 1u) << "Delete while typing clears the text, not the selection";
    editor->Type("新しい");
    EXPECT_EQ(Document().openningText, "新しい");
    editor->Undo();
    EXPECT_EQ(Document().openningText, "");
    editor->Undo();
    EXPECT_EQ(Document().openningText, "チーズを切って\n鍋に落とそう");
}
}  // namespace
}  // namespace cheesepot::test

namespace cheesepot::test {
namespace {
// Values typed into the property panel are kept as typed; nudges land on the grid's decimals.
TEST_F(StageEditorTest, ThePropertyPanelKeepsValuesAsTypedAndNudgesInDecimals) {
    WriteAuthoring(TEST_LEVELS);
    StageEditor* editor = Open(2);
    ASSERT_NE(editor, nullptr);
    editor->SelectAt(Document().listObstacleData.at(0).position);
    ASSERT_EQ(editor->Selected(), (PieceRef{PieceKind::Obstacle, 0}));
    // What is typed and what the panel must show afterwards. They differ only for the colour,
    // which is shown in capitals with a "#" and stored without it.
    struct Case {
        EditorField field;
        const char* typed;
        const char* shown;
    } cases[] = {
        {EditorField::X, "-0.73", "-0.73"},       {EditorField::Y, "2.8960762", "2.8960762"},
        {EditorField::Angle, "30", "30"},         {EditorField::ScaleX, "0.8", "0.8"},
        {EditorField::ScaleY, "1.4", "1.4"},      {EditorField::BeltSpeed, "120", "120"},
        {EditorField::Background, "a1b2c3", "#A1B2C3"},
    };
    for (const Case& c : cases) {
        editor->ChooseField(c.field);
        editor->TypeField(c.typed);
        EXPECT_TRUE(editor->ApplyField()) << c.typed;
        EXPECT_EQ(editor->FieldText(c.field), c.shown);
    }
    const ObstacleData& plate = Document().listObstacleData.at(0);
    EXPECT_EQ(plate.position, (engine::Vec2{-0.73f, 2.8960762f}));
    EXPECT_EQ(plate.scale, (engine::Vec2{0.8f, 1.4f})) << "the two scales apart";
    EXPECT_EQ(plate.rotatingSpeed, 120);
    EXPECT_EQ(Document().backgroundColor, "A1B2C3");

    editor->ChooseField(EditorField::ScaleY);
    // Three nudges of 0.1 take 1.4 to 1.1. Each result is brought back to the grid's decimals, as
    // plain float subtraction would gather an error and show 1.0999999.
    for (int i = 0; i < 3; ++i) editor->NudgeField(-1);
    EXPECT_EQ(Document().listObstacleData.at(0).scale.y, 1.1f);
    EXPECT_EQ(editor->FieldText(EditorField::ScaleY), "1.1") << "no 1.0999999";
    editor->ChooseField(EditorField::Angle);
    // One nudge adds 15 degrees to the 30 typed above.
    editor->NudgeField(1);
    EXPECT_EQ(editor->FieldText(EditorField::Angle), "45");

    editor->ChooseField(EditorField::X);
    editor->TypeField("1..2");
    EXPECT_FALSE(editor->ApplyField());
    EXPECT_EQ(Document().listObstacleData.at(0).position.x, -0.73f) << "no number, no change";
    editor->SelectAt(Document().listPotTargetData.at(0).position);
    ASSERT_EQ(editor->Selected(), (PieceRef{PieceKind::Pot, 0}));
    // A field the selected piece does not have cannot be chosen; the choice ends as None instead
    // of staying on the field used before.
    editor->ChooseField(EditorField::Angle);
    EXPECT_EQ(editor->ChosenField(), EditorField::None) << "a pot does not turn";
}
}  // namespace
}  // namespace cheesepot::test

namespace cheesepot::test {
namespace {
// A search that answers what the test sets.
class FakeParSearch final : public ParSearch {
public:
    // Keeps a copy of the stage, so a test can see what the editor handed over, and resets the
    // state, so a second search does not start with the result of the first.
    void Start(const LevelData& stage) override {
        started = stage;
        state = ParSearchState{};
        state.phase = ParSearchState::Phase::Running;
    }
    // Gives a copy of the state. A test changes the state directly and then runs a frame, in which
    // the editor picks it up.
    ParSearchState State() const override { return state; }
    // Only notes the request. The phase stays Running until the test sets it, like a search that
    // takes a while to stop.
    void Cancel() override { cancelled = true; }
    // Empty until Start is called, so it also tells whether the editor started a search at all.
    std::optional<LevelData> started;
    ParSearchState state;
    bool cancelled = false;
};

TEST_F(StageEditorToolsTest, TheParSearchRunsOnTheLayoutAsItIsAndItsPlayIsWatchedAsAGhost) {
    WriteAuthoring(TEST_LEVELS);
    FakeParSearch search;
    ParSearch::Install(&search);
    StageEditor* editor = Open(1);
    ASSERT_NE(editor, nullptr);
    editor->SelectAt(Document().listIngredientData.at(0).position);
    editor->DragSelectedTo({0.3f, 3}, false);
    editor->FindPar();
    ASSERT_TRUE(search.started);
    EXPECT_EQ(search.started->listIngredientData.at(0).position, (engine::Vec2{0.3f, 3})) << "the layout, unsaved";
    EXPECT_EQ(search.started->levelNumber, 1);
    ASSERT_TRUE(editor->SearchingPar());
    // Half done: the text must show 50% and the bar must be half of its full width.
    search.state.progress = 0.5;
    search.state.candidates = 120;
    engine.Frame(FRAME);
    EXPECT_NE(editor->ParText().find("50%"), std::string::npos) << editor->ParText();
    EXPECT_EQ(editor->parBar->SizeDelta().x, editor->parBarWidth / 2);
    // The panel holds the presses: a drag on the stage moves nothing.
    Press(editor, {0.3f, 3}, engine::Vec2{-1, 1});
    EXPECT_EQ(Document().listIngredientData.at(0).position, (engine::Vec2{0.3f, 3}));

    search.state.phase = ParSearchState::Phase::Found;
    search.state.progress = 1;
    // Two stars of three, so the result has to carry the warning that three cannot be reached,
    // next to "★★☆".
    search.state.score = 15;
    search.state.stars = 2;
    search.state.swipes = {{STAGE1_DROP_FROM, STAGE1_DROP_TO, 3.5}};
    engine.Frame(FRAME);
    EXPECT_FALSE(editor->SearchingPar());
    EXPECT_NE(editor->ParText().find("15 kcal ★★☆"), std::string::npos) << editor->ParText();
    EXPECT_NE(editor->ParText().find("3 つ星に届きません"), std::string::npos) << "the warning";
    EXPECT_TRUE(editor->parWatch->ActiveSelf());

    // Counted before the watching starts, so that finding none afterwards means the hand was
    // hidden and not that it was missing all along.
    EXPECT_EQ(engine::Engine::Current().FindGameObjectsWithTag(Consts::HAND_TUTORIAL_TAG).size(), 1u) << "the layout's hand";
    editor->WatchPar();
    EXPECT_TRUE(editor->Playing());
    ASSERT_NE(editor->parts.game->hintGhost, nullptr);
    EXPECT_TRUE(editor->parts.game->hintGhost->Playing()) << "the found play drawn by the ghost";
    engine.Frame(FRAME);
    EXPECT_TRUE(engine::Engine::Current().FindGameObjectsWithTag(Consts::HAND_TUTORIAL_TAG).empty())
        << "the stage's own hand hidden beside the ghost";
}

TEST_F(StageEditorToolsTest, ACancelledParSearchSaysSoAndAChangedLayoutIsNotWatched) {
    WriteAuthoring(TEST_LEVELS);
    FakeParSearch search;
    ParSearch::Install(&search);
    StageEditor* editor = Open(1);
    ASSERT_NE(editor, nullptr);
    editor->FindPar();
    // With the search running, Escape goes to the search and asks it to stop. The text changes
    // once the search itself reports Cancelled.
    Keys({Key::Escape});
    EXPECT_TRUE(search.cancelled);
    search.state.phase = ParSearchState::Phase::Cancelled;
    engine.Frame(FRAME);
    EXPECT_EQ(editor->ParText(), "探すのをやめました");
    editor->ClosePar();

    editor->FindPar();
    search.state.phase = ParSearchState::Phase::Found;
    search.state.stars = 3;
    search.state.swipes = {{STAGE1_DROP_FROM, STAGE1_DROP_TO, 3.5}};
    engine.Frame(FRAME);
    editor->ClosePar();
    editor->SelectAt(Document().listIngredientData.at(0).position);
    // One nudge after the search is enough: the swipes found fit the layout as it was, so WatchPar
    // must not start a play.
    Keys({Key::Right});
    editor->WatchPar();
    EXPECT_FALSE(editor->Playing()) << "the play was found for the layout before the change";
}

TEST_F(StageEditorToolsTest, WithoutASearchTheEditorSaysItHasNone) {
    WriteAuthoring(TEST_LEVELS);
    StageEditor* editor = Open(1);
    ASSERT_NE(editor, nullptr);
    // With no search to start, FindPar must leave the editor out of the searching state and give
    // the reason in the session's message.
    editor->FindPar();
    EXPECT_FALSE(editor->SearchingPar());
    EXPECT_EQ(StageEditorSession::Current().message, "この版ではパーを探せません");
}
}  // namespace
}  // namespace cheesepot::test

namespace cheesepot::test {
namespace {
TEST_F(StageEditorToolsTest, ThePaletteShowsEveryTemplateWithItsPictureAndPlacesTheOneChosen) {
    WriteAuthoring(TEST_LEVELS);
    StageEditor* editor = Open(1);
    ASSERT_NE(editor, nullptr);
    const auto templates = editor->Templates();
    ASSERT_FALSE(templates.empty());
    ASSERT_NE(editor->palettePanel, nullptr);
    int cells = 0, pictured = 0;
    engine::Transform* box = editor->palettePanel->transform().Find("Box");
    ASSERT_NE(box, nullptr);
    for (engine::Transform* cell : box->Children()) {
        // The box has other children as well, so cells are told by their name. A cell counts as
        // pictured when its Picture node has something below it.
        if (cell->gameObject().Name() != "Cell") continue;
        ++cells;
        auto* picture = cell->Find("Picture");
        if (picture && picture->ChildCount() > 0) ++pictured;
    }
    EXPECT_EQ(cells, static_cast<int>(templates.size()));
    EXPECT_GE(pictured, cells - 1) << "every template but the hand (hidden until it plays) has a picture";

    editor->OpenPalette();
    EXPECT_TRUE(editor->palettePanel->ActiveSelf());
    Keys({Key::Escape});
    EXPECT_FALSE(editor->PaletteShown());
    editor->OpenPalette();
    // AddFromPalette takes an index into Templates(), so the tomato is looked up by its id and the
    // test does not depend on the order. The -1 stays if it is not found, and the assertion stops
    // the test there.
    int tomato = -1;
    for (size_t i = 0; i < templates.size(); ++i)
        if (templates[i].id == "Tomato") tomato = static_cast<int>(i);
    ASSERT_GE(tomato, 0);
    editor->AddFromPalette(tomato);
    EXPECT_FALSE(editor->PaletteShown());
    ASSERT_EQ(Document().listIngredientData.size(), 2u);
    EXPECT_EQ(Document().listIngredientData[1].id, "Tomato");
    EXPECT_EQ(editor->Selected(), (PieceRef{PieceKind::Ingredient, 1})) << "placed and selected";
    EXPECT_EQ(TemplateDisplayName("Tomato"), "トマト");
}
}  // namespace
}  // namespace cheesepot::test
