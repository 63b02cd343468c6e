/*
 * Builds the title scene and the splash scene entirely in code. The title has two halves: world
 * objects (backdrop, pot, steam, the button to cut) and a canvas with the buttons, popups and
 * selection screens. The builders create objects, switch some off until they are needed and note
 * the buttons in one TopScene record; only when all of them exist are they handed to the interface
 * manager and the scene controller, which run them from then on. The order in BuildTopScene
 * therefore matters: a step may read only what earlier steps have put into the record.
 */
#include "scenes/TopScene.h"

#include <cmath>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/ScreenShape.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/slicing/Sliceable.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIImage.h"
#include "engine/platform/Translation.h"
#include "engine/ui/UIText.h"
#include "engine/ui/VideoPlayer.h"
#include "menus/OwnAdController.h"
#include "menus/SelectionLayouts.h"
#include "menus/SplashScene.h"
#include "menus/TopSceneController.h"
#include "menus/TopSceneUIManager.h"
#include "scenes/InfoPanel.h"
#include "scenes/SelectionArt.h"
#include "scenes/SwipeBladeView.h"
#include "scenes/UiKit.h"
#include "scenes/templates/Art.h"
#include "scenes/templates/HandTutorialTemplate.h"
#include "services/AdManagerSetup.h"
#include "services/SoundManagerSetup.h"

namespace cheesepot {

using engine::AnimatedProperty;
using engine::AnimationClip;
using engine::AnimationTrack;
using engine::Color;
using engine::GameObject;
using engine::RectTransform;
using engine::Sprite;
using engine::Transform;
using engine::Vec2;

namespace {
using namespace ui::anchor;
namespace sa = selection_art;
// The camera stands back from the world objects, which are placed at z = 0.
constexpr float CAMERA_Z = -10;
constexpr Color SKY = Color::FromBytes(0xFF, 0xE2, 0x8A);
constexpr Color RAY = Color::FromBytes(0xFF, 0xEE, 0xB8);
constexpr float ROUND_BUTTON = 150;

// The world layout (the camera shows 10 units over the screen's height, centred on 0).
constexpr Vec2 START_AT{0, 1.25f};
constexpr float START_PIXELS_PER_UNIT = 212;  // the 720-pixel picture is 3.4 units wide
constexpr Vec2 START_OUTLINE{3.1f, 1.44f};
constexpr Vec2 POT_AT{0, -1.77f};
constexpr float POT_PIXELS_PER_UNIT = 250;

// Seconds the title interface takes to fly away: the upper half of the cut button rises for as long.
constexpr float TOP_UIS_AWAY_SECONDS = 0.8f;
constexpr float MOVE_LEFT_SECONDS = 0.6f;

// An animator that plays its one clip once it is enabled (the cut enables it).
void AddAwayAnimator(GameObject& object, const char* name, float seconds, Vec2 by) {
    // The movement first goes 6% the opposite way for a quarter of the time, then off to `by`.
    // With {0, 1200} over 0.8 s the keys are 0 at the start, -72 at 0.2 s and 1200 at 0.8 s. They
    // are anchored positions counted from 0, so the object should be one that rests at 0, as the
    // stretched containers here do.
    auto clip = std::make_shared<AnimationClip>();
    clip->name = name;
    clip->length = seconds;
    clip->tracks.push_back(AnimationTrack{
        "", AnimatedProperty::AnchoredPosition,
        {{0, 0, 0}, {seconds * 0.25f, -by.x * 0.06f, -by.y * 0.06f}, {seconds, by.x, by.y}}});
    auto* animator = object.AddComponent<engine::Animator>();
    animator->clips.push_back(clip);
    // Left enabled, the clip would carry the interface away as soon as the scene starts.
    animator->SetEnabled(false);
}

// Unlike the away clips this one runs from the start. Its first and last keys are both scale 1, so
// the loop closes without a jump.
void AddPulse(GameObject& object) {
    auto clip = std::make_shared<AnimationClip>();
    clip->name = "Pulse";
    clip->length = 1.2f;
    clip->loop = true;
    clip->tracks.push_back(AnimationTrack{"", AnimatedProperty::LocalScale,
                                          {{0, 1, 1, 1}, {0.6f, 1.07f, 1.07f, 1}, {1.2f, 1, 1, 1}}});
    object.AddComponent<engine::Animator>()->clips.push_back(clip);
}

// A button showing a picture of the resources, its click sound first.
engine::Button* PictureButton(engine::Scene& scene, const std::string& name, Transform* parent, Vec2 anchor, Vec2 pos,
                              Vec2 size, const char* picture) {
    RectTransform* rect = ui::Element(scene, name, parent, anchor, pos, size);
    // The picture keeps its proportions inside the rectangle, so a size that does not match the
    // picture leaves a margin instead of stretching it.
    ui::AddImage(*rect, Sprite::Load(picture), ui::WHITE_TINT)->preserveAspect = true;
    return ui::ClickingButton(*rect);
}

engine::Camera* BuildCamera(engine::Scene& scene) {
    GameObject* object = scene.CreateGameObject(TopSceneNames::MAIN_CAMERA);
    object->SetTag(engine::Camera::MAIN_CAMERA_TAG);
    object->transform().SetPosition({0, 0, CAMERA_Z});
    auto* camera = object->AddComponent<engine::Camera>();
    // An orthographic size is half the visible height, so this one value sets the scale of all the
    // world positions above.
    camera->orthographicSize = engine::VIEW_HALF_HEIGHT;
    camera->backgroundColor = SKY;
    return camera;
}

// Rays around the start button, behind everything.
void BuildBackdrop(engine::Scene& scene, Transform* parent) {
    GameObject* backdrop = scene.CreateGameObject("Backdrop", parent);
    backdrop->transform().SetPosition({START_AT.x, START_AT.y, 0});
    constexpr int RAYS = 14;
    for (int i = 0; i < RAYS; ++i) {
        // One step is 360 / 14, about 25.7 degrees, and a ray fills half of it: ray 1 runs from
        // 25.7 to 38.6 degrees, and the sky shows through up to 51.4. The wedges are 12 units
        // long, well past the 6.25 units from the button's centre down to the screen's lower edge.
        const float a0 = static_cast<float>(i) * 2 * engine::PI / RAYS, a1 = a0 + engine::PI / RAYS;
        auto wedge = Sprite::Polygon({{0, 0}, {std::cos(a0) * 12, std::sin(a0) * 12}, {std::cos(a1) * 12, std::sin(a1) * 12}});
        art::Decoration(*backdrop, "Ray", wedge, RAY, {}, -20);
    }
    // One drawing order above the rays, so the glow softens the point where they meet.
    art::Decoration(*backdrop, "Glow", Sprite::Circle(4.6f), RAY.WithAlpha(0.6f), {}, -19);
}

// Carries the world objects from their builder to BuildTopScene, which passes them to the
// controller as handles.
struct TitleObjects {
    GameObject* root = nullptr;
    GameObject* startButton = nullptr;
    GameObject* topHalf = nullptr;
    GameObject* hand = nullptr;
    GameObject* hotpot = nullptr;
    GameObject* smoke = nullptr;
};

// Steam puffs that rise from the pot toward the button and fade, each at its own pace.
GameObject* BuildSteam(engine::Scene& scene, Transform* parent) {
    GameObject* steam = scene.CreateGameObject("Smoke", parent);
    // Puts the puffs' starting line at y = -0.17, between the pot's centre at -1.77 and the
    // button's at 1.25.
    steam->transform().SetPosition({POT_AT.x, POT_AT.y + 1.6f, 0});
    const float xs[] = {-0.7f, 0.1f, 0.75f};
    // The unequal lengths keep the three loops out of step, so the puffs do not rise as one.
    const float seconds[] = {2.1f, 2.6f, 2.35f};
    for (int i = 0; i < 3; ++i) {
        GameObject* puff = art::Decoration(*steam, "Puff" + std::to_string(i), Sprite::Circle(0.5f), art::WHITE,
                                           {xs[i], 0}, 30);
        const float t = seconds[i], x = xs[i];
        auto clip = std::make_shared<AnimationClip>();
        clip->name = "Steam";
        clip->length = t;
        clip->loop = true;
        // The track sets the whole local position, so the puff's own x has to be repeated in both
        // keys; otherwise all three would gather at the middle. Each drifts 0.2 to the right while
        // it rises 1.3.
        clip->tracks.push_back(AnimationTrack{"", AnimatedProperty::LocalPosition, {{0, x, 0}, {t, x + 0.2f, 1.3f}}});
        clip->tracks.push_back(AnimationTrack{"", AnimatedProperty::LocalScale, {{0, 0.5f, 0.5f, 1}, {t, 1.8f, 1.8f, 1}}});
        // The alpha is 0 at both ends of the loop, which hides the jump from the top back to the
        // start. The peak of 0.45 comes after a quarter of the time.
        clip->tracks.push_back(AnimationTrack{"", AnimatedProperty::Color,
                                              {{0, 1, 1, 1, 0}, {t * 0.25f, 1, 1, 1, 0.45f}, {t, 1, 1, 1, 0}}});
        puff->AddComponent<engine::Animator>()->clips.push_back(clip);
    }
    return steam;
}

TitleObjects BuildTitleObjects(engine::Scene& scene) {
    TitleObjects made;
    made.root = scene.CreateGameObject(TopSceneNames::TITLE_OBJECTS);
    Transform* root = &made.root->transform();
    BuildBackdrop(scene, root);

    // Drawing orders stack the title: backdrop at -20 and -19, pot at 5, button at 10, steam at
    // 30. A new part has to find its place among these.
    made.hotpot = scene.CreateGameObject(TopSceneNames::HOTPOT, root);
    made.hotpot->SetLayer(art::DECOR_LAYER);
    made.hotpot->transform().SetPosition({POT_AT.x, POT_AT.y, 0});
    art::AddShape(*made.hotpot, Sprite::Load(TopSceneNames::HOTPOT_PICTURE, POT_PIXELS_PER_UNIT), art::WHITE, 5, 0);
    made.smoke = BuildSteam(scene, root);

    made.startButton = scene.CreateGameObject(TopSceneNames::START_BUTTON, root);
    made.startButton->transform().SetPosition({START_AT.x, START_AT.y, 0});
    art::AddShape(*made.startButton, Sprite::Load("Sprites/1_top/btn_start", START_PIXELS_PER_UNIT), art::WHITE, 10, 0);
    // What can be sliced is this rounded box and not the picture: it is 3.1 units wide against the
    // picture's 3.4, so the picture's outer margin does not count. A new picture or scale needs
    // START_OUTLINE adjusted with it.
    made.startButton->AddComponent<engine::Sliceable>()->SetOutline(art::RoundedBox(START_OUTLINE, 0.22f));

    // Same place, scale and drawing order as the whole button, so the half can take over without a
    // visible jump. It stays off until then.
    made.topHalf = scene.CreateGameObject(TopSceneNames::TOP_HALF, root);
    made.topHalf->transform().SetPosition({START_AT.x, START_AT.y, 0});
    art::AddShape(*made.topHalf, Sprite::Load("Sprites/1_top/btn_start_top_half", START_PIXELS_PER_UNIT), art::WHITE, 10,
                  0);
    made.topHalf->SetActive(false);

    // The white hand of the stages, with a dark rim to read on the yellow button.
    static const Template hand = MakeHandTutorialTemplate({art::WHITE, art::INK.WithAlpha(0.75f)});
    // The template is static and so made once, on the first build; later builds of the scene only
    // copy it.
    made.hand = engine::Instantiate(*hand, {START_AT.x, START_AT.y - 0.1f, 0}, 0, root);
    // Switched on explicitly, so the copy shows whatever state the template is kept in.
    made.hand->SetActive(true);
    return made;
}

// The upper and lower interface are separate containers because each flies off with its own clip,
// direction and time.
struct TitleInterface {
    GameObject* root = nullptr;
    GameObject* topUIs = nullptr;
    GameObject* moveLeftUIs = nullptr;
    GameObject* video = nullptr;
    engine::VideoPlayer* player = nullptr;
};

// The language button between the information and sound buttons: 日本語 and English side by side,
// the one in force filled. Each name is written in its own language.
void BuildLanguageButton(engine::Scene& scene, Transform* parent, TopScene& top) {
    // Each half is 220 x 80. Centred at -113 and 113, they cover -223 to -3 and 3 to 223 inside a
    // pill that reaches from -230 to 230: 6 between them and 7 at either end.
    constexpr Vec2 SIZE{460, 96}, HALF{SIZE.x / 2 - 10, SIZE.y - 16};
    RectTransform* pill = ui::Element(scene, "LanguageButton", parent, TOP, {0, -110}, SIZE);
    ui::Decor(*pill, Sprite::RoundedBox(SIZE, SIZE.y / 2), ui::PANEL.WithAlpha(0.92f), 5, ui::PANEL_STROKE);
    // Read once while building: the filled half and the translated labels show the language of
    // that moment, and nothing in this builder updates them later.
    const bool english = engine::Translation::Current() == engine::Language::English;
    auto half = [&](const char* name, float x, const char* text, bool inForce) {
        RectTransform* rect = ui::Element(scene, name, &pill->transform(), CENTER, {x, 0}, HALF);
        // Both halves get an image, fully transparent for the language not in force, so they are
        // built alike and differ only in colour.
        ui::AddImage(*rect, Sprite::RoundedBox(HALF, HALF.y / 2), inForce ? ui::CHEESE : ui::PANEL.WithAlpha(0));
        ui::Label(scene, &rect->transform(), "Text", text, 40, inForce ? ui::TEXT : ui::TEXT.WithAlpha(0.55f));
        return ui::ClickingButton(*rect);
    };
    top.japaneseButton = half("BtnJapanese", -SIZE.x / 4 + 2, "日本語", !english);
    top.englishButton = half("BtnEnglish", SIZE.x / 4 - 2, "English", english);
}

// Besides what it returns, this fills in the title's buttons in `top`. They get their actions
// later, in BindTitleButtons, once the manager exists.
TitleInterface BuildTitleInterface(engine::Scene& scene, Transform* canvas, TopScene& top) {
    TitleInterface made;
    RectTransform* root = ui::Stretched(scene, TopSceneNames::TITLE_UI, canvas);
    made.root = root->gameObject();

    RectTransform* topUIs = ui::Stretched(scene, "TopUIsContainer", &root->transform());
    made.topUIs = topUIs->gameObject();
    RectTransform* logo = ui::Element(scene, "Logo", &topUIs->transform(), TOP, {0, -330}, {840, 428});
    // A picture that is no raycast target lets presses through to whatever lies beneath it.
    ui::AddImage(*logo, Sprite::Load(TopSceneNames::LOGO), ui::WHITE_TINT)->raycastTarget = false;
    top.infoButton = PictureButton(scene, "BtnInfo", &topUIs->transform(), TOP_LEFT, {110, -110},
                                   {ROUND_BUTTON, ROUND_BUTTON}, "Sprites/1_top/btn_h_info");
    // The picture for sound switched on is only the starting one; the manager receives this button
    // as btnSoundToggle.
    top.soundButton = PictureButton(scene, "BtnSound", &topUIs->transform(), TOP_RIGHT, {-110, -110},
                                    {ROUND_BUTTON, ROUND_BUTTON}, TopSceneUIManager::SOUND_ON_SPRITE);
    BuildLanguageButton(scene, &topUIs->transform(), top);
    // The logo's lower edge hangs 330 + 214 = 544 below the top of the screen, so rising by 1200
    // takes the whole group out of sight.
    AddAwayAnimator(*made.topUIs, "TopUIsAway", TOP_UIS_AWAY_SECONDS, {0, 1200});

    RectTransform* leftUIs = ui::Stretched(scene, "MoveLeftUIs", &root->transform());
    made.moveLeftUIs = leftUIs->gameObject();
    // The bottom row stands on the line the screens keep clear of the ad banner.
    constexpr Vec2 LEVELS_BUTTON{440, 160};
    // Elements are placed by their centre, hence the half height: 80 above the line puts the lower
    // edge of the levels button exactly on it. The 140-high buttons share the centre and so end 10
    // above the line.
    constexpr float ROW_Y = sa::SCREEN_HEIGHT - sa::CONTENT_BOTTOM + LEVELS_BUTTON.y / 2;
    constexpr float ROW_BUTTON = 140;
    // The row covers -400 to 40, 100 to 240 and 280 to 420 from the middle. Widening a button or
    // moving one has to respect these gaps.
    top.levelsButton = PictureButton(scene, "BtnLevels", &leftUIs->transform(), BOTTOM, {-180, ROW_Y}, LEVELS_BUTTON,
                                     "Sprites/1_top/btn_h_levels");
    top.socialButton = PictureButton(scene, "BtnTwitter", &leftUIs->transform(), BOTTOM, {170, ROW_Y},
                                     {ROW_BUTTON, ROW_BUTTON}, "Sprites/1_top/btn_h_social");
    top.moreButton = PictureButton(scene, "BtnOwnAds", &leftUIs->transform(), BOTTOM, {350, ROW_Y},
                                   {ROW_BUTTON, ROW_BUTTON}, "Sprites/1_top/btn_h_more");
    // Going 1300 to the left brings the row's right end from 420 to -880. The start of the clip
    // first pulls the row 78 to the right.
    AddAwayAnimator(*made.moveLeftUIs, "MoveLeft", MOVE_LEFT_SECONDS, {-1300, 0});

    // A child of the root and not of the two containers, so neither away clip moves it; the
    // manager gets it as tapToStartBtn.
    RectTransform* prompt = ui::Element(scene, "TapToStartBtn", &root->transform(), CENTER, {0, 20}, {720, 96});
    ui::AddImage(*prompt, Sprite::RoundedBox({720, 96}, 48), ui::PANEL.WithAlpha(0.92f), 5, ui::PANEL_STROKE);
    ui::Label(scene, &prompt->transform(), "Text", engine::Tr("スワイプしてチーズを切ろう！"), 44, ui::TEXT);
    top.startPrompt = ui::ClickingButton(*prompt);
    AddPulse(*prompt->gameObject());

    // Over the pot, shown once the button is cut; it then slides down by its own height (off the
    // screen) and the pot with it.
    RectTransform* video = ui::Element(scene, TopSceneNames::VIDEO, &root->transform(), CENTER, {0, -340}, {1080, 608});
    made.video = video->gameObject();
    auto* picture = made.video->AddComponent<engine::RawImage>();
    picture->raycastTarget = false;
    // Only the image is switched off. The object and its player stay active, so the video can be
    // readied before anything of it shows.
    picture->SetEnabled(false);
    made.player = made.video->AddComponent<engine::VideoPlayer>();
    made.player->clip = engine::VideoClip::FromResource(TopSceneNames::VIDEO_CLIP);
    made.player->isLooping = true;
    return made;
}

// Kept as an untranslated id, since the constant is fixed before a language is chosen; Tr turns it
// into text where the label is made.
constexpr const char* INFO_TEXT = engine::TextId(
    "チーズを切って、とかして、\n具材を鍋に落とすパズルゲーム。\n\n"
    "画面をスワイプすると\nチーズが切れます。\n\n"
    "とけたチーズで具材を押し流し、\n鍋に入れてカロリーをためよう！\n\n"
    "星を集めると\n新しいレベルが開きます。");

// The information panel: the web page of how to play over the page's card; where no page can be
// shown, the card shows a short text of its own instead.
GameObject* BuildInfoPanel(engine::Scene& scene, Transform* canvas, TopScene& top) {
    constexpr Vec2 PANEL_SIZE{940, 1380}, PAGE_SIZE{820, 960}, PAGE_OFFSET{0, 30};
    ui::Popup info = ui::MakePopup(scene, TopSceneNames::INFO_PANEL, canvas, PANEL_SIZE, engine::Tr("ミルネラ鍋について"));
    RectTransform* card = ui::Element(scene, "PageCard", &info.panel->transform(), CENTER, PAGE_OFFSET, PAGE_SIZE);
    ui::AddImage(*card, Sprite::RoundedBox(PAGE_SIZE, 36), ui::WHITE_TINT.WithAlpha(0.7f))->raycastTarget = false;
    // Lies on the card, under the page's rectangle, and is handed to AttachInfoWebView together
    // with the page so that one can replace the other.
    engine::UIText* fallback = ui::Label(scene, &card->transform(), "Text", engine::Tr(INFO_TEXT), 48, ui::TEXT);

    // The native page covers the card: its anchors are the card's rectangle as fractions of the
    // reference screen, under the popup's root, which covers the screen.
    RectTransform* page = ui::Stretched(scene, TopSceneNames::WEB_VIEW, &info.root->transform());
    const Vec2 screen = engine::CanvasSettings{}.referenceResolution;
    // The card is offset from the panel's centre and the page from the screen's, so the two match
    // only while the popup's panel stands in the middle of the screen.
    const Vec2 center = screen * 0.5f + PAGE_OFFSET;
    // On a 1080 x 1920 reference the centre is (540, 990), which gives anchors of about 0.12 to
    // 0.88 across and 0.27 to 0.77 up. As fractions they follow the root when the real screen has
    // another size.
    page->SetAnchors({(center.x - PAGE_SIZE.x / 2) / screen.x, (center.y - PAGE_SIZE.y / 2) / screen.y},
                     {(center.x + PAGE_SIZE.x / 2) / screen.x, (center.y + PAGE_SIZE.y / 2) / screen.y});
    AttachInfoWebView(page->gameObject(), nullptr, fallback->gameObject());
    top.webView = page->gameObject();
    top.closeInfoButton = ui::PopupButton(scene, info, "BtnCloseInfo", engine::Tr("とじる"), 100, ui::ButtonKind::Primary);
    return info.root;
}

// Staying in the game is the Primary button and leaving the Secondary one, so the prominent choice
// is the one that loses nothing.
GameObject* BuildQuitPanel(engine::Scene& scene, Transform* canvas, TopScene& top) {
    ui::Popup quit = ui::MakePopup(scene, TopSceneNames::QUIT_PANEL, canvas, {860, 720}, engine::Tr("おわる？"));
    ui::PopupBody(scene, quit, engine::Tr("ゲームを終了しますか？"), 160, 90, 52);
    top.cancelQuitButton = ui::PopupButton(scene, quit, "BtnCancelQuit", engine::Tr("つづける"), 270, ui::ButtonKind::Primary);
    top.confirmQuitButton = ui::PopupButton(scene, quit, "BtnConfirmQuit", engine::Tr("おわる"), 100, ui::ButtonKind::Secondary);
    return quit.root;
}

// One cell per record of the data file, laid out by the cross-promotion grid: its banner is its
// button, its title over the banner.
GameObject* BuildOwnAdsPopup(engine::Scene& scene, Transform* canvas, TopScene& top) {
    constexpr Vec2 PANEL{940, 1220};
    // The padding leaves 940 - 2 * 70 = 800 for a cell's width, and the ratio turns that into a
    // height of 228. Three cells with their spacing take 3 * 228 + 2 * 34 = 752 of the grid's 800.
    constexpr float GRID_TOP = 186, GRID_PADDING = 70, CELL_RATIO = 800.0f / 228, CELL_SPACING = 34;
    ui::Popup popup = ui::MakePopup(scene, TopSceneNames::OWN_ADS_POPUP, canvas, PANEL, engine::Tr("おすすめ"));
    auto records = LoadOwnAdData(TopSceneNames::OWN_ADS);
    // A data file that cannot be read is not fatal: the popup is still built, with its close
    // button and no cells.
    if (!records) engine::Log::Warning("Title: no cross-promotion records: " + records.ErrorText());
    const std::vector<OwnAdData> ads = records ? *records : std::vector<OwnAdData>{};
    // The extra 400 is half the grid's height, so its upper edge lies GRID_TOP below the panel's.
    RectTransform* grid = ui::Element(scene, "OwnAdsGrid", &popup.panel->transform(), TOP, {0, -GRID_TOP - 400},
                                      {PANEL.x, 800});
    auto* layout = grid->gameObject()->AddComponent<OwnAdsGridLayoutGroup>();
    layout->constraintCount = 1;
    layout->padding = {GRID_PADDING, GRID_PADDING, 0, 0};
    layout->spacing = {0, CELL_SPACING};
    layout->widthHeightRatio = CELL_RATIO;
    for (size_t i = 0; i < ads.size(); ++i) {
        // Position and size are only starting values; the layout group on the grid arranges the
        // cells.
        RectTransform* cell = ui::Element(scene, "OwnAd" + std::to_string(i + 1), &grid->transform(), TOP_LEFT, {},
                                          {PANEL.x - 2 * GRID_PADDING, 228});
        // The banner starts without a picture and the title below without text; the cell's
        // controller is given both along with the record.
        auto* banner = ui::AddImage(*cell, nullptr, ui::WHITE_TINT);
        banner->preserveAspect = true;
        engine::Button* button = ui::ClickingButton(*cell);
        // The title over the banner's upper right part, clear of its picture, at any cell size.
        RectTransform* titleBox = ui::Stretched(scene, "Title", &cell->transform());
        // On an 800 x 228 cell this is 220 to 780 across and about 126 to 206 up from the lower
        // edge.
        titleBox->SetAnchors({0.275f, 0.553f}, {0.975f, 0.904f});
        auto* title = ui::Label(scene, &titleBox->transform(), "TxtTitle", "", 46, ui::WHITE_TINT);
        // Otherwise the text would catch presses meant for the banner button under it.
        title->raycastTarget = false;
        auto* controller = cell->gameObject()->AddComponent<OwnAdController>();
        controller->data = ads[i];
        controller->imgBanner = banner;
        controller->txtTitle = title;
        // Each banner calls its own controller, which knows its record; the popup's close button
        // goes through the manager instead.
        ui::OnClickWith(button, controller, &OwnAdController::bannerAdPressed);
    }
    top.closeOwnAdsButton = ui::PopupButton(scene, popup, "BtnDismiss", engine::Tr("とじる"), 100, ui::ButtonKind::Primary);
    return popup.root;
}

// Reads the manager and the buttons out of `top`, so it may run only after the title, information,
// quit and cross-promotion builders and after top.ui is set.
void BindTitleButtons(const TopScene& top, GameObject* ownAds) {
    TopSceneUIManager* manager = top.ui;
    ui::OnClickWith(top.soundButton, manager, [](TopSceneUIManager& m) { m.BtnSoundTogglePressed(); });
    ui::OnClickWith(top.infoButton, manager, [](TopSceneUIManager& m) { m.BtnInfoPressed(); });
    ui::OnClickWith(top.socialButton, manager, [](TopSceneUIManager& m) { m.BtnTwitterPressed(); });
    ui::OnClickWith(top.moreButton, manager, [](TopSceneUIManager& m) { m.ShowOwnAdsPopup(); });
    ui::OnClickWith(top.levelsButton, manager, [](TopSceneUIManager& m) { m.BtnMoveToLevelsSelectionScreen(); });
    ui::OnClickWith(top.closeInfoButton, manager, [](TopSceneUIManager& m) { m.BtnCloseInfoPressed(); });
    ui::OnClickWith(top.cancelQuitButton, manager, [](TopSceneUIManager& m) { m.BtnCancelQuitPressed(); });
    ui::OnClickWith(top.confirmQuitButton, manager, [](TopSceneUIManager& m) { m.BtnConfirmQuitPressed(); });
    ui::OnClickWith(top.japaneseButton, manager,
                    [](TopSceneUIManager& m) { m.BtnLanguagePressed(engine::Language::Japanese); });
    ui::OnClickWith(top.englishButton, manager, [](TopSceneUIManager& m) { m.BtnLanguagePressed(engine::Language::English); });
    // The popup is captured as a weak handle, so the binding neither keeps it alive nor holds a
    // stale pointer. Once the popup is gone, lock() yields null and that is what the manager
    // receives.
    ui::OnClickWith(top.closeOwnAdsButton, manager, [popup = ownAds->Handle()](TopSceneUIManager& m) {
        m.BtnDismissPressed(popup.lock().get());
    });
}
}  // namespace

TopScene BuildTopScene(engine::Scene& scene) {
    TopScene top;
    top.camera = BuildCamera(scene);
    BuildSwipeWithBlade(scene, TopSceneNames::SWIPE);
    CreateSoundManager(scene);
    CreateAdServices(scene);

    TitleObjects objects = BuildTitleObjects(scene);
    top.titleScreenObjects = objects.root;
    top.canvas = engine::UI::CreateCanvas(scene, TopSceneNames::CANVAS);
    Transform* canvas = &top.canvas->transform();
    // Must come before the selection screens, which take the title's rectangle and the levels
    // button made here.
    TitleInterface title = BuildTitleInterface(scene, canvas, top);
    top.titleScreenUi = title.root;
    top.selection = BuildSelectionScreens(scene, canvas, title.root->GetComponent<engine::RectTransform>(), top.levelsButton,
                                          objects.root);
    GameObject* info = BuildInfoPanel(scene, canvas, top);
    GameObject* quit = BuildQuitPanel(scene, canvas, top);
    GameObject* ownAds = BuildOwnAdsPopup(scene, canvas, top);

    // Made after the panels, because its references are filled in right here from what the
    // builders returned.
    top.ui = scene.CreateGameObject(TopSceneNames::UI_MANAGER)->AddComponent<TopSceneUIManager>();
    top.ui->btnSoundToggle = top.soundButton;
    top.ui->panelInfo = info;
    top.ui->webView = top.webView;
    top.ui->panelConfirmQuit = quit;
    top.ui->ownAdsPopup = ownAds;
    top.ui->tapToStartBtn = top.startPrompt->gameObject();
    // Over the bottom row, where the player just tapped.
    RectTransform* notice = ui::Element(scene, "LinkNotice", &title.root->transform(), BOTTOM,
                                        {0, sa::SCREEN_HEIGHT - sa::CONTENT_BOTTOM + 260}, {980, 110});
    // No raycast target, so the buttons beneath can still be pressed while the notice shows.
    ui::AddImage(*notice, Sprite::RoundedBox({980, 110}, 55), art::INK.WithAlpha(0.88f))->raycastTarget = false;
    ui::Label(scene, &notice->transform(), "Text", engine::Tr("ブラウザを開けないので、リンクをコピーしました"), 36, art::WHITE);
    // Hidden only after its background and label are in place; the manager receives it in this
    // state.
    notice->gameObject()->SetActive(false);
    top.ui->linkNotice = notice->gameObject();
    top.ui->titleScreen = title.root->GetComponent<engine::RectTransform>();
    BindTitleButtons(top, ownAds);

    top.controller = scene.CreateGameObject(TopSceneNames::CONTROLLER)->AddComponent<TopSceneController>();
    // Handles do not own the objects, so the controller does not prolong their lives. It receives
    // the two containers whose animators are still disabled, and the inactive top half.
    top.controller->btnStart = objects.startButton->Handle();
    top.controller->smoke = objects.smoke->Handle();
    top.controller->hotpot = objects.hotpot->Handle();
    top.controller->topUIsContainer = title.topUIs->Handle();
    top.controller->moveLeftUIs = title.moveLeftUIs->Handle();
    top.controller->hand = objects.hand->Handle();
    top.controller->topHalfStartButton = objects.topHalf->Handle();
    top.controller->videoDisplayer = title.video->Handle();
    top.controller->videoPlayer = title.player;
    engine::Log::Info("TopScene loaded");
    return top;
}

// Shares the camera, sound and ad set-up with the title scene, but has no buttons or world
// objects, only two pictures on a canvas.
void BuildSplashScene(engine::Scene& scene) {
    BuildCamera(scene);
    CreateSoundManager(scene);
    CreateAdServices(scene);
    engine::Canvas* canvas = engine::UI::CreateCanvas(scene, "SplashCanvas");
    // The splash's two pictures are most of the first frame's work: decoded side by side.
    const auto pictures = Sprite::LoadAll({TopSceneNames::LOGO, TopSceneNames::HOTPOT_PICTURE});
    RectTransform* logo = ui::Element(scene, "Logo", &canvas->transform(), CENTER, {0, 260}, {920, 468});
    // The pictures come in the order they were asked for: 0 is the logo, 1 the pot. Reordering the
    // list above means changing both indices.
    ui::AddImage(*logo, pictures[0], ui::WHITE_TINT)->raycastTarget = false;
    RectTransform* pot = ui::Element(scene, "Hotpot", &canvas->transform(), CENTER, {0, -300}, {560, 473});
    ui::AddImage(*pot, pictures[1], ui::WHITE_TINT)->raycastTarget = false;
    // Added last, so the pictures are already in place when the component that runs the splash is
    // created.
    scene.CreateGameObject("Splash")->AddComponent<SplashScene>();
}

}  // namespace cheesepot
