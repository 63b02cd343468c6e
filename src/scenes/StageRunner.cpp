/*
 * Plays one stage from start to finish without a person: it builds an engine, loads the stage,
 * sends the given swipes at their times and steps frames until the stage is decided, the time is
 * up or the frame bound is reached. The record's objects are listed first, and their order ties
 * together labels, recorded acts and the JSON text. A recorder placed in the scene links placed
 * objects to that list as soon as they exist, then gathers what they do. A simulated first-time
 * player can hold the swipes back while panels cover the stage.
 */
#include "scenes/StageRunner.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>

#include "engine/audio/AudioBackend.h"
#include "engine/core/ComponentRef.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "engine/platform/Resources.h"
#include "engine/render/Graphics.h"
#include "engine/render/ScreenCapture.h"
#include "engine/slicing/SwipeController.h"
#include "services/SceneManagerWithParameters.h"
#include "objects/StageActivity.h"
#include "play/GameManager.h"
#include "screens/GamePlayUIManager.h"
#include "engine/core/GameObject.h"
#include "scenes/Scenes.h"
#include "stagedata/Consts.h"
#include "stagedata/LevelManager.h"

namespace cheesepot {
namespace {
const char* ResultName(GameResult result) {
    switch (result) {
        case GameResult::CLEARED: return "CLEARED";
        case GameResult::OVERED: return "OVERED";
        default: return "PLAYING";
    }
}
// What a first-time player does about the panels over the stage: reads the tutorial popup for a
// second and closes it, and waits for the opening panel to go.
class FirstTimePlayer {
public:
    // Called once before each frame with the current game time; the answer is worked out afresh
    // and read through Covered. A null hud counts as nothing covering the stage.
    void Look(GamePlayUIManager* hud, double now) {
        m_covered = false;
        if (!hud) return;
        if (Shown(hud->specificStageTutorialPopup)) {
            if (!m_popupShownAt) m_popupShownAt = now;
            // The small tolerance is for times summed from frame steps, which can land a hair
            // below the full reading time and would cost another frame. In the call that dismisses
            // the popup it no longer counts as covering, so a due swipe can go out in that same
            // frame unless the opening panel is up.
            if (now - *m_popupShownAt >= TUTORIAL_READ_SECONDS - 1e-9) {
                hud->BtnDismissPressed(hud->specificStageTutorialPopup);
            } else {
                m_covered = true;
            }
        }
        m_covered = m_covered || Shown(hud->openningUI);
    }
    bool Covered() const { return m_covered; }

private:
    static bool Shown(const engine::GameObject* panel) { return panel && panel->ActiveInHierarchy(); }
    std::optional<double> m_popupShownAt;
    bool m_covered = false;
};

// A failure is only logged; the run goes on and its result is unaffected.
void WriteThumbnail(const engine::Engine& engine, const std::filesystem::path& file) {
    auto* levels = engine.FindObjectOfType<LevelManager>();
    auto written = levels ? levels->WriteThumbnail(file, LevelManager::ssWidth, LevelManager::ssHeight)
                          : engine::Status(engine::Error{"the stage has no level manager"});
    if (!written) engine::Log::Error("Thumbnail not written: " + written.ErrorText());
}

// Collects the acts of the stage's objects, told apart by their names, which the stage builder
// makes "<id>(<n>)" and pieces of a cut object keep.
class ActsRecorder : public engine::BehaviourOf<ActsRecorder>, public StageActivity {
public:
    // One bit mask of Act values for each object, with the same indices as the list given to
    // Learn.
    std::vector<unsigned> acts;

    // Matches every placed object to the record's object of its id nearest to it.
    void Learn(const engine::Engine& engine, const std::vector<StageObject>& objects) {
        // Greedy matching: each placed object takes the nearest free record object of its list and
        // id, and a taken one is not offered again. With two "Conveyor" records at x = -1 and x =
        // 2, an object "Conveyor(1)" standing at x = 1.8 takes the second. Since position decides,
        // this has to run before the objects have moved far from where they were laid out.
        acts.assign(objects.size(), 0);
        std::vector<bool> taken(objects.size(), false);
        const std::pair<std::string_view, StageObjectList> tags[] = {{Consts::CHEESE_CONTAINER_TAG, StageObjectList::Cheese},
                                                                     {Consts::POT_TAG, StageObjectList::Pot},
                                                                     {Consts::OBSTACLE_TAG, StageObjectList::Obstacle},
                                                                     {Consts::INGREDIENT_TAG, StageObjectList::Ingredient}};
        for (auto& [tag, list] : tags)
            for (auto* object : engine.FindGameObjectsWithTag(tag)) {
                const std::string& name = object->Name();
                // A name without '(' is used whole, since find then gives npos. The id is trimmed
                // because StageObjects trims the record's ids too, and the two are compared for
                // equality.
                const std::string id(engine::Trim(name.substr(0, name.find('('))));
                const engine::Vec2 at = object->transform().Position().xy();
                std::optional<size_t> best;
                for (size_t i = 0; i < objects.size(); ++i) {
                    if (taken[i] || objects[i].list != list || objects[i].id != id) continue;
                    if (!best || (objects[i].position - at).Length() < (objects[*best].position - at).Length()) best = i;
                }
                // An object that matches no record entry stays unknown by name, and its acts are
                // dropped unless a parent is known.
                if (!best) continue;
                taken[*best] = true;
                m_byName[name] = *best;
            }
        m_learned = true;
    }
    bool Learned() const { return m_learned; }

    void ObjectActed(const engine::GameObject& object, Act act) override {
        // The object that acts may be a child of the placed one, so the search climbs the parents
        // and credits the nearest one with a known name. Bits are only added, so an act that
        // repeats changes nothing.
        for (const engine::Transform* t = &object.transform(); t; t = t->Parent())
            if (auto found = m_byName.find(t->gameObject().Name()); found != m_byName.end()) {
                acts[found->second] |= static_cast<unsigned>(act);
                return;
            }
    }

private:
    std::map<std::string, size_t> m_byName;
    bool m_learned = false;
};

// Positions are those of the moment of the call, grouped by tag rather than in the record's order.
std::vector<StageRunResult::Placed> StageLayout(const engine::Engine& engine) {
    std::vector<StageRunResult::Placed> layout;
    for (auto tag : {Consts::CHEESE_CONTAINER_TAG, Consts::POT_TAG, Consts::OBSTACLE_TAG, Consts::INGREDIENT_TAG})
        for (auto* object : engine.FindGameObjectsWithTag(tag)) {
            engine::Vec3 p = object->transform().Position();
            const std::string& name = object->Name();
            layout.push_back({name.substr(0, name.find('(')), {p.x, p.y}});
        }
    return layout;
}
}  // namespace

// The counts are shared by the four lists, so a label is unique even if an id occurs in two of
// them: two "Conveyor" entries become "Conveyor 1" and "Conveyor 2". The index, by contrast,
// starts again at 0 in each list, because StageObjectEntry uses it to point into the record.
std::vector<StageObject> StageObjects(const LevelData& stage) {
    std::vector<StageObject> objects;
    std::map<std::string, int> counts;
    auto add = [&](const auto& list, StageObjectList kind) {
        for (size_t i = 0; i < list.size(); ++i) {
            const std::string id(engine::Trim(list[i].id.value_or("")));
            objects.push_back({id + " " + std::to_string(++counts[id]), id, kind, i, list[i].position, list[i].scale});
        }
    };
    add(stage.listCheeseSourceData, StageObjectList::Cheese);
    add(stage.listPotTargetData, StageObjectList::Pot);
    add(stage.listObstacleData, StageObjectList::Obstacle);
    add(stage.listIngredientData, StageObjectList::Ingredient);
    return objects;
}

// Names the object's place in the record, for example "listPotTargetData[0]" for the first pot.
std::string StageObjectEntry(const StageObject& object) {
    const char* list = object.list == StageObjectList::Cheese  ? "listCheeseSourceData"
                       : object.list == StageObjectList::Pot   ? "listPotTargetData"
                       : object.list == StageObjectList::Obstacle ? "listObstacleData"
                                                               : "listIngredientData";
    return std::string(list) + "[" + std::to_string(object.index) + "]";
}

std::string StageRunResult::ToJson() const {
    char buffer[512];
    std::snprintf(buffer, sizeof buffer,
                  "{\"stage\":%d,\"result\":\"%s\",\"score\":%d,\"stars\":%d,\"slices\":%d,\"sim_seconds\":%.3f,"
                  "\"frames\":%lld,\"wall_ms\":%.1f,\"hash\":\"%s\"",
                  stage, result.c_str(), score, stars, slices, simSeconds, frames, wallMs, hash.c_str());
    // "acted": {"Conveyor 1": ["touched"], ...}, the objects that acted in the record's order.
    std::string json = buffer;
    json += ",\"acted\":{";
    bool first = true;
    // Both sizes bound the loop, so a result whose acts were not filled in gives an empty "acted"
    // object.
    for (size_t i = 0; i < objects.size() && i < acts.size(); ++i) {
        if (!acts[i]) continue;
        json += std::string(first ? "" : ",") + "\"" + objects[i].label + "\":[";
        bool firstAct = true;
        for (Act act : ALL_ACTS)
            if (acts[i] & static_cast<unsigned>(act)) {
                json += std::string(firstAct ? "" : ",") + "\"" + std::string(ActName(act)) + "\"";
                firstAct = false;
            }
        json += "]";
        first = false;
    }
    // The first brace closes "acted", the second the whole object opened in the format string.
    return json + "}}";
}

// The engine lives only as long as this call, so whatever the caller needs is copied into the
// result before returning.
StageRunResult RunStage(const StageRunOptions& options) {
    auto wallStart = std::chrono::steady_clock::now();
    // Has to come before the stage is loaded and its record read, so that both happen with the
    // override in place. It is set outside this call's engine, which is why the end of the
    // function resets it.
    if (options.levelsFile) engine::Resources::Override(LevelManager::LevelResourcePath, *options.levelsFile);

    engine::EngineOptions engineOptions;
    engineOptions.seed = options.seed;
    engine::Engine engine(engineOptions);
    // Drawing is switched on only when a picture is wanted or the caller asks for it.
    engine::Graphics::SetDrawingEnabled(options.draw || options.screenshot || options.thumbnail);
    engine::Audio::UseSilent();
    RegisterGameScenes(engine);

    auto level = LevelManager::LevelAndStageOfGlobalStage(options.globalStage);
    SceneManagerWithParameters::LoadStage(level.x, level.y, !options.firstTime);

    StageRunResult run;
    if (auto record = LevelManager::GetStageData(options.globalStage)) run.objects = StageObjects(*record);
    engine::ComponentRef<ActsRecorder> recorder(
        engine.ActiveScene().CreateGameObject("StageActivity")->AddComponent<ActsRecorder>());
    // Does nothing until an object with the cheese tag exists, then learns once. It is tried
    // before the first frame and again after each one, since the stage may not be laid out yet.
    auto learn = [&] {
        if (recorder && !recorder->Learned() && !engine.FindGameObjectsWithTag(Consts::CHEESE_CONTAINER_TAG).empty())
            recorder->Learn(engine, run.objects);
    };
    learn();

    // The game manager, looked for again only when it has gone or been switched off (a search
    // of every object each frame would cost more than the frame).
    engine::ComponentRef<GameManager> gameRef;
    auto findGame = [&]() -> GameManager* {
        GameManager* found = gameRef.Get();
        if (found && found->IsActiveAndEnabled()) return found;
        found = engine.FindObjectOfType<GameManager>();
        // Set on whichever manager is found, so a replacement gets the option as well.
        if (found) found->writeClearedScreenshot = options.clearedScreenshot;
        gameRef.Set(found);
        return found;
    };
    GameManager* game = findGame();
    engine::SwipeController* swiper = engine.FindObjectOfType<engine::SwipeController>();
    run.stage = options.globalStage;

    // The loop reads these by the index of options.swipes, so TimedSwipes has to give one entry
    // for each swipe, in the same order and with its time filled in.
    std::vector<double> times;
    for (auto& swipe : TimedSwipes(options.swipes)) times.push_back(*swipe.at);
    size_t nextSwipe = 0;
    const double end = options.seconds;
    FirstTimePlayer player;
    // Swipe times count from when the player first sees the stage: the start after a retry, the
    // end of the opening and the tutorial for a first-time player.
    std::optional<double> playFrom;
    if (!options.firstTime) playFrom = 0.0;
    bool stopped = false;
    const double step = options.frameSeconds > 0 ? options.frameSeconds : 1.0 / 60;
    // Guards against a game clock that stops advancing, which the time test alone would never end.
    // For 10 seconds at 0.25 a frame the bound is 40 * 4 + 600 = 760 frames. The clamp keeps a
    // huge time limit from producing an unreasonable count.
    const long long frameBound =
        options.maxFrames > 0 ? options.maxFrames
                              : static_cast<long long>(std::ceil(std::clamp(end, 0.0, 1e7) / step)) * 4 + 600;
    while (engine.Time().time < end && !stopped) {
        if (engine.Time().frameCount >= frameBound) {
            engine::Log::Error(engine::Format("Stage {0} stopped after {1} frames at {2} s of game time: the clock "
                                              "stands still",
                                              options.globalStage, engine.Time().frameCount, engine.Time().time));
            break;
        }
        const double now = engine.Time().time;
        if (options.firstTime) {
            player.Look(game ? game->gamePlayUIManager : nullptr, now);
            if (!playFrom && !player.Covered()) playFrom = now;
        }
        // A loop rather than a single test, so that several swipes due by now all go out before
        // the next frame. If play began at 2.0 s, a swipe timed 1.5 is sent in the first uncovered
        // frame at 3.5 s or later.
        while (nextSwipe < options.swipes.size() && playFrom && now - *playFrom >= times[nextSwipe] &&
               !player.Covered()) {
            // The layout is taken just before the first swipe can change it. When stopping here,
            // the swipe itself is not sent, and the flag is needed because break leaves only the
            // inner loop.
            if (nextSwipe == 0) {
                run.firstSwipeSeconds = now;
                run.layout = StageLayout(engine);
                if (options.stopAtFirstSwipe) {
                    stopped = true;
                    break;
                }
            }
            run.lastSwipeSeconds = now;
            const auto& swipe = options.swipes[nextSwipe++];
            if (swiper) {
                swiper->Swipe(swipe.from, swipe.to);
            } else {
                engine::Log::Error("The gameplay scene has no swipe controller");
            }
        }
        if (stopped) break;
        engine.Frame(options.frameSeconds);
        learn();
        if (options.thumbnail && engine.Time().frameCount == 1) WriteThumbnail(engine, *options.thumbnail);
        // Looked up again after the frame, which may have removed the manager; the next pass and
        // the code after the loop use this pointer.
        game = findGame();
        // A decided stage ends the run only once no swipes are left to send.
        if (game && game->gameResult != GameResult::PLAYING && nextSwipe >= options.swipes.size()) break;
    }
    if (options.screenshot) {
        engine::Graphics::DrawFrame();
        auto picture = engine::ScreenCapture::CaptureScreenshotAsImage();
        if (auto written = picture.WritePng(*options.screenshot); !written)
            engine::Log::Error("Screenshot not written: " + written.ErrorText());
    }
    // No swipe was reached, so the layout is the one at the end of the run.
    if (!run.firstSwipeSeconds) run.layout = StageLayout(engine);
    // Without a game manager these fields keep their initial values.
    if (game) {
        run.result = ResultName(game->gameResult);
        run.score = game->currentScore;
        run.stars = game->GetStarAchieved(game->currentScore);
        run.slices = game->m_UserSliceCount;
    }
    if (recorder) run.acts = recorder->acts;
    // Keeps acts as long as objects even if the recorder is gone or never learned; the missing
    // entries read as no acts.
    run.acts.resize(run.objects.size(), 0);
    run.simSeconds = engine.Time().time;
    run.frames = engine.Time().frameCount;
    char hash[32];
    // Padded to 16 hex digits, so hashes have one width and can be compared as text.
    std::snprintf(hash, sizeof hash, "%016llx",
                  static_cast<unsigned long long>(engine.ActiveScene().TransformHash()));
    run.hash = hash;
    run.wallMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wallStart).count();
    if (options.levelsFile) engine::Resources::Override(LevelManager::LevelResourcePath, {});
    return run;
}

}  // namespace cheesepot
