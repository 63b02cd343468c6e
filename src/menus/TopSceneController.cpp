/*
 * Drives the title scene from the cut of the start button to the opening of the gameplay scene.
 * Start registers two slice hooks; the second one marks the cut and sets the target and speed that
 * Update uses to raise the upper half. LateUpdate watches for the half's arrival, starts the slide
 * of the video panel and, once that slide reports DONE, calls StartTheGame. Scene objects are held
 * through weak handles and looked up again at each use, since they can be destroyed between two
 * steps.
 */
#include "menus/TopSceneController.h"

#include <limits>
#include <string>

#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "engine/core/Time.h"
#include "engine/device/AppServices.h"
#include "engine/render/Camera.h"
#include "engine/slicing/Sliceable.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/VideoPlayer.h"
#include "menus/TopSceneUIManager.h"
#include "screens/MoveTo.h"
#include "services/SceneManagerWithParameters.h"
#include "services/SoundManager.h"
#include "stagedata/Consts.h"
#include "stagedata/LevelManager.h"

namespace cheesepot {
namespace {

// The returned pointer is borrowed: the shared pointer is released on return, so use the result at
// once and do not store it. The destroyed flag is tested as well because another owner can keep a
// destroyed object in memory.
engine::GameObject* Live(const std::weak_ptr<engine::GameObject>& handle) {
    auto object = handle.lock();
    return object && !object->IsDestroyed() ? object.get() : nullptr;
}

void SetShown(const std::weak_ptr<engine::GameObject>& handle, bool shown) {
    if (engine::GameObject* object = Live(handle)) object->SetActive(shown);
}

// The check's completion only logs: it may come after the title scene is gone.
void CheckAppServices() {
    engine::AppServices* services = engine::AppServices::Installed();
    if (!services) return;
    services->CheckAndFixDependenciesAsync([](engine::DependencyStatus status) {
        if (status == engine::DependencyStatus::Available) return;
        engine::Log::Error(engine::Format("Could not resolve all app-services dependencies: {0}",
                                          std::string(engine::DependencyStatusName(status))));
    });
}

engine::Animator* AnimatorOf(const std::weak_ptr<engine::GameObject>& handle) {
    engine::GameObject* object = Live(handle);
    return object ? object->GetComponent<engine::Animator>() : nullptr;
}

// The destination is in the space of the moved object: StartSlideDown passes an anchored position
// for the panel and a world position for the pot. The state is set to ANIMATING here, and
// LateUpdate later waits for it to become DONE.
MoveTo* AddSlide(engine::GameObject& object, engine::Vec3 destination) {
    auto* move = object.AddComponent<MoveTo>();
    move->duration = TopSceneController::SLIDE_DOWN_DURATION;
    move->destination = destination;
    move->m_State = FiniteTimeAction::State::ANIMATING;
    move->SetEnabled(true);
    return move;
}

}  // namespace

void TopSceneController::Start() {
    CheckAppServices();
    m_TopSceneUIManager = engine::Engine::Current().FindObjectOfType<TopSceneUIManager>();
    if (engine::VideoPlayer* player = videoPlayer.Get()) {
        player->Prepare();
        player->prepareCompleted.Add(*this, [this] { ShowVideoPreview(); });
    }
    if (SoundManager* sound = SoundManager::Instance) {
        sound->PlayMusic(sound->topSceneBackground, true);
        sound->PlayPotBoilingSFX();
    }
    engine::Time::SetTimeScale(1);
    if (engine::GameObject* button = Live(btnStart)) {
        if (auto* sliceable = engine::Slicer::GetSliceable(*button)) {
            // The first hook can turn a swipe down before anything changes; the second acts on the
            // finished cut and its pieces.
            sliceable->AddSliceBeganHook(*this, [this](engine::SliceRecord& r) { return OnStartButtonSliceBegan(r); });
            sliceable->AddSliceResultHook(*this, [this](engine::SliceRecord& r) { OnStartButtonSliced(r); });
        } else {
            engine::Log::Warning("TopSceneController: the start button cannot be cut");
        }
    }
    // A speed of 0 keeps Update idle until the cut sets a real one.
    movingUpSpeed = 0;
    movingDownAnimationStarted = false;
}

// Gives the panel its picture while its RawImage is still disabled, so that a frame is ready when
// the cut enables it.
void TopSceneController::ShowVideoPreview() {
    engine::VideoPlayer* player = videoPlayer.Get();
    if (!player) return;
    for (int i = 0; i < PREVIEW_FRAMES; ++i) player->StepForward();
    if (engine::GameObject* display = Live(videoDisplayer))
        if (auto* image = display->GetComponent<engine::RawImage>()) image->texture = player->Texture();
}

// Two crossing points mean that the swipe went in and out of the outline. With fewer, false is
// returned before the sound plays or the hand and the tap prompt disappear, so a failed swipe
// leaves the screen as it was.
bool TopSceneController::OnStartButtonSliceBegan(engine::SliceRecord& record) {
    if (record.crossingPoints.size() < 2) return false;
    if (SoundManager* sound = SoundManager::Instance)
        sound->StartCoroutine(sound->CRPlaySound(sound->cheeseCut, false, true, 1.0f));
    SetShown(hand, false);
    if (TopSceneUIManager* ui = m_TopSceneUIManager.Get()) ui->DisableTapToStartButton();
    return true;
}

// Sets m_cut, the destination and the speed in one call, so that Update and LateUpdate do not see
// a cut with only part of its data.
void TopSceneController::OnStartButtonSliced(engine::SliceRecord& record) {
    m_cut = true;
    SetShown(smoke, false);
    // Hidden at once: they leave at the end of the frame, after it is drawn.
    auto remove = [](engine::GameObject* object) {
        // Both the start button's handle and the entries of record.pieces can yield null.
        if (!object) return;
        object->SetActive(false);
        engine::Destroy(object);
    };
    remove(Live(btnStart));
    for (engine::GameObject* piece : record.pieces) remove(piece);

    engine::GameObject* half = Live(topHalfStartButton);
    if (half) half->SetActive(true);
    if (engine::GameObject* display = Live(videoDisplayer))
        if (auto* image = display->GetComponent<engine::RawImage>()) image->SetEnabled(true);

    engine::Animator* topUIs = AnimatorOf(topUIsContainer);
    if (topUIs) topUIs->SetEnabled(true);
    if (engine::Animator* left = AnimatorOf(moveLeftUIs)) left->SetEnabled(true);

    // The rise lasts as long as this clip: with a clip of 2 seconds the speed is 12 / 2 = 6 units
    // per second.
    const float riseSeconds = topUIs ? topUIs->FirstClipLength() : 0;
    if (half) aboveCutHalfStartButtonDest = half->transform().Position() + engine::Vec3{0, RISE_HEIGHT, 0};
    // Without a clip to time it the half arrives at once.
    movingUpSpeed = riseSeconds > 0 ? RISE_HEIGHT / riseSeconds : std::numeric_limits<float>::infinity();
    if (engine::VideoPlayer* player = videoPlayer.Get()) player->Play();
}

// MoveTowards stops at the target without overshooting, which LateUpdate's comparison of positions
// relies on. At 6 units per second a frame of 0.05 seconds raises the half by 0.3. The speed stays
// set after arrival, but further calls then leave the half in place.
void TopSceneController::Update(float dt) {
    engine::GameObject* half = Live(topHalfStartButton);
    if (!half || movingUpSpeed <= 0) return;
    half->transform().SetPosition(
        engine::Vec3::MoveTowards(half->transform().Position(), aboveCutHalfStartButtonDest, movingUpSpeed * dt));
}

void TopSceneController::LateUpdate(float) {
    engine::GameObject* half = Live(topHalfStartButton);
    engine::GameObject* display = Live(videoDisplayer);
    // m_cut is needed because the destination is the zero vector before the cut, and a half
    // resting at the origin would count as arrived.
    if (m_cut && half && !movingDownAnimationStarted &&
        engine::ApproximatelyEqual(half->transform().Position(), aboveCutHalfStartButtonDest)) {
        // Set first, so that the slide components are added once and later frames only poll the
        // slide.
        movingDownAnimationStarted = true;
        if (display) StartSlideDown(*display);
    }
    if (!movingDownAnimationStarted || !display) return;
    if (auto* slide = display->GetComponent<MoveTo>(); slide && slide->m_State == FiniteTimeAction::State::DONE)
        StartTheGame();
}

// The panel slides down by its own height; the pot goes to the world point of the panel's
// place at the end.
void TopSceneController::StartSlideDown(engine::GameObject& display) {
    auto* rect = display.GetComponent<engine::RectTransform>();
    if (!rect) {
        engine::Log::Warning("TopSceneController: the video panel is not a UI element; the game starts at once");
        StartTheGame();
        return;
    }
    // Two heights are in use: the distance between the corners is the panel's height on the
    // screen, while rect->Height() is in the panel's own units. On a canvas scaled by 0.5, a panel
    // of height 1000 slides by 1000 units but its end point lies 500 lower on the screen.
    const auto corners = rect->GetWorldCorners();
    const float screenHeight = corners[1].y - corners[0].y;
    const engine::Vec3 screenEnd = display.transform().Position() - engine::Vec3{0, screenHeight, 0};
    AddSlide(display, rect->AnchoredPosition3D() - engine::Vec3{0, rect->Height(), 0});
    engine::GameObject* pot = Live(hotpot);
    engine::Camera* camera = engine::Camera::Main();
    if (pot && camera) {
        // Only the height is taken from the conversion; the pot keeps its own x and ends at z 0.
        const float y = camera->ScreenToWorldPoint({0, screenEnd.y, 0}).y;
        AddSlide(*pot, {pot->transform().Position().x, y, 0});
    }
}

// Returns the first stage, level index 0 and stage 1, whenever no valid next stage can be found.
engine::Vec2 TopSceneController::StageToStart() {
    const int largest = LevelManager::GetLargestClearedStage();
    const engine::Vec2 first{0, 1};
    // The last stage, or a stored record beyond it (a hand-edited store, a shorter level file),
    // starts the game again.
    if (LevelManager::IsMaxGlobalStage(largest) || largest > LevelManager::GetTotalStageCount()) return first;
    // Reached only by numbers within the total, so a stored 75 with 60 stages has already gone
    // back to the first stage. The result is converted to a global number again because
    // StageExists takes one.
    const StageOfLevel cleared = LevelManager::ConvertGlobalStageToStageOfLevelIndex(largest);
    const engine::Vec2 next = LevelManager::NextStage(cleared.x, cleared.y);
    const int global = LevelManager::ConvertLevelAndStageIndexToGlobalStageIndex(static_cast<int>(next.x),
                                                                                 static_cast<int>(next.y));
    return LevelManager::StageExists(global) ? next : first;
}

// The finished slide stays DONE, so LateUpdate can call this again on later frames; the flag lets
// a single load through.
void TopSceneController::StartTheGame() {
    if (m_gameStarted) return;
    m_gameStarted = true;
    const engine::Vec2 stage = StageToStart();
    // Scene parameters travel as text, so both numbers are converted once and serve for the log
    // and the parameters.
    const std::string level = LevelManager::ParameterText(stage.x);
    const std::string number = LevelManager::ParameterText(stage.y);
    engine::Log::Info(engine::Format("{0}({1}, {2})", START_LOG, level, number));
    auto parameters = std::make_shared<SceneParameters>();
    (*parameters)[std::string(Consts::KEY_SELECTED_LEVEL)] = level;
    (*parameters)[std::string(Consts::KEY_SELECTED_STAGE)] = number;
    SceneManagerWithParameters::Load(GAMEPLAY_SCENE, parameters, engine::LoadSceneMode::Single);
}

void TopSceneController::EnableSmokes() { SetShown(smoke, true); }
void TopSceneController::DisableSmokes() { SetShown(smoke, false); }

}  // namespace cheesepot
