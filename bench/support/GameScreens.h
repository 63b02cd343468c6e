#pragma once
// Shared by the benchmarks that time the game's screens: the title cut with its video playing,
// and a cleared stage's closing animation and result screen. A run that does not reach what it
// should time throws BenchFailure (so that the caller's scratch folder is still removed).
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/input/InputScript.h"
#include "engine/render/ScreenCapture.h"
#include "engine/render/Screen.h"
#include "engine/ui/VideoPlayer.h"
#include "menus/TopSceneController.h"
#include "scenes/Scenes.h"
#include "screens/ClosingAnimationController.h"
#include "screens/ResultUIManager.h"
#include "services/SceneManagerWithParameters.h"
#include "support/FrameTiming.h"
#include "support/GameFrames.h"

namespace bench_support {

struct BenchFailure {
    std::string why;
};
[[noreturn]] inline void FailBench(const std::string& why) { throw BenchFailure{why}; }

// Plays an input script (reference pixels) over frames, each timed into times when given.
class ScriptedFrames {
public:
    explicit ScriptedFrames(const char* script) {
        auto parsed = engine::ParseInputScript(script, "bench");
        if (!parsed) FailBench(parsed.ErrorText());
        m_player.emplace(std::move(parsed).Value());
    }
    double Run(engine::Engine& engine, std::vector<double>* times = nullptr) {
        m_time += GAME_FRAME;
        m_player->BeforeFrame(m_time, engine::Screen::Width(), engine::Screen::Height());
        const auto start = WallClock::now();
        engine.Frame(GAME_FRAME);
        const double ms = MillisecondsSince(start);
        if (times) times->push_back(ms);
        return ms;
    }
    double Time() const { return m_time; }

private:
    std::optional<engine::InputScriptPlayer> m_player;
    double m_time = 0;
};

// With the title scene shown: cuts its start button and times every frame from the cut while the
// video plays and the title scene is still the active one. shotFile: a frame of the video is
// written there.
inline void TimeTheTitleCut(engine::Engine& engine, std::vector<double>& times, const char* shotFile = nullptr) {
    constexpr int MAX_VIDEO_FRAMES = 600;  // the cut's animation ends well before
    constexpr int MIN_VIDEO_FRAMES = 60;   // fewer timed frames: the animation went wrong
    auto* controller = engine.FindObjectOfType<cheesepot::TopSceneController>();
    if (!controller) FailBench("the title scene has no TopSceneController");
    // Across the start button, fast, as a player cuts it.
    ScriptedFrames cut("0 swipe 20 720 1060 760 0.1\n");
    for (int i = 0; i < MAX_VIDEO_FRAMES && !controller->WasCut(); ++i) cut.Run(engine);
    if (!controller->WasCut()) FailBench("the scripted swipe did not cut the start button");
    // Read only while the title scene stands: its objects go with it.
    engine::VideoPlayer* video = controller->videoPlayer.Get();
    if (!video) FailBench("the title scene has no video player");
    if (video->HasFailed() || !video->IsPlaying()) FailBench("the title video cannot be played (Videos/title_pot.webm)");
    const long long videoFrom = video->Frame();
    long long videoTo = videoFrom;
    const size_t before = times.size();
    for (int i = 0; i < MAX_VIDEO_FRAMES; ++i) {
        const double ms = cut.Run(engine);
        // The frame that asks for the gameplay scene has loaded it: it is not a title frame.
        if (cheesepot::SceneManagerWithParameters::GetActiveSceneName() != cheesepot::TOP_SCENE) break;
        if (!video->IsPlaying()) FailBench("the title video stopped while its panel was on the screen");
        videoTo = video->Frame();
        times.push_back(ms);
        if (shotFile && i == 40) engine::ScreenCapture::WriteFramePng(shotFile);
    }
    const size_t timed = times.size() - before;
    if (timed < MIN_VIDEO_FRAMES)
        FailBench("only " + std::to_string(timed) + " frames of the title video before the scene changed");
    if (videoTo <= videoFrom) FailBench("the title video did not advance (is Videos/title_pot.webm decodable?)");
}

// With a stage of level 1 played: clears it with three stars and times every frame of the closing
// animation (settleSeconds, which must see it end) into closing, then frames of the result screen
// after it into screen. The result video must play meanwhile.
inline void TimeTheResult(engine::Engine& engine, int stage, double settleSeconds, int frames, std::vector<double>& closing,
                          std::vector<double>& screen) {
    auto* manager = engine.FindObjectOfType<cheesepot::ResultUIManager>();
    if (!manager) FailBench("the gameplay scene has no result screen");
    manager->m_LevelIndex = 0;
    manager->m_StageIndex = stage;
    manager->SetUpStageTitle();
    manager->BeginClosingAnimation(3);
    RunFrames(engine, static_cast<int>(settleSeconds * 60), &closing);
    if (manager->closingAnimationController->phase != cheesepot::ClosingAnimationController::AnimationState::COMPLETE)
        FailBench("the closing animation did not end");
    const double videoFrom = manager->videoPlayer->Time();
    RunFrames(engine, frames, &screen);
    if (!manager->videoPlayer->IsPlaying() || manager->videoPlayer->Time() == videoFrom)
        FailBench("the result video did not play");
}

}  // namespace bench_support
