// A play recorded through scripted input and played again from the result screen's replay: ten
// shipped stages, each cleared from its recorded solution, replayed to the same frame, score,
// stars and state hash; and the replay file's bad cases.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/audio/AudioBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Resources.h"
#include "engine/platform/Settings.h"
#include "engine/render/Font.h"
#include "engine/render/Graphics.h"
#include "engine/ui/Button.h"
#include "play/GameManager.h"
#include "play/PlayRecorder.h"
#include "scenes/Scenes.h"
#include "screens/ResultUIManager.h"
#include "services/SceneManagerWithParameters.h"
#include "stagedata/Consts.h"
#include "stagedata/LevelManager.h"
#include "stagedata/StageReplay.h"
#include "stagedata/StageSolutions.h"
#include "support/Scratch.h"

namespace cheesepot::test {
namespace {

namespace fs = std::filesystem;
// Three parent_path calls strip the file name, then scenes, then tests:
// tests/scenes/PlayReplayTest.cpp becomes tests/scenes, tests, and last the root that holds
// assets. Moving this file to another depth changes the number of calls needed.
const fs::path SOURCE_ROOT = fs::path(__FILE__).parent_path().parent_path().parent_path();
constexpr float FRAME = 1.0f / 60;
constexpr int SCREEN_W = 270, SCREEN_H = 480;

class PlayReplayTest : public ::testing::Test {
protected:
    // Paths, settings, audio, graphics and input are set through static calls, so they outlive one
    // test and are set again for the next. They come before the engine is built, so anything it
    // reads while starting already points at this test's scratch folder, while the stages come
    // from the source tree's assets.
    void SetUp() override {
        engine::Log::SetEcho(false);
        engine::Font::SetFontFile((m_scratch / "no-font.ttf").string());
        engine::Paths::SetAssetPath(SOURCE_ROOT / "assets");
        engine::Paths::SetPersistentDataPath(m_scratch.Path());
        engine::Settings::UseFile(m_scratch / "settings.json");
        engine::Audio::UseSilent();
        engine::Graphics::UseHeadless(SCREEN_W, SCREEN_H);
        engine::Graphics::SetDrawingEnabled(false);
        engine::Input::Reset();
        m_engine = std::make_unique<engine::Engine>();
        RegisterGameScenes(*m_engine);
    }
    // Input is shared by the whole process: a press left by a script must not reach the next test.
    void TearDown() override { engine::Input::Reset(); }

    // Looked up again on every call, since loading a stage can replace the object; null when the
    // scene has none.
    GameManager* Game() const { return m_engine->FindObjectOfType<GameManager>(); }
    PlayRecorder* Recorder() const { return m_engine->FindObjectOfType<PlayRecorder>(); }

    // Plays frames (feeding the script, if any) until the stage has a result, or 70 s.
    void PlayToResult(engine::InputScriptPlayer* player) {
        // 70 * 60 = 4200 frames of 1/60 s. The script's clock starts from zero with each call, so
        // the first frame is fed the time 1/60 and the last one 70.
        for (int frame = 0; frame < 70 * 60; ++frame) {
            // The input goes in before the frame that is to act on it.
            if (player) player->BeforeFrame((frame + 1) * FRAME, SCREEN_W, SCREEN_H);
            m_engine->Frame(FRAME);
            GameManager* game = Game();
            // With a script, a result alone does not end the loop: the remaining input is fed
            // first. Without one, the loop ends on the first frame that has a result.
            if (game && game->gameResult != GameResult::PLAYING && (!player || player->Finished())) return;
        }
        // This does not stop the caller, whose own checks then run on an unfinished play.
        ADD_FAILURE() << "no result";
    }

    // The stage's recorded solution as a script of swipes released at their times, played after
    // a retry.
    engine::InputScript SolutionScript(int global) {
        auto solutions = LoadRecordedSolutions(SOURCE_ROOT / "assets" / RECORDED_SOLUTION_FOLDER);
        // An ASSERT cannot be used in a function that returns a value, so the same condition is
        // tested again below, and a missing solution leaves the text empty.
        EXPECT_TRUE(solutions && solutions->count(global)) << global;
        // One line per swipe. A swipe at 1.5 s is written as starting at 1.400000 and lasting 0.1,
        // so it is released at 1.5. One at 0.05 s would start at -0.05, which is raised to 0, and
        // is released at 0.1.
        std::string text;
        if (solutions && solutions->count(global))
            for (auto& swipe : TimedSwipes(solutions->at(global).swipes))
                // Pressed 0.1 s before the solution's time, released on it.
                text += std::to_string(std::max(0.0, *swipe.at - 0.1)) + " swipe " + std::to_string(StageReplay::ReferenceX(swipe.from.x)) +
                        " " + std::to_string(StageReplay::ReferenceY(swipe.from.y)) + " " +
                        std::to_string(StageReplay::ReferenceX(swipe.to.x)) + " " +
                        std::to_string(StageReplay::ReferenceY(swipe.to.y)) + " 0.1\n";
        auto script = engine::ParseInputScript(text, "solution");
        EXPECT_TRUE(script.Ok()) << script.ErrorText();
        return script.Ok() ? script.Value() : engine::InputScript{};
    }

    void Load(int global, bool retry, std::string_view mode = {}) {
        // x is the level and y is the stage within it.
        auto at = LevelManager::LevelAndStageOfGlobalStage(global);
        SceneManagerWithParameters::LoadStage(at.x, at.y, retry, mode);
    }

    // Declared before the engine, so it is destroyed after it: the folder is still there while the
    // engine shuts down.
    engine::test::ScratchFolder m_scratch;
    std::unique_ptr<engine::Engine> m_engine;
};

TEST_F(PlayReplayTest, TenRecordedPlaysReplayToTheSameResultAndHash) {
    for (int global : {1, 2, 3, 5, 8, 13, 21, 27, 34, 45}) {
        SCOPED_TRACE("stage " + std::to_string(global));
        engine::InputScriptPlayer player(SolutionScript(global));
        Load(global, true);
        PlayToResult(&player);
        ASSERT_NE(Recorder(), nullptr);
        // Kept by value, because the replay below loads the stage again and looks up the recorder
        // anew.
        const StageReplay played = Recorder()->Play();
        EXPECT_EQ(played.result, "CLEARED");
        EXPECT_EQ(played.stars, 3);
        EXPECT_FALSE(played.swipes.empty());
        EXPECT_EQ(LevelManager::BestScore(global), played.score) << "the clear's score is the stage's best";
        auto kept = LoadStageReplay(global);
        // Two separate answers: the outer one says whether reading went well, the inner one
        // whether there is a replay at all. Both must hold before the hash is read.
        ASSERT_TRUE(kept && *kept) << (kept ? "no replay kept" : kept.ErrorText());
        EXPECT_EQ((*kept)->hash, played.hash);

        // The retry flag comes from the file, so the replay starts the stage the same way the play
        // did.
        Load(global, (*kept)->retry, Consts::PLAY_MODE_REPLAY);
        // No script is fed here: the swipes can only come from the kept replay.
        PlayToResult(nullptr);
        ASSERT_NE(Recorder(), nullptr);
        EXPECT_TRUE(Recorder()->Replaying());
        ASSERT_TRUE(Recorder()->Replayed());
        const StageReplay& replayed = *Recorder()->Replayed();
        EXPECT_EQ(replayed.result, played.result);
        EXPECT_EQ(replayed.score, played.score);
        EXPECT_EQ(replayed.stars, played.stars);
        // Frame and hash are stricter than the score: two plays can differ on the way and still
        // end with the same points and stars.
        EXPECT_EQ(replayed.resultFrame, played.resultFrame);
        EXPECT_EQ(replayed.hash, played.hash);
        EXPECT_EQ(LevelManager::BestScore(global), played.score);
        // The stage comes first and the level second, the reverse of LoadStage.
        EXPECT_EQ(LevelManager::StarAchieved(LevelManager::LevelAndStageOfGlobalStage(global).y,
                                             LevelManager::LevelAndStageOfGlobalStage(global).x),
                  3);
    }
}

TEST_F(PlayReplayTest, AReplayReadsBackAsItWasWritten) {
    StageReplay replay;
    replay.stage = 7;
    replay.retry = true;
    replay.digest = "00ff00ff00ff00ff";
    replay.seed = 99;
    // Seventeen significant digits: text written with fewer would fail the exact comparison of
    // gameTime below.
    replay.gameTime = 12.345678901234567;
    replay.accumulator = 0.0033333333333333;
    replay.swipes = {{180, {0.25f, 0.37f}, {0.55f, 2.07f}}, {421, {-1.2345678f, 3.1f}, {2.000001f, -0.3f}}};
    replay.timeScales = {{30, 0}, {95, 1}};
    replay.touches = {{170, 1}, {181, 0}};
    replay.result = "CLEARED";
    replay.score = 140;
    replay.stars = 2;
    replay.resultFrame = 900;
    replay.hash = "0123456789abcdef";
    auto back = StageReplay::Parse(replay.ToText());
    ASSERT_TRUE(back) << back.ErrorText();
    // The loop below indexes both swipes, so a wrong count has to stop the test here.
    ASSERT_EQ(back->swipes.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(back->swipes[i].frame, replay.swipes[i].frame);
        EXPECT_EQ(back->swipes[i].from, replay.swipes[i].from) << "every bit of the world point";
        EXPECT_EQ(back->swipes[i].to, replay.swipes[i].to);
    }
    EXPECT_EQ(back->gameTime, replay.gameTime);
    EXPECT_EQ(back->accumulator, replay.accumulator);
    // Only the counts are compared here; the entries themselves are covered by comparing the two
    // texts below.
    EXPECT_EQ(back->timeScales.size(), 2u);
    EXPECT_EQ(back->touches.size(), 2u);
    EXPECT_EQ(back->ToText(), replay.ToText());
    // It is an input script too.
    EXPECT_TRUE(engine::ParseInputScript(replay.ToText(), "replay"));
}

TEST_F(PlayReplayTest, AReplayThatDoesNotReadHidesTheButtonAndIsLeftAlone) {
    const fs::path file = StageReplayPath(1);
    const std::string damaged = "# cheesepot replay\n# stage 1 retry one\n1 swipe 1 2 3 4\n";
    ASSERT_TRUE(engine::WriteFileAtomically(file, damaged));
    Load(1, true);
    m_engine->Frame(FRAME);
    m_engine->Frame(FRAME);
    auto* result = m_engine->FindObjectOfType<ResultUIManager>();
    ASSERT_TRUE(result && result->replayButton);
    // No play has ended in this test, so the result screen is pointed by hand at the stage whose
    // damaged file was written above.
    result->m_LevelIndex = 0;
    result->m_StageIndex = 1;
    // Cleared so that the count below holds only what the closing animation logs.
    engine::Log::Clear();
    result->BeginClosingAnimation(3);
    EXPECT_FALSE(result->replayButton->ActiveSelf());
    EXPECT_EQ(engine::Log::Count(engine::LogLevel::Warning, "replay"), 1u);
    EXPECT_EQ(engine::ReadTextFile(file).Value(), damaged);
}

TEST_F(PlayReplayTest, AReplayOfAChangedLayoutIsDiscarded) {
    StageReplay replay;
    replay.stage = 1;
    replay.digest = "0000000000000000";  // not stage 1's
    replay.hash = "0";
    replay.result = "CLEARED";
    ASSERT_TRUE(SaveStageReplay(replay));
    auto loaded = LoadStageReplay(1);
    // A digest that does not match is not a read error: loading succeeds, gives no replay and
    // deletes the file. A file that cannot be parsed is kept instead, as the test before this one
    // checks.
    ASSERT_TRUE(loaded) << loaded.ErrorText();
    EXPECT_FALSE(*loaded);
    EXPECT_FALSE(fs::exists(StageReplayPath(1)));
}

}  // namespace
}  // namespace cheesepot::test
