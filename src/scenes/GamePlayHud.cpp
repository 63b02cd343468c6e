#include "scenes/GamePlayHud.h"

#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/animation/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"
#include "scenes/UiKit.h"
#include "screens/GamePlayUIManager.h"
#include "screens/ScoreBoardController.h"
#include "screens/ScoreTextController.h"

namespace cheesepot {

using engine::AnimatedProperty;
using engine::AnimationClip;
using engine::AnimationKey;
using engine::AnimationTrack;
using engine::RectTransform;
using engine::Sprite;
using engine::TextAnchor;
using engine::Transform;
using engine::Vec2;

namespace {
constexpr Vec2 TOP_LEFT{0, 1};
constexpr Vec2 TOP{0.5f, 1};
constexpr Vec2 TOP_RIGHT{1, 1};
// The inactivity countdown's badge: its centre's distance right of the middle, and its size.
constexpr float COUNTDOWN_X = 285, COUNTDOWN_SIZE = 130;
constexpr Vec2 CENTER{0.5f, 0.5f};
constexpr Vec2 BOTTOM{0.5f, 0};
constexpr engine::Color WHITE{1, 1, 1, 1};
constexpr engine::Color STAGE_BACKGROUND = engine::Color::FromBytes(0xFF, 0xF6, 0xE3);
constexpr float ICON_BUTTON = 136;
constexpr Vec2 WIDE_BUTTON{460, 124};
constexpr Vec2 BAR_SIZE{760, 60};

AnimationTrack Track(std::string path, AnimatedProperty property, std::vector<AnimationKey> keys) {
    AnimationTrack track;
    track.path = std::move(path);
    track.property = property;
    track.keys = std::move(keys);
    return track;
}

AnimationKey Scale(float t, float s) { return {t, s, s, s}; }

// The texts pop up one after another, stay, shrink away; the cut line slides in and the covers
// part. At the end the panel hides itself.
std::shared_ptr<const AnimationClip> OpeningClip() {
    auto clip = std::make_shared<AnimationClip>();
    clip->name = "Opening";
    clip->length = 3.4f;
    clip->tracks.push_back(Track("StageTitle", AnimatedProperty::LocalScale,
                                 {Scale(0, 0), Scale(0.3f, 1), Scale(2.4f, 1), Scale(2.7f, 0)}));
    clip->tracks.push_back(Track("StageNumber", AnimatedProperty::LocalScale,
                                 {Scale(0, 0), Scale(0.3f, 0), Scale(0.6f, 1), Scale(2.4f, 1), Scale(2.7f, 0)}));
    clip->tracks.push_back(Track("StageIntro", AnimatedProperty::LocalScale,
                                 {Scale(0, 0), Scale(0.6f, 0), Scale(0.9f, 1), Scale(2.4f, 1), Scale(2.7f, 0)}));
    clip->tracks.push_back(Track("CutLine", AnimatedProperty::AnchoredPosition,
                                 {{0, 1300, 0}, {2.7f, 1300, 0}, {2.9f, 0, 0}, {3.3f, 0, 1400}}));
    clip->tracks.push_back(
        Track("UpperScreenCover", AnimatedProperty::AnchoredPosition, {{0, 0, 0}, {2.9f, 0, 0}, {3.3f, 0, 1400}}));
    clip->tracks.push_back(
        Track("UnderScreenCover", AnimatedProperty::AnchoredPosition, {{0, 0, 0}, {2.9f, 0, 0}, {3.3f, 0, -1400}}));
    clip->tracks.push_back(Track("", AnimatedProperty::Active, {{0, 1}, {3.3f, 1}, {3.35f, 0}}));
    return clip;
}

std::shared_ptr<const AnimationClip> ScorePopClip() {
    auto clip = std::make_shared<AnimationClip>();
    clip->name = "ScorePop";
    clip->length = 0.3f;
    clip->tracks.push_back(Track("", AnimatedProperty::LocalScale, {Scale(0, 1), Scale(0.12f, 1.3f), Scale(0.3f, 1)}));
    return clip;
}

std::shared_ptr<engine::GameObject> PopupTextTemplate(const char* name, int fontSize, engine::Color color) {
    auto popup = engine::GameObject::CreateTemplate(name);
    popup->AddComponent<RectTransform>()->SetSizeDelta({460, 100});
    auto* text = popup->AddComponent<engine::UIText>();
    text->fontSize = fontSize;
    text->color = color;
    text->wrap = false;
    popup->AddComponent<ScoreTextController>();
    return popup;
}

engine::UIText* BodyText(engine::Scene& scene, ui::Popup& popup, const std::string& text, float height, float y) {
    RectTransform* box = ui::Element(scene, "Body", &popup.panel->transform(), CENTER, {0, y},
                                     {popup.panel->SizeDelta().x - 100, height});
    return ui::Label(scene, &box->transform(), "Text", text, 50, ui::TEXT);
}

engine::Button* PrimaryButton(engine::Scene& scene, ui::Popup& popup, const std::string& name, const std::string& text,
                              float y) {
    return ui::TextButton(scene, name, &popup.panel->transform(), BOTTOM, {0, y}, WIDE_BUTTON, text, ui::PRIMARY,
                          ui::PRIMARY_STROKE);
}

engine::Button* SecondaryButton(engine::Scene& scene, ui::Popup& popup, const std::string& name,
                                const std::string& text, float y) {
    return ui::TextButton(scene, name, &popup.panel->transform(), BOTTOM, {0, y}, WIDE_BUTTON, text, ui::SECONDARY,
                          ui::SECONDARY_STROKE);
}

void Icon(engine::Scene& scene, engine::Button* button, const char* name, engine::SpritePtr sprite, Vec2 size,
          Vec2 at = {}) {
    ui::AddIcon(scene, &button->transform(), name, std::move(sprite), size, at);
}

// Runs an operation of the HUD behaviour on a click, while the behaviour lives.
void CallOnClick(engine::Button* button, GamePlayUIManager* manager, void (GamePlayUIManager::*operation)()) {
    ui::OnClick(button, [manager = engine::ComponentRef(manager), operation] {
        if (GamePlayUIManager* live = manager.Get()) (live->*operation)();
    });
}

// Closes a popup on a click.
void DismissOnClick(engine::Button* button, GamePlayUIManager* manager, engine::GameObject* popup) {
    ui::OnClick(button, [manager = engine::ComponentRef(manager), popup = popup->Handle()] {
        if (manager) manager->BtnDismissPressed(popup.lock().get());
    });
}

// The background: the camera shows its colour behind the stage, so the image itself is not drawn.
void BuildStageBackground(engine::Scene& scene, Transform* root, GamePlayUIManager* manager, engine::Camera* camera) {
    RectTransform* bgRect = ui::Stretched(scene, "Bg", root);
    engine::UIImage* bg = ui::AddImage(*bgRect, nullptr, STAGE_BACKGROUND);
    bg->raycastTarget = false;
    bg->SetEnabled(false);
    manager->bg = bg;
    auto* sync = scene.CreateGameObject("BackgroundColorSync")->AddComponent<BackgroundColorSync>();
    sync->source = bg;
    sync->target = camera;
}

// The home, help and pause buttons and the stage number between them.
void BuildTopBar(engine::Scene& scene, Transform* root, GamePlayHud& hud) {
    GamePlayUIManager* manager = hud.manager;
    hud.homeButton =
        ui::IconButton(scene, "BtnHome", root, TOP_LEFT, {110, -110}, ICON_BUTTON, ui::PANEL, ui::PANEL_STROKE);
    Icon(scene, hud.homeButton, "Icon", ui::HouseSprite(), {70, 64});
    CallOnClick(hud.homeButton, manager, &GamePlayUIManager::BtnHomePressed);
    engine::Button* helpButton =
        ui::IconButton(scene, "BtnHelp", root, TOP_LEFT, {270, -110}, ICON_BUTTON, ui::PANEL, ui::PANEL_STROKE);
    ui::Label(scene, &helpButton->transform(), "Text", "?", 80, ui::TEXT);
    CallOnClick(helpButton, manager, &GamePlayUIManager::ShowTutorialPopUp);
    hud.pauseButton =
        ui::IconButton(scene, "BtnPause", root, TOP_RIGHT, {-110, -110}, ICON_BUTTON, ui::PANEL, ui::PANEL_STROKE);
    Icon(scene, hud.pauseButton, "BarLeft", Sprite::RoundedBox({18, 60}, 6), {18, 60}, {-16, 0});
    Icon(scene, hud.pauseButton, "BarRight", Sprite::RoundedBox({18, 60}, 6), {18, 60}, {16, 0});

    RectTransform* stageBox = ui::Element(scene, "StageIndex", root, TOP, {0, -80}, {420, 84});
    ui::AddImage(*stageBox, Sprite::RoundedBox({420, 84}, 42), ui::PANEL, 5, ui::PANEL_STROKE)->raycastTarget = false;
    manager->txtStageIndex = ui::Label(scene, &stageBox->transform(), "TxtStageIndex", "", 46, ui::TEXT);
}

// The score bar with its milestone stars, and the score text that pops when the score changes.
void BuildScoreBoard(engine::Scene& scene, Transform* root, GamePlayHud& hud) {
    RectTransform* board = ui::Element(scene, "ScoreBoard", root, TOP, {0, -200}, BAR_SIZE);
    auto* scoreBoard = board->gameObject()->AddComponent<ScoreBoardController>();
    hud.scoreBoard = scoreBoard;
    hud.manager->scoreBoardController = scoreBoard;
    RectTransform* bar = ui::Stretched(scene, "ScoreProgress", &board->transform());
    ui::AddImage(*bar, Sprite::RoundedBox(BAR_SIZE, BAR_SIZE.y / 2), WHITE.WithAlpha(0.9f), 5, ui::PANEL_STROKE)
        ->raycastTarget = false;
    auto* slider = bar->gameObject()->AddComponent<engine::Slider>();
    slider->interactable = false;
    RectTransform* fillArea = ui::Stretched(scene, "Fill Area", &bar->transform());
    fillArea->SetOffsetMin({8, 8});
    fillArea->SetOffsetMax({-8, -8});
    RectTransform* fill = ui::Stretched(scene, "Fill", &fillArea->transform());
    ui::AddImage(*fill, Sprite::RoundedBox({BAR_SIZE.x, BAR_SIZE.y - 16}, (BAR_SIZE.y - 16) / 2), ui::CHEESE)
        ->raycastTarget = false;
    RectTransform* milestones = ui::Stretched(scene, GamePlayHudNames::MILESTONES, &bar->transform());
    for (int i = 1; i <= GamePlayHudNames::MILESTONE_MARKERS; ++i) {
        RectTransform* marker = ui::Stretched(scene, "Milestone_" + std::to_string(i), &milestones->transform());
        marker->SetAnchors({1, 0}, {1, 1});
        marker->SetSizeDelta({BAR_SIZE.y + 10, 10});
        ui::AddImage(*marker, ui::StarSprite(), ui::CHEESE, 5, ui::CHEESE_STROKE)->raycastTarget = false;
    }
    RectTransform* scorePill = ui::Element(scene, "ScorePill", &board->transform(), BOTTOM, {0, -52}, {300, 70});
    ui::AddImage(*scorePill, Sprite::RoundedBox({300, 70}, 35), ui::PANEL, 4, ui::PANEL_STROKE)->raycastTarget = false;
    engine::UIText* txtScore = ui::Label(scene, &scorePill->transform(), "TxtScore", "0/0", 44, ui::TEXT);
    auto* scoreAnimator = txtScore->gameObject()->AddComponent<engine::Animator>();
    scoreAnimator->clips.push_back(ScorePopClip());
    scoreAnimator->triggers[ScoreBoardController::SCORE_CHANGED_TRIGGER] = "ScorePop";
    scoreAnimator->playOnEnable = false;
    scoreBoard->scoreTextAnimator = scoreAnimator;
    scoreBoard->txtScore = txtScore;
    scoreBoard->scoreProgress = slider;
    scoreBoard->scoreMilestonesContainer = milestones->gameObject();
    scoreBoard->fillArea = fillArea->gameObject();
}

// A badge in the top bar, between the stage number and the pause button: the stages put their
// cheese and ingredients anywhere below the bar, and the countdown must not hide them.
void BuildInactivityCountdown(engine::Scene& scene, Transform* root, GamePlayUIManager* manager) {
    RectTransform* countdown = ui::Element(scene, "InactiveCountDown", root, TOP, {COUNTDOWN_X, -88}, {COUNTDOWN_SIZE, COUNTDOWN_SIZE});
    ui::AddImage(*countdown, Sprite::Circle(COUNTDOWN_SIZE), ui::PANEL_STROKE)->raycastTarget = false;
    RectTransform* inner = ui::Element(scene, "Face", &countdown->transform(), CENTER, {0, 0}, {COUNTDOWN_SIZE - 16, COUNTDOWN_SIZE - 16});
    ui::AddImage(*inner, Sprite::Circle(COUNTDOWN_SIZE - 16), engine::Color::FromBytes(0xE5, 0x39, 0x35))->raycastTarget = false;
    ui::Label(scene, &countdown->transform(), "Text", "", 88, WHITE);
    countdown->gameObject()->SetActive(false);
    manager->inactiveCountDown = countdown->gameObject();
}

// Light texts: they rise over the pots and the stage colours, which are all mid-toned.
void SetScorePopupTemplates(GamePlayUIManager* manager) {
    manager->scorePopupTemplate = PopupTextTemplate("ScorePopup", 80, WHITE);
    manager->bonusPopupTemplate = PopupTextTemplate("BonusPopup", 68, engine::Color::FromBytes(0xFF, 0xEB, 0x3B));
}

// The stage's own hint and the how-to-play popup, each closed by its OK button.
void BuildTutorialPopups(engine::Scene& scene, Transform* root, GamePlayUIManager* manager) {
    ui::Popup stageTutorial = ui::MakePopup(scene, "SpecificStageTutorialPopup", root, {860, 640}, "ヒント");
    manager->txtStageTutorial = BodyText(scene, stageTutorial, "", 300, 10);
    manager->specificStageTutorialPopup = stageTutorial.root;
    DismissOnClick(PrimaryButton(scene, stageTutorial, "BtnOk", "OK", 100), manager, stageTutorial.root);

    ui::Popup tutorial = ui::MakePopup(scene, "TutorialPopup", root, {900, 760}, "あそびかた");
    BodyText(scene, tutorial,
             "画面をスワイプしてチーズを切ろう！\nとけたチーズで具材を鍋へ落とすと\nカロリーがたまるよ", 380, 20);
    manager->tutorialPopup = tutorial.root;
    DismissOnClick(PrimaryButton(scene, tutorial, "BtnOk", "OK", 100), manager, tutorial.root);
}

void BuildPausePopup(engine::Scene& scene, Transform* root, GamePlayHud& hud) {
    ui::Popup paused = ui::MakePopup(scene, "PausedPopup", root, {760, 820}, "ポーズ");
    hud.manager->pausedPopup = paused.root;
    hud.resumeButton = PrimaryButton(scene, paused, "BtnResume", "つづける", 470);
    hud.pauseRetryButton = SecondaryButton(scene, paused, "BtnRetry", "やりなおす", 290);
    hud.pauseHomeButton = SecondaryButton(scene, paused, "BtnHome", "ホーム", 110);
}

// Its skip button opens the rewarded-skip popup.
void BuildGameOverPopup(engine::Scene& scene, Transform* root, GamePlayHud& hud) {
    ui::Popup gameOver = ui::MakePopup(scene, "GameOverPopup", root, {860, 960}, "ざんねん…");
    BodyText(scene, gameOver, "カロリーが足りなかった！", 140, 210);
    hud.manager->gameOverPopup = gameOver.root;
    hud.gameOverRetryButton = PrimaryButton(scene, gameOver, "BtnRetry", "もう一度", 470);
    hud.gameOverSkipButton = SecondaryButton(scene, gameOver, "BtnSkip", "スキップ", 290);
    hud.gameOverHomeButton = SecondaryButton(scene, gameOver, "BtnHome", "ホーム", 110);
    CallOnClick(hud.gameOverSkipButton, hud.manager, &GamePlayUIManager::BtnSkipPressed);
}

struct Answer {
    const char* name;
    std::string text;
};

// A question over two answers, the first one the primary: the rewarded skip and the review prompt.
struct QuestionPopup {
    ui::Popup popup;
    engine::Button* primary = nullptr;
    engine::Button* secondary = nullptr;
};

QuestionPopup MakeQuestionPopup(engine::Scene& scene, Transform* root, const char* name, const std::string& title,
                                const std::string& question, float questionHeight, const Answer& primary,
                                const Answer& secondary) {
    QuestionPopup made{ui::MakePopup(scene, name, root, {860, 760}, title)};
    BodyText(scene, made.popup, question, questionHeight, 80);
    made.primary = PrimaryButton(scene, made.popup, primary.name, primary.text, 270);
    made.secondary = SecondaryButton(scene, made.popup, secondary.name, secondary.text, 100);
    return made;
}

// Watching is bound by the scene; closing only dismisses the popup.
void BuildRewardedSkipPopup(engine::Scene& scene, Transform* root, GamePlayHud& hud) {
    QuestionPopup rewarded = MakeQuestionPopup(scene, root, "RewardedPopup", "スキップ",
                                               "動画を見て\nこのステージをスキップしますか？", 220,
                                               {"BtnWatch", "見る"}, {"BtnClose", "やめる"});
    hud.manager->rewardedPopup = rewarded.popup.root;
    hud.watchAdButton = rewarded.primary;
    hud.closeRewardedButton = rewarded.secondary;
    DismissOnClick(hud.closeRewardedButton, hud.manager, rewarded.popup.root);
}

// Asks whether the player enjoys the game, then asks the ones who do for a review.
void BuildReviewPopups(engine::Scene& scene, Transform* root, GamePlayUIManager* manager) {
    QuestionPopup enjoy = MakeQuestionPopup(scene, root, "EnjoyGamePopup", "楽しんでる？",
                                            "ミルネラ鍋を楽しんでいますか？", 200, {"BtnFun", "たのしい！"},
                                            {"BtnNotFun", "いまいち…"});
    manager->enjoyGamePopup = enjoy.popup.root;
    CallOnClick(enjoy.primary, manager, &GamePlayUIManager::BtnGameFunPressed);
    CallOnClick(enjoy.secondary, manager, &GamePlayUIManager::BtnNotFunPressed);

    QuestionPopup review = MakeQuestionPopup(scene, root, "RequestReviewPopup", "ありがとう！",
                                             "よかったらレビューで\n応援してください", 200,
                                             {"BtnReview", "レビューする"}, {"BtnLater", "あとで"});
    manager->requestReviewPopup = review.popup.root;
    CallOnClick(review.primary, manager, &GamePlayUIManager::BtnReviewPressed);
    CallOnClick(review.secondary, manager, &GamePlayUIManager::BtnCloseReviewPopupPressed);
}

// The opening panel, over everything while it plays: covers that part along a cut line, and the
// stage's title, number and opening text.
void BuildOpeningPanel(engine::Scene& scene, Transform* root, GamePlayUIManager* manager) {
    RectTransform* opening = ui::Stretched(scene, "OpenningUI", root);
    RectTransform* upper = ui::Stretched(scene, "UpperScreenCover", &opening->transform());
    upper->SetAnchors({0, 0.5f}, {1, 1});
    ui::AddImage(*upper, nullptr, ui::CHEESE);
    RectTransform* under = ui::Stretched(scene, "UnderScreenCover", &opening->transform());
    under->SetAnchors({0, 0}, {1, 0.5f});
    ui::AddImage(*under, nullptr, STAGE_BACKGROUND);
    RectTransform* cutLine = ui::Element(scene, "CutLine", &opening->transform(), CENTER, {1300, 0}, {1300, 16});
    ui::AddImage(*cutLine, Sprite::RoundedBox({1300, 16}, 8), WHITE)->raycastTarget = false;
    RectTransform* title = ui::Element(scene, "StageTitle", &opening->transform(), CENTER, {0, 420}, {800, 130});
    ui::Label(scene, &title->transform(), "Text", "STAGE", 96, ui::TEXT);
    RectTransform* number = ui::Element(scene, "StageNumber", &opening->transform(), CENTER, {0, 220}, {500, 240});
    manager->txtStageNumber =
        ui::Label(scene, &number->transform(), "TxtStageNumber", "", 200, engine::Color::FromBytes(0xA8, 0x32, 0x2A));
    RectTransform* intro = ui::Element(scene, "StageIntro", &opening->transform(), CENTER, {0, -260}, {960, 360});
    manager->txtGamePlayOpenning = ui::Label(scene, &intro->transform(), "TxtGamePlayOpenning", "", 72, ui::TEXT);
    auto* openingAnimator = opening->gameObject()->AddComponent<engine::Animator>();
    openingAnimator->clips.push_back(OpeningClip());
    openingAnimator->Play("Opening");  // it was enabled before it had its clip
    manager->openningUI = opening->gameObject();
}
}  // namespace

void BackgroundColorSync::LateUpdate(float) {
    auto* image = source.Get();
    auto* camera = target.Get();
    if (image && camera) camera->backgroundColor = image->color;
}

GamePlayHud BuildGamePlayHud(engine::Scene& scene, engine::Camera* camera) {
    GamePlayHud hud;
    hud.canvas = engine::UI::CreateCanvas(scene, GamePlayHudNames::CANVAS);
    Transform* root = &hud.canvas->transform();

    GamePlayUIManager* manager = scene.CreateGameObject(GamePlayHudNames::HUD)->AddComponent<GamePlayUIManager>();
    hud.manager = manager;
    manager->mainCamera = camera;
    manager->mainCanvas = hud.canvas;

    BuildStageBackground(scene, root, manager, camera);
    BuildTopBar(scene, root, hud);
    BuildScoreBoard(scene, root, hud);
    BuildInactivityCountdown(scene, root, manager);
    SetScorePopupTemplates(manager);
    BuildTutorialPopups(scene, root, manager);
    BuildPausePopup(scene, root, hud);
    BuildGameOverPopup(scene, root, hud);
    BuildRewardedSkipPopup(scene, root, hud);
    BuildReviewPopups(scene, root, manager);
    BuildOpeningPanel(scene, root, manager);
    return hud;
}

}  // namespace cheesepot
