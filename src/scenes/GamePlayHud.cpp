#include "scenes/GamePlayHud.h"

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/animation/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UIImage.h"
#include "engine/platform/Translation.h"
#include "engine/ui/UIText.h"
#include "scenes/SelectionArt.h"
#include "scenes/UiKit.h"
#include "scenes/templates/Art.h"
#include "screens/GamePlayUIManager.h"
#include "screens/OpenningAnimationController.h"
#include "screens/ScoreBoardController.h"
#include "screens/ScoreTextController.h"

namespace cheesepot {

using engine::AnimatedProperty;
using engine::AnimationClip;
using engine::AnimationKey;
using engine::AnimationTrack;
using engine::RectTransform;
using engine::Sprite;
using engine::Transform;
using engine::Vec2;

namespace {
using namespace ui::anchor;
// The inactivity countdown: a large number on a translucent disc in the middle of the play area
// (the stage has come to rest when it shows, so it hides nothing that moves), and the font size of
// its number and of the line under it.
constexpr float COUNTDOWN_SIZE = 440;
constexpr int COUNTDOWN_FONT_SIZE = 280, COUNTDOWN_CAPTION_FONT_SIZE = 42;
constexpr engine::Color COUNTDOWN_RED = engine::Color::FromBytes(0xE5, 0x39, 0x35);
using art::WHITE;
constexpr engine::Color STAGE_BACKGROUND = art::CREAM;
constexpr float ICON_BUTTON = 136;
constexpr Vec2 BAR_SIZE{760, 60};
// The opening: how far the lower cover reaches under the upper one, and the cut line's glow and
// bright core (canvas units).
constexpr float OPENING_COVER_OVERLAP = 40;
constexpr float OPENING_CUT_GLOW = 44;
constexpr float OPENING_CUT_CORE = 16;
constexpr engine::Color OPENING_DOT = art::CREAM_DOT;
constexpr engine::Color KNIFE_BLADE = engine::Color::FromBytes(0xEC, 0xEF, 0xF1);
constexpr int BODY_FONT_SIZE = 46;  // a 16-character line fits a popup's body

// One key at time t with the same factor on all three axes, so the text grows without distortion.
AnimationKey Scale(float t, float s) { return {t, s, s, s}; }

// A clip that scales its object through the keys; its length is the last key's time.
std::shared_ptr<const AnimationClip> ScaleClip(const char* name, std::vector<AnimationKey> keys) {
    auto clip = std::make_shared<AnimationClip>();
    clip->name = name;
    clip->length = keys.back().time;
    clip->tracks.push_back(AnimationTrack{"", AnimatedProperty::LocalScale, std::move(keys)});
    return clip;
}

std::shared_ptr<const AnimationClip> ScorePopClip() {
    return ScaleClip("ScorePop", {Scale(0, 1), Scale(0.12f, 1.3f), Scale(0.3f, 1)});
}

std::shared_ptr<engine::GameObject> PopupTextTemplate(const char* name, int fontSize, engine::Color color) {
    auto popup = engine::GameObject::CreateTemplate(name);
    popup->AddComponent<RectTransform>()->SetSizeDelta({460, 100});
    auto* text = popup->AddComponent<engine::UIText>();
    text->fontSize = fontSize;
    // Transparent at first: the pop-up fades in on its first rise.
    text->color = engine::Color{color.r, color.g, color.b, 0};
    text->wrap = false;
    // A dark rim, as the title's hand has, so that it reads on every stage's background.
    text->outlineWidth = 5;
    text->outlineColor = art::INK;
    popup->AddComponent<ScoreTextController>();
    return popup;
}

void Icon(engine::Scene& scene, engine::Button* button, const char* name, engine::SpritePtr sprite, Vec2 size,
          Vec2 at = {}) {
    ui::AddIcon(scene, &button->transform(), name, std::move(sprite), size, at);
}

// Closes a popup on a click.
void DismissOnClick(engine::Button* button, GamePlayUIManager* manager, engine::GameObject* popup) {
    // The handler outlives this call, so it holds checked references and no raw pointers: a click
    // after the manager is gone does nothing.
    ui::OnClick(button, [manager = engine::ComponentRef(manager), popup = popup->Handle()] {
        // The pointer from lock() is a temporary that lives to the end of this statement, which
        // keeps the popup alive during the call. If the popup is already gone, null is passed.
        if (manager) manager->BtnDismissPressed(popup.lock().get());
    });
}

// The background: the camera shows its colour behind the stage, so the image itself is not drawn.
void BuildStageBackground(engine::Scene& scene, Transform* root, GamePlayUIManager* manager, engine::Camera* camera) {
    RectTransform* bgRect = ui::Stretched(scene, "Bg", root);
    engine::UIImage* bg = ui::AddImage(*bgRect, nullptr, STAGE_BACKGROUND);
    bg->raycastTarget = false;
    // Disabling the image stops the drawing but not its use as a colour store: BackgroundColorSync
    // reads the colour without asking whether the image is enabled.
    bg->SetEnabled(false);
    manager->bg = bg;
    // The sync gets an object of its own, so switching off the background image or its object does
    // not stop the copying.
    auto* sync = scene.CreateGameObject("BackgroundColorSync")->AddComponent<BackgroundColorSync>();
    sync->source = bg;
    sync->target = camera;
}

// The home, help and pause buttons and the stage number between them.
void BuildTopBar(engine::Scene& scene, Transform* root, GamePlayHud& hud) {
    GamePlayUIManager* manager = hud.manager;
    // The home and help buttons stand 160 apart and are 136 wide, which leaves a gap of 24 between
    // them. A larger ICON_BUTTON needs wider spacing here.
    hud.homeButton =
        ui::IconButton(scene, "BtnHome", root, TOP_LEFT, {110, -110}, ICON_BUTTON, ui::PANEL, ui::PANEL_STROKE);
    Icon(scene, hud.homeButton, "Icon", ui::HouseSprite(), {70, 64});
    ui::OnClickWith(hud.homeButton, manager, &GamePlayUIManager::BtnHomePressed);
    engine::Button* helpButton =
        ui::IconButton(scene, "BtnHelp", root, TOP_LEFT, {270, -110}, ICON_BUTTON, ui::PANEL, ui::PANEL_STROKE);
    hud.helpButton = helpButton;
    ui::Label(scene, &helpButton->transform(), "Text", "?", 80, ui::TEXT);
    // This action opens the popup. BindStageControls puts a second action on the same button to
    // pause the physics, so both are needed for the stage to stand still while the player reads.
    ui::OnClickWith(helpButton, manager, &GamePlayUIManager::ShowTutorialPopUp);
    // Left without an action here, because pausing also concerns the stage controller;
    // BindStageControls adds it. BuildPausePopup later hands this pointer to the manager.
    hud.pauseButton =
        ui::IconButton(scene, "BtnPause", root, TOP_RIGHT, {-110, -110}, ICON_BUTTON, ui::PANEL, ui::PANEL_STROKE);
    // The pause sign is two bars 18 wide, centred 16 to each side, so the gap between them is 32 -
    // 18 = 14.
    Icon(scene, hud.pauseButton, "BarLeft", Sprite::RoundedBox({18, 60}, 6), {18, 60}, {-16, 0});
    Icon(scene, hud.pauseButton, "BarRight", Sprite::RoundedBox({18, 60}, 6), {18, 60}, {16, 0});

    RectTransform* stageBox = ui::Element(scene, "StageIndex", root, TOP, {0, -80}, {420, 84});
    // A corner radius of 42 is half the height of 84, which rounds the ends into full half
    // circles. The image ignores touches since it is for display.
    ui::AddImage(*stageBox, Sprite::RoundedBox({420, 84}, 42), ui::PANEL, 5, ui::PANEL_STROKE)->raycastTarget = false;
    // Created empty; the manager writes the stage number through this pointer.
    manager->txtStageIndex = ui::Label(scene, &stageBox->transform(), "TxtStageIndex", "", 46, ui::TEXT);
}

// The score bar with its milestone stars, and the score text that pops when the score changes.
void BuildScoreBoard(engine::Scene& scene, Transform* root, GamePlayHud& hud) {
    // The controller sits on the board's root while the parts it drives are children. They do not
    // exist yet at this point, so its fields are filled at the end of the function.
    RectTransform* board = ui::Element(scene, "ScoreBoard", root, TOP, {0, -200}, BAR_SIZE);
    auto* scoreBoard = board->gameObject()->AddComponent<ScoreBoardController>();
    hud.scoreBoard = scoreBoard;
    hud.manager->scoreBoardController = scoreBoard;
    RectTransform* bar = ui::Stretched(scene, "ScoreProgress", &board->transform());
    ui::AddImage(*bar, Sprite::RoundedBox(BAR_SIZE, BAR_SIZE.y / 2), WHITE.WithAlpha(0.9f), 5, ui::PANEL_STROKE)
        ->raycastTarget = false;
    auto* slider = bar->gameObject()->AddComponent<engine::Slider>();
    // The slider serves as a progress display, so the player must not be able to drag it.
    slider->interactable = false;
    RectTransform* fillArea = ui::Stretched(scene, "Fill Area", &bar->transform());
    // The inset of 8 on each side leaves the bar's outline visible around the fill. The fill is
    // therefore 60 - 16 = 44 high, and its sprite uses that height with a radius of 22; change the
    // inset and the sprite together.
    fillArea->SetOffsetMin({8, 8});
    fillArea->SetOffsetMax({-8, -8});
    RectTransform* fill = ui::Stretched(scene, "Fill", &fillArea->transform());
    ui::AddImage(*fill, Sprite::RoundedBox({BAR_SIZE.x, BAR_SIZE.y - 16}, (BAR_SIZE.y - 16) / 2), ui::CHEESE)
        ->raycastTarget = false;
    RectTransform* milestones = ui::Stretched(scene, GamePlayHudNames::MILESTONES, &bar->transform());
    // Numbering starts at 1, so the markers are named Milestone_1 to Milestone_5. All are created
    // at the same place, the bar's right end.
    for (int i = 1; i <= GamePlayHudNames::MILESTONE_MARKERS; ++i) {
        RectTransform* marker = ui::Stretched(scene, "Milestone_" + std::to_string(i), &milestones->transform());
        // Both anchors have x = 1, so the marker has no width from its parent and takes it from
        // the size delta, while its height stretches with the bar. That gives 60 + 10 wide and 60
        // + 10 high, a square of 70 that keeps the star in shape. Moving a marker along the bar
        // means changing its x anchors.
        marker->SetAnchors({1, 0}, {1, 1});
        marker->SetSizeDelta({BAR_SIZE.y + 10, 10});
        ui::AddImage(*marker, ui::StarSprite(), ui::CHEESE, 5, ui::CHEESE_STROKE)->raycastTarget = false;
    }
    RectTransform* scorePill = ui::Element(scene, "ScorePill", &board->transform(), BOTTOM, {0, -52}, {300, 70});
    ui::AddImage(*scorePill, Sprite::RoundedBox({300, 70}, 35), ui::PANEL, 4, ui::PANEL_STROKE)->raycastTarget = false;
    // The text is a placeholder until the score board controller writes the real values.
    engine::UIText* txtScore = ui::Label(scene, &scorePill->transform(), "TxtScore", "0/0", 44, ui::TEXT);
    auto* scoreAnimator = txtScore->gameObject()->AddComponent<engine::Animator>();
    scoreAnimator->clips.push_back(ScorePopClip());
    // The trigger finds its clip by name, so this string must equal the name set in ScorePopClip.
    scoreAnimator->triggers[ScoreBoardController::SCORE_CHANGED_TRIGGER] = "ScorePop";
    // Without this the text would pop when it is first shown, with no score change behind it.
    scoreAnimator->playOnEnable = false;
    // From here on the controller receives the parts built above: the text and its animator, the
    // slider, the milestone container and the fill area.
    scoreBoard->scoreTextAnimator = scoreAnimator;
    scoreBoard->txtScore = txtScore;
    scoreBoard->scoreProgress = slider;
    scoreBoard->scoreMilestonesContainer = milestones->gameObject();
    scoreBoard->fillArea = fillArea->gameObject();
}

// Each new number pops, so that a player who is aiming a cut sees the stage is about to end.
std::shared_ptr<const AnimationClip> CountdownPopClip() {
    return ScaleClip("CountdownPop", {Scale(0, 1.35f), Scale(0.12f, 0.95f), Scale(0.35f, 1)});
}

// Over the middle of the play area, taking no touches: the player can cut through it.
void BuildInactivityCountdown(engine::Scene& scene, Transform* root, GamePlayUIManager* manager) {
    RectTransform* countdown = ui::Element(scene, "InactiveCountDown", root, CENTER, {0, 0}, {COUNTDOWN_SIZE, COUNTDOWN_SIZE});
    ui::Decor(*countdown, Sprite::Circle(COUNTDOWN_SIZE), COUNTDOWN_RED.WithAlpha(0.8f), 10,
              WHITE.WithAlpha(0.85f));
    // The number first: the countdown's text is the first one under it.
    engine::UIText* number = ui::Label(scene, &countdown->transform(), "Text", "", COUNTDOWN_FONT_SIZE, WHITE);
    number->gameObject()->GetComponent<RectTransform>()->SetOffsetMin({0, 140});
    auto* pop = number->gameObject()->AddComponent<engine::Animator>();
    pop->clips.push_back(CountdownPopClip());
    pop->triggers[GamePlayUIManager::COUNTDOWN_TICK_TRIGGER] = "CountdownPop";
    pop->playOnEnable = false;
    engine::UIText* caption = ui::Label(scene, &countdown->transform(), "Caption", engine::Tr("このままだと終了"),
                                        COUNTDOWN_CAPTION_FONT_SIZE, WHITE);
    RectTransform* captionRect = caption->gameObject()->GetComponent<RectTransform>();
    captionRect->SetOffsetMin({0, 90});
    captionRect->SetOffsetMax({0, -(COUNTDOWN_SIZE - 170)});
    countdown->gameObject()->SetActive(false);
    manager->inactiveCountDown = countdown->gameObject();
}

// Light texts: they rise over the pots and the stage colours, which are all mid-toned.
void SetScorePopupTemplates(GamePlayUIManager* manager) {
    manager->popupBottomMargin = selection_art::SCREEN_HEIGHT - selection_art::CONTENT_BOTTOM;
    manager->scorePopupTemplate = PopupTextTemplate("ScorePopup", 80, WHITE);
    manager->bonusPopupTemplate = PopupTextTemplate("BonusPopup", 68, engine::Color::FromBytes(0xFF, 0xEB, 0x3B));
}

// The stage's own hint and the how-to-play popup, each closed by its OK button.
void BuildTutorialPopups(engine::Scene& scene, Transform* root, GamePlayHud& hud) {
    GamePlayUIManager* manager = hud.manager;
    ui::Popup stageTutorial = ui::MakePopup(scene, "SpecificStageTutorialPopup", root, {860, 640}, engine::Tr("ヒント"));
    manager->txtStageTutorial = ui::PopupBody(scene, stageTutorial, "", 300, 10, BODY_FONT_SIZE);
    manager->specificStageTutorialPopup = stageTutorial.root;
    hud.stageTutorialOkButton = ui::PopupButton(scene, stageTutorial, "BtnOk", "OK", 100, ui::ButtonKind::Primary);
    DismissOnClick(hud.stageTutorialOkButton, manager, stageTutorial.root);

    ui::Popup tutorial = ui::MakePopup(scene, "TutorialPopup", root, {900, 760}, engine::Tr("あそびかた"));
    ui::PopupBody(scene, tutorial,
                  engine::Tr("画面をスワイプしてチーズを切ろう！\nとけたチーズで具材を鍋へ落とすと\nカロリーがたまるよ"), 380, 20,
                  BODY_FONT_SIZE);
    manager->tutorialPopup = tutorial.root;
    hud.tutorialOkButton = ui::PopupButton(scene, tutorial, "BtnOk", "OK", 100, ui::ButtonKind::Primary);
    DismissOnClick(hud.tutorialOkButton, manager, tutorial.root);
}

// A bulb button at the top right of a popup's panel, captioned, and the line (messageY above the
// panel's middle) that says why a hint needs an ad.
engine::Button* BuildHintButton(engine::Scene& scene, ui::Popup& popup, GamePlayUIManager* manager, float messageY) {
    Transform* panel = &popup.panel->transform();
    engine::Button* button = ui::IconButton(scene, "BtnHint", panel, TOP_RIGHT, {-90, -95}, 124, ui::CHEESE, ui::PANEL_STROKE);
    ui::BulbIcon(scene, &button->transform(), 64);
    RectTransform* caption = ui::Element(scene, "Caption", &button->transform(), BOTTOM, {0, -22}, {160, 40});
    ui::Label(scene, &caption->transform(), "Text", engine::Tr("ヒント"), 30, ui::TEXT);
    manager->hintButtons.push_back(button->gameObject());
    manager->hintMessages.push_back(ui::PopupBody(scene, popup, "", 90, messageY, 30));
    return button;
}

void BuildPausePopup(engine::Scene& scene, Transform* root, GamePlayHud& hud) {
    ui::Popup paused = ui::MakePopup(scene, "PausedPopup", root, {760, 820}, engine::Tr("ポーズ"));
    hud.manager->pausedPopup = paused.root;
    hud.resumeButton = ui::PopupButton(scene, paused, "BtnResume", engine::Tr("つづける"), 470, ui::ButtonKind::Primary);
    hud.pauseRetryButton = ui::PopupButton(scene, paused, "BtnRetry", engine::Tr("やりなおす"), 290, ui::ButtonKind::Secondary);
    hud.pauseHomeButton = ui::PopupButton(scene, paused, "BtnHome", engine::Tr("ホーム"), 110, ui::ButtonKind::Secondary);
    hud.pauseHintButton = BuildHintButton(scene, paused, hud.manager, 215);
    hud.manager->pauseButton = hud.pauseButton;
    hud.manager->resumeButton = hud.resumeButton;
}

// Its skip button opens the rewarded-skip popup.
void BuildGameOverPopup(engine::Scene& scene, Transform* root, GamePlayHud& hud) {
    ui::Popup gameOver = ui::MakePopup(scene, "GameOverPopup", root, {860, 960}, engine::Tr("ざんねん…"));
    ui::PopupBody(scene, gameOver, engine::Tr("カロリーが足りなかった！"), 140, 210, BODY_FONT_SIZE);
    hud.manager->gameOverPopup = gameOver.root;
    hud.gameOverRetryButton = ui::PopupButton(scene, gameOver, "BtnRetry", engine::Tr("もう一度"), 470, ui::ButtonKind::Primary);
    hud.gameOverSkipButton = ui::PopupButton(scene, gameOver, "BtnSkip", engine::Tr("スキップ"), 290, ui::ButtonKind::Secondary);
    hud.gameOverHomeButton = ui::PopupButton(scene, gameOver, "BtnHome", engine::Tr("ホーム"), 110, ui::ButtonKind::Secondary);
    ui::OnClickWith(hud.gameOverSkipButton, hud.manager, &GamePlayUIManager::BtnSkipPressed);
    hud.gameOverHintButton = BuildHintButton(scene, gameOver, hud.manager, 97);
}

// One answer of a question popup: name is given to the button's object, text is the caption the
// player reads.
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

// Lays out the popup and returns its buttons without actions, so each caller must bind both or
// hand them on.
QuestionPopup MakeQuestionPopup(engine::Scene& scene, Transform* root, const char* name, const std::string& title,
                                const std::string& question, float questionHeight, const Answer& primary,
                                const Answer& secondary) {
    // The braces set just the popup; both button pointers stay null until the lines below fill
    // them.
    QuestionPopup made{ui::MakePopup(scene, name, root, {860, 760}, title)};
    ui::PopupBody(scene, made.popup, question, questionHeight, 80, BODY_FONT_SIZE);
    made.primary = ui::PopupButton(scene, made.popup, primary.name, primary.text, 270, ui::ButtonKind::Primary);
    made.secondary = ui::PopupButton(scene, made.popup, secondary.name, secondary.text, 100, ui::ButtonKind::Secondary);
    return made;
}

// Watching is bound by the scene; closing only dismisses the popup.
void BuildRewardedSkipPopup(engine::Scene& scene, Transform* root, GamePlayHud& hud) {
    QuestionPopup rewarded = MakeQuestionPopup(scene, root, "RewardedPopup", engine::Tr("スキップ"),
                                               engine::Tr("動画を見て\nこのステージをスキップしますか？"), 220,
                                               {"BtnWatch", engine::Tr("見る")}, {"BtnClose", engine::Tr("やめる")});
    hud.manager->rewardedPopup = rewarded.popup.root;
    hud.watchAdButton = rewarded.primary;
    hud.closeRewardedButton = rewarded.secondary;
    DismissOnClick(hud.closeRewardedButton, hud.manager, rewarded.popup.root);
}

// Asks whether the player enjoys the game, then asks the ones who do for a review.
void BuildReviewPopups(engine::Scene& scene, Transform* root, GamePlayUIManager* manager) {
    QuestionPopup enjoy = MakeQuestionPopup(scene, root, "EnjoyGamePopup", engine::Tr("楽しんでる？"),
                                            engine::Tr("ミルネラ鍋を楽しんでいますか？"), 200, {"BtnFun", engine::Tr("たのしい！")},
                                            {"BtnNotFun", engine::Tr("いまいち…")});
    manager->enjoyGamePopup = enjoy.popup.root;
    ui::OnClickWith(enjoy.primary, manager, &GamePlayUIManager::BtnGameFunPressed);
    ui::OnClickWith(enjoy.secondary, manager, &GamePlayUIManager::BtnNotFunPressed);

    QuestionPopup review = MakeQuestionPopup(scene, root, "RequestReviewPopup", engine::Tr("ありがとう！"),
                                             engine::Tr("よかったらレビューで\n応援してください"), 200,
                                             {"BtnReview", engine::Tr("レビューする")}, {"BtnLater", engine::Tr("あとで")});
    manager->requestReviewPopup = review.popup.root;
    ui::OnClickWith(review.primary, manager, &GamePlayUIManager::BtnReviewPressed);
    ui::OnClickWith(review.secondary, manager, &GamePlayUIManager::BtnCloseReviewPopupPressed);
}

// A round spot on an element: centre and diameter.
struct Spot {
    float x, y, d;
};

// One of the opening's texts on its plate: the plate and the text share the element, so that they
// grow and shrink together.
engine::UIText* PlatedText(engine::Scene& scene, Transform* parent, const std::string& name, Vec2 at, Vec2 size,
                           engine::SpritePtr plate, engine::Color fill, engine::Color stroke, int fontSize,
                           engine::Color color) {
    RectTransform* rect = ui::Element(scene, name, parent, CENTER, at, size);
    // The plate lets touches through to the opening panel's own full-screen image, which catches
    // them.
    ui::AddImage(*rect, std::move(plate), fill, 8, stroke)->raycastTarget = false;
    auto* text = rect->gameObject()->AddComponent<engine::UIText>();
    text->fontSize = fontSize;
    text->color = color;
    return text;
}

// The lower cover, a dotted cloth that reaches a little above the seam at the screen's middle.
engine::UIImage* BuildUnderScreenCover(engine::Scene& scene, Transform* opening) {
    RectTransform* under = ui::Stretched(scene, "UnderScreenCover", opening);
    // Anchored to the lower half of the screen with its pivot on the bottom edge, so the extra 40
    // units of height all go upwards. With a centred pivot, 20 would fall below the screen and
    // just 20 would reach over the seam. On a canvas 1920 high the cover's top is at 960 + 40 =
    // 1000.
    under->SetAnchors({0, 0}, {1, 0.5f});
    under->SetPivot({0.5f, 0});
    under->SetSizeDelta({0, OPENING_COVER_OVERLAP});
    under->SetAnchoredPosition({0, 0});
    engine::UIImage* image = ui::AddImage(*under, nullptr, art::CREAM);
    for (int row = 0; row < 9; ++row)
        for (int col = 0; col < 7; ++col) {
            // Columns are 180 apart, and odd rows shift by half of that for a staggered pattern:
            // even rows run from -540 to 540, odd rows from -450 to 630.
            const float x = -540 + static_cast<float>(col) * 180 + static_cast<float>(row % 2) * 90;
            // Measured down from the cover's top edge, from 110 for the first row to 110 + 8 * 150
            // = 1310 for the last. The dots are children of the cover, so they travel with it.
            ui::Disc(scene, "Dot", &under->transform(), TOP, {x, -110 - static_cast<float>(row) * 150}, 44, OPENING_DOT);
        }
    return image;
}

// The upper cover, cheese down to the seam, its rind along the cut.
engine::UIImage* BuildUpperScreenCover(engine::Scene& scene, Transform* opening) {
    RectTransform* upper = ui::Stretched(scene, "UpperScreenCover", opening);
    // Anchored to the upper half with its pivot on the top edge and no extra height, so it ends
    // exactly at the seam. It is created after the lower cover and therefore hides the 40 units
    // that reach above the seam.
    upper->SetAnchors({0, 0.5f}, {1, 1});
    upper->SetPivot({0.5f, 1});
    upper->SetAnchoredPosition({0, 0});
    engine::UIImage* image = ui::AddImage(*upper, nullptr, ui::CHEESE);
    Transform* u = &upper->transform();
    // x counts from the middle and y upwards from the seam. The first hole is centred at 110 with
    // a diameter of 120, so its lowest point is 50 above the seam, clear of the 14-unit rind.
    constexpr Spot HOLES[] = {{-430, 110, 120}, {-330, 760, 90}, {470, 130, 80}, {400, 700, 130},
                              {-480, 420, 60},  {500, 430, 56},  {-180, 880, 50}, {240, 900, 70}};
    for (const Spot& h : HOLES) ui::Disc(scene, "Hole", u, BOTTOM, {h.x, h.y}, h.d, art::CHEESE_HOLE);
    // Half the strip's height of 14 is its offset, so it rests on the seam without crossing it.
    // The width of 1400 exceeds the 1080 used for the cut line, so its ends stay out of sight.
    RectTransform* rind = ui::Element(scene, "Rind", u, BOTTOM, {0, 7}, {1400, 14});
    ui::AddImage(*rind, nullptr, ui::CHEESE_STROKE)->raycastTarget = false;
    return image;
}

// The cut: a bright line in a soft glow as wide as the screen, anchored on the seam, led by a
// kitchen knife whose point is at the line's left end (its outline kept within the line).
engine::UIImage* BuildCutLine(engine::Scene& scene, Transform* opening) {
    RectTransform* cut = ui::Stretched(scene, "CutLine", opening);
    // Both y anchors are 0.5, so the line takes its width from the screen and its height from the
    // size delta alone.
    cut->SetAnchors({0, 0.5f}, {1, 0.5f});
    cut->SetSizeDelta({0, OPENING_CUT_GLOW});
    engine::UIImage* glow = ui::AddImage(*cut, Sprite::RoundedBox({1080, OPENING_CUT_GLOW}, OPENING_CUT_GLOW / 2),
                                         WHITE.WithAlpha(0.45f));
    glow->raycastTarget = false;
    RectTransform* edge = ui::Stretched(scene, "Edge", &cut->transform());
    edge->SetOffsetMin({0, (OPENING_CUT_GLOW - OPENING_CUT_CORE) / 2});
    edge->SetOffsetMax({0, -(OPENING_CUT_GLOW - OPENING_CUT_CORE) / 2});
    ui::AddImage(*edge, Sprite::RoundedBox({1080, OPENING_CUT_CORE}, OPENING_CUT_CORE / 2), WHITE)->raycastTarget =
        false;

    // A 1 by 1 element that serves as the origin for the knife's parts. The blade's leftmost point
    // is at 150 - 150 = 0 from it, so the offset of 8 leaves room for the blade's outline of 6. As
    // a child of the line, the knife moves with it.
    RectTransform* knife = ui::Element(scene, "Knife", &cut->transform(), {0, 0.5f}, {8, 0}, {1, 1});
    Transform* k = &knife->transform();
    // The parts overlap slightly so that no gap shows: the blade covers 0 to 300, the bolster 297
    // to 323 and the handle 320 to 490.
    RectTransform* blade = ui::Element(scene, "Blade", k, CENTER, {150, 14}, {300, 90});
    ui::AddImage(*blade, Sprite::Polygon({{-150, 36}, {150, 45}, {150, -45}, {40, -42}, {-60, -27}, {-118, 2}}),
                 KNIFE_BLADE, 6, art::STEEL_DARK)
        ->raycastTarget = false;
    RectTransform* bolster = ui::Element(scene, "Bolster", k, CENTER, {310, 14}, {26, 100});
    ui::AddImage(*bolster, Sprite::RoundedBox({26, 100}, 10), art::STEEL, 5, art::STEEL_DARK)->raycastTarget = false;
    RectTransform* handle = ui::Element(scene, "Handle", k, CENTER, {405, 14}, {170, 66});
    ui::AddImage(*handle, Sprite::RoundedBox({170, 66}, 24), art::WOOD, 6, art::WOOD_DARK)->raycastTarget = false;
    // The rivets lie 35 to each side of the handle's centre at 405.
    for (float x : {370.0f, 440.0f}) ui::Disc(scene, "Rivet", k, CENTER, {x, 14}, 16, art::STEEL);
    // The glow sits on the root of the line, so moving its element carries the core and the knife
    // along.
    return glow;
}

// The opening, over everything while it plays and taking every touch: the two covers (the
// picture the next-stage animation ends on), the stage title, number and opening text on their
// plates, and the cut line, which waits off the screen until the texts are gone.
void BuildOpeningPanel(engine::Scene& scene, Transform* root, GamePlayHud& hud) {
    RectTransform* opening = ui::Stretched(scene, "OpenningUI", root);
    // Invisible, but left as a touch target, unlike the plates and the line: this is what keeps
    // touches from the HUD below while the panel is active.
    ui::AddImage(*opening, nullptr, WHITE.WithAlpha(0));
    Transform* o = &opening->transform();
    // Creation order is drawing order: lower cover, upper cover, plates, then the cut line over
    // them all.
    engine::UIImage* under = BuildUnderScreenCover(scene, o);
    engine::UIImage* upper = BuildUpperScreenCover(scene, o);
    engine::UIText* title = PlatedText(scene, o, "StageTitle", {0, 660}, {600, 144}, Sprite::RoundedBox({600, 144}, 72),
                                       art::POT, WHITE, 90, WHITE);
    title->SetText("STAGE");
    engine::UIText* number = PlatedText(scene, o, "StageNumber", {0, 340}, {360, 360}, Sprite::Circle(360), ui::PANEL,
                                        ui::CHEESE_STROKE, 210, art::POT_DARK);
    engine::UIText* intro = PlatedText(scene, o, "StageIntro", {0, -360}, {920, 400},
                                       Sprite::RoundedBox({920, 400}, 64), ui::PANEL, ui::PANEL_STROKE, 76, ui::TEXT);
    engine::UIImage* cutLine = BuildCutLine(scene, o);

    // The fields are filled after the component is added, so its set-up must not run before this
    // function has finished.
    auto* controller = opening->gameObject()->AddComponent<OpenningAnimationController>();
    controller->mainCanvas = hud.canvas;
    controller->upperScreenCover = upper;
    controller->underScreenCover = under;
    controller->cutLine = cutLine;
    controller->stageTitle = title;
    controller->stageNumber = number;
    controller->stageIntro = intro;
    hud.opening = controller;
    // The manager and the opening controller share these two labels: the manager gets them to fill
    // in the texts, the controller as parts of the opening.
    hud.manager->txtStageNumber = number;
    hud.manager->txtGamePlayOpenning = intro;
    hud.manager->openningUI = opening->gameObject();
}
}  // namespace

// Copies the colour anew in each late update, so whoever recolours the image needs to notify
// nobody. If the image or the camera is gone, the copy is skipped and a remaining camera keeps its
// last colour.
void BackgroundColorSync::LateUpdate(float) {
    auto* image = source.Get();
    auto* camera = target.Get();
    if (image && camera) camera->backgroundColor = image->color;
}

GamePlayHud BuildGamePlayHud(engine::Scene& scene, engine::Camera* camera) {
    GamePlayHud hud;
    hud.canvas = engine::UI::CreateCanvas(scene, GamePlayHudNames::CANVAS);
    Transform* root = &hud.canvas->transform();

    // The manager must exist, and be stored in hud, before any builder runs, because the builders
    // write their elements straight into it.
    GamePlayUIManager* manager = scene.CreateGameObject(GamePlayHudNames::HUD)->AddComponent<GamePlayUIManager>();
    hud.manager = manager;
    manager->mainCamera = camera;
    manager->mainCanvas = hud.canvas;

    BuildStageBackground(scene, root, manager, camera);
    BuildTopBar(scene, root, hud);
    BuildScoreBoard(scene, root, hud);
    BuildInactivityCountdown(scene, root, manager);
    SetScorePopupTemplates(manager);
    BuildTutorialPopups(scene, root, hud);
    BuildPausePopup(scene, root, hud);
    BuildGameOverPopup(scene, root, hud);
    BuildRewardedSkipPopup(scene, root, hud);
    BuildReviewPopups(scene, root, manager);
    BuildOpeningPanel(scene, root, hud);
    return hud;
}

}  // namespace cheesepot
