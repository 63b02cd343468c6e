/*
 * Records one play of a stage or feeds a recorded one back, with every event keyed to the number
 * of frames since Start. Start picks the mode, sets up or restores the clocks and seeds the random
 * stream. From then on Update either notes changes of time scale and touch or hands the recorded
 * cuts to the swipe controller, while LateUpdate applies recorded time scales one frame ahead.
 * Finish closes the play once: a replay is compared with its record, a cleared play is saved.
 */
#include "play/PlayRecorder.h"

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Text.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/slicing/SwipeController.h"
#include "screens/GamePlayUIManager.h"
#include "services/SceneManagerWithParameters.h"
#include "stagedata/Consts.h"
#include "stagedata/LevelManager.h"

namespace cheesepot {

using engine::Log;

// Counting from Start makes the numbers comparable between runs: a stage begun on engine frame
// 1200 is on stage frame 60 at frame 1260, and a replay begun elsewhere reaches 60 just the same.
long long PlayRecorder::StageFrame() const { return engine::Time::FrameCount() - m_startFrame; }

void PlayRecorder::Start() {
    m_startFrame = engine::Time::FrameCount();
    using Parameters = SceneManagerWithParameters;
    const int level = engine::ParseInt(Parameters::GetParam(std::string(Consts::KEY_SELECTED_LEVEL))).value_or(0);
    const int stage = engine::ParseInt(Parameters::GetParam(std::string(Consts::KEY_SELECTED_STAGE))).value_or(1);
    const int global = LevelManager::ConvertLevelAndStageIndexToGlobalStageIndex(level, stage);
    if (Parameters::GetParam(std::string(Consts::KEY_PLAY_MODE)) == Consts::PLAY_MODE_REPLAY) {
        const std::string file = Parameters::GetParam(std::string(Consts::KEY_REPLAY_FILE));
        // Holds three outcomes: an error, no replay kept for the stage (an empty optional), or a
        // replay. The test further down needs both checks to single out the last one, and the
        // warning adds an error text only for the first.
        engine::Result<std::optional<StageReplay>> replay = std::optional<StageReplay>();
        if (file.empty()) {
            replay = LoadStageReplay(global);
        } else if (auto given = LoadStageReplayFile(file)) {
            replay = std::optional<StageReplay>(std::move(*given));
        } else {
            replay = engine::Error{given.ErrorText()};
        }
        if (replay && *replay) {
            m_play = std::move(**replay);
            m_replaying = true;
            // Turns off the player's own swipes; Update still calls Swipe on the controller
            // directly.
            if (auto* controller = swipe.Get()) controller->SetEnabled(false);
            engine::TimeState& time = engine::Engine::Current().Time();
            // The clocks return to where the recorded play began. The accumulator matters as much
            // as the times, since the left-over part of a fixed step decides on which frame the
            // next one falls.
            time.time = m_play.gameTime;
            time.fixedTime = m_play.fixedTime;
            time.accumulator = m_play.accumulator;
            if (auto* clock = engine::Engine::Current().GetVirtualClock()) clock->Set(m_play.realTime);
            Log::Info("Replaying stage " + std::to_string(global));
        } else {
            Log::Warning("Stage " + std::to_string(global) + " has no replay to play" +
                         (replay ? std::string() : ": " + replay.ErrorText()) + "; it is played instead");
        }
    }
    // Also taken when a replay was asked for but could not be loaded, so that play is recorded
    // like any other.
    if (!m_replaying) {
        m_play = StageReplay{};
        m_play.stage = global;
        m_play.retry = Parameters::GetParam(std::string(Consts::KEY_USER_DID_RETRY)) == "1";
        // An empty digest does not stop the play, but Finish will not save it.
        m_play.digest = StageDigest(global).value_or("");
        // Depends on the stage number alone: stage 5 gives 1000003 * 5 + 17 = 5000032.
        m_play.seed = StageSeed(global);
        engine::TimeState& time = engine::Engine::Current().Time();
        m_play.gameTime = time.time;
        m_play.fixedTime = time.fixedTime;
        m_play.accumulator = time.accumulator;
        if (auto* clock = engine::Engine::Current().GetVirtualClock()) m_play.realTime = clock->Now();
        // Registered only while recording, so nothing is added to the swipe list while a replay
        // walks through it. Cuts after the result are dropped.
        m_swiped = engine::SwipeController::Swiped.Add(*this, [this](engine::Vec2 from, engine::Vec2 to) {
            if (!m_finished) m_play.swipes.push_back({StageFrame(), from, to});
        });
    }
    // Comes after both branches because the seed is either the replay's or the one just computed.
    engine::Random::InitState(m_play.seed);
}

void PlayRecorder::OnDisable() {
    if (m_swiped) engine::SwipeController::Swiped.Remove(*m_swiped);
    m_swiped.reset();
}

// Recording stores changes, not frames, and a replay walks the same lists with indexes that only
// move forward, so each entry is used once.
void PlayRecorder::Update(float) {
    const long long frame = StageFrame();
    if (!m_replaying) {
        if (m_finished) return;
        // The scale this frame runs with, as the frame's step shows it.
        const float unscaled = engine::Time::UnscaledDeltaTime();
        // A scaled step of 0.008 over an unscaled 0.016 gives 0.5. A frame without unscaled time
        // cannot be divided, so the current setting is used.
        const float scale = unscaled > 0 ? engine::Time::DeltaTime() / unscaled : engine::Time::TimeScale();
        // An empty list stands for scale 1. A play paused from frame 120 to 180 stores just {120,
        // 0} and {180, 1}.
        if (m_play.timeScales.empty() ? scale != 1 : m_play.timeScales.back().value != scale)
            m_play.timeScales.push_back({frame, scale});
        const bool touch = engine::Input::TouchCount() > 0;
        // An empty list means no finger down, so the first entry is always a touch and the values
        // alternate from there.
        if (touch != (!m_play.touches.empty() && m_play.touches.back().value > 0))
            m_play.touches.push_back({frame, touch ? 1.0f : 0.0f});
        return;
    }
    while (m_nextTouch < m_play.touches.size() && m_play.touches[m_nextTouch].frame <= frame)
        m_touch = m_play.touches[m_nextTouch++].value > 0;
    // Several cuts on one frame are all made, in recorded order. The index advances even without a
    // controller, so the loop ends.
    while (m_nextSwipe < m_play.swipes.size() && m_play.swipes[m_nextSwipe].frame <= frame) {
        const auto& cut = m_play.swipes[m_nextSwipe++];
        if (auto* controller = swipe.Get()) controller->Swipe(cut.from, cut.to);
    }
}

void PlayRecorder::LateUpdate(float) {
    if (!m_replaying) return;
    // The scale of the next frame is set before it starts.
    const long long next = StageFrame() + 1;
    // A scale recorded for frame 120 is set at the end of frame 119, so that frame 120 already
    // runs with it.
    while (m_nextScale < m_play.timeScales.size() && m_play.timeScales[m_nextScale].frame <= next) {
        const float scale = m_play.timeScales[m_nextScale++].value;
        engine::Time::SetTimeScale(scale);
        // The play went on here: what waited for the player has been closed.
        if (scale > 0)
            if (auto* ui = hud.Get()) ui->DisableTutorialPopup();
    }
}

// Only the first call counts. The replay branch returns before the saving, so a replay never
// overwrites the stored play.
void PlayRecorder::Finish(const std::string& result, int score, int stars, const std::string& hash) {
    if (m_finished) return;
    m_finished = true;
    const long long frame = StageFrame();
    if (m_replaying) {
        // The copy takes this run's outcome while m_play keeps the recorded one, which the
        // comparison and the result screen still need.
        m_replayed = m_play;
        m_replayed->result = result;
        m_replayed->score = score;
        m_replayed->stars = stars;
        m_replayed->resultFrame = frame;
        m_replayed->hash = hash;
        // All five must agree. If only the hash differs, the warning shows the same figures twice:
        // the result matched but the bodies ended elsewhere.
        const bool same = result == m_play.result && score == m_play.score && stars == m_play.stars &&
                          frame == m_play.resultFrame && hash == m_play.hash;
        const std::string line = engine::Format("The replay of stage {0} ended {1} with {2}kcal and {3} stars on frame {4}",
                                                m_play.stage, result, score, stars, frame);
        if (same) {
            Log::Info(line + ", as the play did");
        } else {
            Log::Warning(line + engine::Format("; the play ended {0} with {1}kcal and {2} stars on frame {3}",
                                               m_play.result, m_play.score, m_play.stars, m_play.resultFrame));
        }
        return;
    }
    m_play.result = result;
    m_play.score = score;
    m_play.stars = stars;
    m_play.resultFrame = frame;
    m_play.hash = hash;
    // A lost play stays readable through Play() but is not written.
    if (result != "CLEARED" || m_play.digest.empty()) return;
    if (auto saved = SaveStageReplay(m_play); !saved)
        Log::Warning("The replay of stage " + std::to_string(m_play.stage) + " was not kept: " + saved.ErrorText());
}

}  // namespace cheesepot
