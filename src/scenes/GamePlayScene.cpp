#include "scenes/GamePlayScene.h"

#include "engine/core/GameObject.h"
#include "stagedata/Consts.h"
#include "services/SceneManagerWithParameters.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIText.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/ScreenShape.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/LiquidEffect.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/slicing/SwipeController.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIImage.h"
#include "services/AdManagerSetup.h"
#include "scenes/templates/ObstacleTemplates.h"
#include "services/SoundManagerSetup.h"
#include "engine/core/ComponentRef.h"
#include "engine/platform/Translation.h"
#include "objects/MeltPreview.h"
#include "play/GameManager.h"
#include "play/PlayRecorder.h"
#include "scenes/GamePlayHud.h"
#include "scenes/ResultScreen.h"
#include "scenes/StageStartHold.h"
#include "scenes/SwipeBladeView.h"
#include "scenes/UiKit.h"
#include "scenes/templates/Art.h"
#include "scenes/templates/CheeseTemplates.h"
#include "scenes/templates/HandTutorialTemplate.h"
#include "scenes/templates/IngredientTemplates.h"
#include "scenes/templates/PotTemplates.h"
#include "scenes/templates/StageObstacleTemplates.h"
#include "screens/GamePlayUIManager.h"
#include "screens/OpenningAnimationController.h"
#include "screens/ResultUIManager.h"
#include "stagedata/LevelManager.h"
#include "stagedata/StageCatalogues.h"

namespace cheesepot {

namespace {
constexpr float CAMERA_Z = -10;
// The idle end, in seconds of a stage at rest: long enough to aim the next cut of a plan calmly
// (a touch starts the count again), then a countdown that shows and ticks each second.
constexpr int IDLE_SECONDS_BEFORE_COUNTDOWN = 7;
constexpr int COUNTDOWN_SECONDS = 5;

engine::Camera* BuildCamera(engine::Scene& scene, const std::shared_ptr<engine::Material>& liquid) {
    engine::GameObject* object = scene.CreateGameObject(GamePlaySceneNames::MAIN_CAMERA);
    object->SetTag(engine::Camera::MAIN_CAMERA_TAG);
    object->transform().SetPosition({0, 0, CAMERA_Z});
    auto* camera = object->AddComponent<engine::Camera>();
    camera->orthographicSize = engine::VIEW_HALF_HEIGHT;
    camera->backgroundColor = art::CREAM;
    object->AddComponent<engine::MetaballCameraEffect>()->cutOutMaterial = liquid;
    return camera;
}

// Renders the authoring thumbnails: off (drawn only on request) and over the stage's colour.
engine::Camera* BuildCaptureCamera(engine::Scene& scene, engine::Camera& main, engine::UIImage* background,
                                   const std::shared_ptr<engine::Material>& liquid) {
    engine::GameObject* object = scene.CreateGameObject(GamePlaySceneNames::CAPTURE_CAMERA);
    // Position, size and colour are copied once. If the main camera later moves or zooms, this one
    // does not follow; just the colour is kept up to date, by the sync below.
    object->transform().SetPosition(main.transform().Position());
    auto* camera = object->AddComponent<engine::Camera>();
    camera->orthographicSize = main.orthographicSize;
    camera->backgroundColor = main.backgroundColor;
    camera->SetEnabled(false);
    object->AddComponent<engine::MetaballCameraEffect>()->cutOutMaterial = liquid;
    // Reads the same HUD image as the main camera's sync, so both cameras show the stage's colour.
    auto* sync = scene.CreateGameObject("CaptureBackgroundSync")->AddComponent<BackgroundColorSync>();
    sync->source = background;
    sync->target = camera;
    return camera;
}

// Binds the controls whose actions belong to the stage controller.
void BindStageControls(const GamePlayHud& hud, GameManager* game) {
    engine::ComponentRef<GameManager> gm(game);
    engine::ComponentRef<GamePlayUIManager> ui(hud.manager);
    ui::OnClick(hud.pauseButton, [gm, ui] {
        if (ui) ui->BtnPausePressed();
        if (gm) gm->PausePhysics();
    });
    ui::OnClick(hud.resumeButton, [gm, ui] {
        if (gm) gm->ResumePhysics();
        if (ui) ui->BtnDismissPressed(ui->pausedPopup);
    });
    // Leaving the stage while it is paused must not leave the next scene frozen.
    ui::OnClick(hud.pauseRetryButton, [gm] {
        if (!gm) return;
        gm->ResumePhysics();
        gm->Retry();
    });
    ui::OnClick(hud.pauseHomeButton, [gm, ui] {
        if (gm) gm->ResumePhysics();
        if (ui) ui->BtnHomePressed();
    });
    // A tutorial popup stops the stage while it is read: the how-to-play popup from the moment it
    // opens, the stage's own from the end of the opening (StageStartHold); each OK starts it again.
    ui::OnClick(hud.helpButton, [gm] {
        if (gm) gm->PausePhysics();
    });
    for (engine::Button* ok : {hud.tutorialOkButton, hud.stageTutorialOkButton})
        ui::OnClick(ok, [gm] {
            if (gm) gm->ResumePhysics();
        });
    // A hint comes after a rewarded ad, or without one from the third lost try on.
    for (engine::Button* hint : {hud.pauseHintButton, hud.gameOverHintButton})
        ui::OnClick(hint, [gm, ui] {
            if (gm && gm->RequestHint() == GameManager::HintOffer::NeedsAd && ui) ui->ShowHintNeedsAd(gm->HintTriesLeft());
        });
    ui::OnClick(hud.gameOverRetryButton, [gm] {
        if (gm) gm->Retry();
    });
    ui::OnClick(hud.gameOverHomeButton, [ui] {
        if (ui) ui->BtnHomePressed();
    });
    // Watching the rewarded ad skips the stage once the ad is closed.
    ui::OnClick(hud.watchAdButton, [gm, ui] {
        if (ui) ui->BtnConfirmSkipPressed();
        if (gm) gm->RequestViewRewaredAd();
    });
}

// A replay shows its own controls where the player's are: a "リプレイ" badge over the home and
// help buttons and a speed toggle (1× / 2×) in place of the pause button; none of them changes
// the play.
void BuildReplayControls(engine::Scene& scene, const GamePlayHud& hud) {
    for (engine::Button* button : {hud.homeButton, hud.helpButton, hud.pauseButton})
        if (button) button->gameObject()->SetActive(false);
    engine::Transform* root = &hud.canvas->transform();
    using namespace ui::anchor;
    engine::RectTransform* badge = ui::Element(scene, "ReplayBadge", root, TOP_LEFT, {190, -110}, {300, 110});
    ui::Decor(*badge, engine::Sprite::RoundedBox({300, 110}, 55), art::POT, 6, engine::Color{1, 1, 1, 1});
    ui::Label(scene, &badge->transform(), "Text", engine::Tr("リプレイ"), 54, engine::Color{1, 1, 1, 1});
    engine::Button* speed =
        ui::IconButton(scene, "BtnReplaySpeed", root, TOP_RIGHT, {-110, -110}, 136, ui::PANEL, ui::PANEL_STROKE);
    engine::UIText* label = ui::Label(scene, &speed->transform(), "Text", "1×", 56, ui::TEXT);
    ui::OnClick(speed, [label] {
        engine::Engine& engine = engine::Engine::Current();
        const bool fast = engine.PlaybackSpeed() < 2;
        engine.SetPlaybackSpeed(fast ? 2 : 1);
        label->SetText(fast ? "2×" : "1×");
    });
}

// The result screen's ways out that belong to the stage controller and the HUD.
void BindResultControls(const ResultScreen& result, const GamePlayHud& hud, GameManager* game) {
    engine::ComponentRef<GameManager> gm(game);
    engine::ComponentRef<GamePlayUIManager> ui(hud.manager);
    engine::ComponentRef<ResultUIManager> screen(result.manager);
    // Both ways out leave the result screen before anything else, then retry or go home.
    ui::OnClick(result.retryButton, [gm, screen] {
        if (screen) screen->LeaveResultScreen();
        if (gm) gm->Retry();
    });
    ui::OnClick(result.homeButton, [ui, screen] {
        if (screen) screen->LeaveResultScreen();
        if (ui) ui->BtnHomePressed();
    });
}
}  // namespace

void SetUpGamePlayLayers(engine::PhysicsWorld& world) {
    // Melted cheese passes through solid cheese instead of resting on it or pushing it. This is
    // set before any object is created.
    world.SetLayerCollision(art::LiquidLayer(), art::CHEESE_LAYER, false);
}

// For callers that need the scene filled but not the pointers to its parts.
void BuildGamePlayScene(engine::Scene& scene) { BuildGamePlayParts(scene); }

GamePlaySceneParts BuildGamePlayParts(engine::Scene& scene) {
    GamePlaySceneParts parts;
    SetUpGamePlayLayers(scene.System<engine::PhysicsWorld>());
    auto liquid = MakeCheeseLiquidMaterial();
    engine::Camera* camera = BuildCamera(scene, liquid);
    engine::SwipeController* swipe = BuildSwipeWithBlade(scene, GamePlaySceneNames::SWIPE);
    // On the swipe's object, right after it: a replayed cut is made where a player's cut is.
    auto* recorder = swipe->gameObject()->AddComponent<PlayRecorder>();
    recorder->swipe = swipe;
    auto* preview = scene.CreateGameObject(GamePlaySceneNames::MELT_PREVIEW)->AddComponent<MeltPreview>();
    preview->swipe = swipe;
    preview->layer = art::DECOR_LAYER;
    CreateSoundManager(scene);
    CreateAdServices(scene);

    GamePlayHud hud = BuildGamePlayHud(scene, camera);
    ResultScreen result = BuildResultScreen(scene);

    // The level manager's set-up writes the level file copy that the stage controller's set-up reads.
    auto* levelManager = scene.CreateGameObject(GamePlaySceneNames::LEVEL_MANAGER)->AddComponent<LevelManager>();
    levelManager->captureCamera = BuildCaptureCamera(scene, *camera, hud.manager->bg, liquid);
    auto* obstacles = scene.CreateGameObject(GamePlaySceneNames::OBSTACLE_MANAGER)->AddComponent<ObstacleManager>();
    ObstacleTemplateParts obstacleParts;
    obstacleParts.liquid = liquid;
    obstacles->obstacles = MakeObstacleCatalogue(obstacleParts);
    auto* ingredients =
        scene.CreateGameObject(GamePlaySceneNames::INGREDIENT_MANAGER)->AddComponent<IngredientManager>();
    ingredients->ingredients = MakeIngredientCatalogue();

    auto* game = scene.CreateGameObject(GamePlaySceneNames::GAME_MANAGER)->AddComponent<GameManager>();
    game->mainCamera = camera;
    game->AFK_TIME_BEFORE_COUNTDOWN = IDLE_SECONDS_BEFORE_COUNTDOWN;
    game->COUNT_DOWN_TO_GAME_OVER = COUNTDOWN_SECONDS;
    game->cheeseSourceTemplate = MakeCheeseSourceTemplate(liquid);
    game->potTargetTemplate = MakePotTemplate();
    game->handTutorialTemplate = MakeHandTutorialTemplate();
    game->obstacleManager = obstacles;
    game->ingredientManager = ingredients;
    game->gamePlayUIManager = hud.manager;
    game->resultUIManager = result.manager;
    game->recorder = recorder;
    game->hintGhost = BuildHintGhost(scene);
    recorder->hud = hud.manager;
    BindStageControls(hud, game);

    // Made after the stage controller, whose set-up it follows.
    auto* hold = scene.CreateGameObject(GamePlaySceneNames::STAGE_START_HOLD)->AddComponent<StageStartHold>();
    hold->opening = hud.opening;
    hold->game = game;
    hold->stageTutorialPopup = hud.manager->specificStageTutorialPopup->Handle();
    BindResultControls(result, hud, game);
    if (SceneManagerWithParameters::GetParam(std::string(Consts::KEY_PLAY_MODE)) == Consts::PLAY_MODE_REPLAY)
        BuildReplayControls(scene, hud);
    else
        engine::Engine::Current().SetPlaybackSpeed(1);
    parts.camera = camera;
    parts.captureCamera = levelManager->captureCamera;
    parts.game = game;
    parts.levelManager = levelManager;
    parts.hud = hud.manager;
    parts.startHold = hold;
    parts.hudCanvas = hud.canvas->gameObject();
    return parts;
}

}  // namespace cheesepot
