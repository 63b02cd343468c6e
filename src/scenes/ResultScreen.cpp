#include "scenes/ResultScreen.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/ScreenShape.h"
#include "engine/platform/Image.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIImage.h"
#include "engine/platform/Translation.h"
#include "engine/ui/UIText.h"
#include "engine/ui/VideoPlayer.h"
#include "scenes/UiKit.h"
#include "scenes/templates/Art.h"
#include "screens/ClosingAnimationController.h"
#include "screens/NextStageAnimationController.h"
#include "screens/ResultUIManager.h"

namespace cheesepot {

using engine::Color;
using engine::RectTransform;
using engine::Sprite;
using engine::Transform;
using engine::Vec2;

namespace {

using namespace ui::anchor;

// ----- geometry of the cut (canvas units, reference height 1920) -----
constexpr float COVER_WIDTH = 1300;    // the covers and the cut line: wider than the screen
// Once the closing is done the rectangle ad covers the screen's lower 250 of 640 phone units:
// the gap and the buttons sit above it.
constexpr float UPPER_HEIGHT = 1200;
constexpr float UNDER_HEIGHT = 1500;
constexpr float CUT_HEIGHT = 260;      // the covers part by this much in all
constexpr float SLOPE = ClosingAnimationController::CUT_SLOPE;
constexpr float RISE = COVER_WIDTH * SLOPE;  // the cut climbs this much across a cover
constexpr float STRIPE = 14;           // the white edge of each cover along the cut
// The upper cover's top lies this far above the screen once the covers have parted.
constexpr float UPPER_SHOWN_Y = 0.3f * UPPER_HEIGHT + CUT_HEIGHT / 2;
// The closed seam's middle, below the screen's top.
constexpr float SEAM_FROM_TOP = 0.7f * UPPER_HEIGHT - RISE / 2 - ClosingAnimationController::COVER_OVERLAP / 2;
// The lower cover's top above the screen's bottom once parted.
constexpr float UNDER_SHOWN_Y = engine::REFERENCE_HEIGHT - 0.7f * UPPER_HEIGHT + RISE +
                                ClosingAnimationController::COVER_OVERLAP - CUT_HEIGHT / 2;
// The video frame reaches from the lowest point of the gap to its highest (the covers hide the
// rest): below and above the lower cover's top.
constexpr float VIDEO_WIDTH = engine::REFERENCE_WIDTH;
constexpr float VIDEO_BELOW = (COVER_WIDTH + VIDEO_WIDTH) / 2 * SLOPE + 12;
constexpr float VIDEO_ABOVE =
    CUT_HEIGHT - ClosingAnimationController::COVER_OVERLAP - (COVER_WIDTH - VIDEO_WIDTH) / 2 * SLOPE + 12;
// The middle of the gap at the screen's middle, above the lower cover's top.
constexpr float GAP_MIDDLE = (CUT_HEIGHT - ClosingAnimationController::COVER_OVERLAP - RISE) / 2;
constexpr float POSTER_SCALE = 0.55f;  // the still's pot fits the gap

// The buttons' middle below the lower cover's top: 908 above the screen's bottom once parted,
// their lowest edge just over the rectangle ad.
constexpr float BUTTONS_FROM_TOP = UNDER_SHOWN_Y - 908;


// ----- palette -----
using art::WHITE;
const Color BACKDROP = art::INK.WithAlpha(0.45f);
constexpr Color UNDER_COVER = art::CREAM;
constexpr Color UNDER_DOT = art::CREAM_DOT;
constexpr Color RIBBON = art::POT;
const Color STAR_PLATE = art::INK.WithAlpha(0.88f);
constexpr Color STAR_EMPTY = Color::FromBytes(0x7A, 0x5A, 0x4E);
constexpr Color STAR_FILL = art::STAR_GOLD;
constexpr Color STAR_STROKE = Color::FromBytes(0xFF, 0xF3, 0xC4);
constexpr Color POSTER_SKY = Color::FromBytes(0xFF, 0xB8, 0x6B);
constexpr Color POSTER_RAY = Color::FromBytes(0xFF, 0xCB, 0x8A);

// A round spot: centre and diameter.
struct Spot {
    float x, y, d;
};

// A polygon given in its own units, placed as an icon: each unit is scale canvas units.
engine::UIImage* PolygonIcon(engine::Scene& scene, Transform* parent, const std::string& name,
                             std::vector<Vec2> points, float scale, Color color = ui::TEXT) {
    float x0 = points[0].x, x1 = x0, y0 = points[0].y, y1 = y0;
    for (Vec2 p : points) {
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    }
    return ui::AddIcon(scene, parent, name, Sprite::Polygon(std::move(points)), {(x1 - x0) * scale, (y1 - y0) * scale},
                       {(x0 + x1) / 2 * scale, (y0 + y1) / 2 * scale}, color);
}

using ui::Decor;

// The band along the cut that each cover carries at its edge: a parallelogram as wide as the
// cover that climbs RISE.
engine::SpritePtr EdgeStripe() {
    return Sprite::Polygon({{-COVER_WIDTH / 2, 0}, {COVER_WIDTH / 2, RISE}, {COVER_WIDTH / 2, RISE + STRIPE},
                            {-COVER_WIDTH / 2, STRIPE}});
}

// A round arrow that goes back on itself.
std::vector<Vec2> RetryArrow() {
    constexpr float OUTER = 1, INNER = 0.62f, HEAD = 0.26f;
    constexpr float FROM = 170, TO = 470, TIP = 505;  // degrees
    auto at = [](float degrees, float radius) {
        const float a = degrees * engine::PI / 180;
        return Vec2{radius * std::cos(a), radius * std::sin(a)};
    };
    std::vector<Vec2> points;
    for (float a = FROM; a <= TO; a += 15) points.push_back(at(a, OUTER));
    points.push_back(at(TO, OUTER + HEAD));
    points.push_back(at(TIP, (OUTER + INNER) / 2));
    points.push_back(at(TO, INNER - HEAD));
    for (float a = TO; a >= FROM; a -= 15) points.push_back(at(a, INNER));
    return points;
}

engine::Pixel Pixel(Color c) { return {c.R8(), c.G8(), c.B8(), c.A8()}; }

// A picture of two flat colours, the upper over the lower, split at the middle.
std::shared_ptr<engine::Image> SplitPicture(Color upper, Color lower) {
    constexpr int ROWS = 512;
    auto picture = std::make_shared<engine::Image>(2, ROWS);
    for (int y = 0; y < ROWS; ++y)
        for (int x = 0; x < 2; ++x) picture->SetPixel(x, y, Pixel(y >= ROWS / 2 ? upper : lower));
    return picture;
}

std::shared_ptr<const engine::AnimationClip> StarFillClip() {
    auto clip = std::make_shared<engine::AnimationClip>();
    clip->name = "StarFill";
    clip->length = 0.45f;
    engine::AnimationTrack scale;
    scale.property = engine::AnimatedProperty::LocalScale;
    scale.keys = {{0, 0, 0, 1}, {0.18f, 1.35f, 1.35f, 1}, {0.32f, 0.9f, 0.9f, 1}, {0.45f, 1, 1, 1}};
    engine::AnimationTrack spin;
    spin.property = engine::AnimatedProperty::EulerZ;
    spin.keys = {{0, -72}, {0.3f, 0}};
    clip->tracks = {scale, spin};
    return clip;
}

// ----- parts -----

// The video frame: a still of a bubbling pot under the player's picture.
engine::GameObject* BuildVideoHolder(engine::Scene& scene, Transform* root, engine::VideoPlayer*& player) {
    RectTransform* holder = ui::Element(scene, "VideoHolder", root, BOTTOM, {0, 0}, {VIDEO_WIDTH, VIDEO_BELOW + VIDEO_ABOVE});
    holder->SetPivot({0.5f, VIDEO_BELOW / (VIDEO_BELOW + VIDEO_ABOVE)});
    Transform* h = &holder->transform();
    RectTransform* sky = ui::Stretched(scene, "Poster", h);
    Decor(*sky, nullptr, POSTER_SKY);
    // The still is centred on the gap's middle.
    RectTransform* poster = ui::Element(scene, "Still", &sky->transform(), holder->Pivot(), {0, GAP_MIDDLE}, {1, 1});
    poster->transform().SetLocalScale({POSTER_SCALE, POSTER_SCALE, 1});
    for (int i = 0; i < 12; ++i) {
        const float a0 = (static_cast<float>(i) * 30 - 6) * engine::PI / 180, a1 = a0 + 16 * engine::PI / 180;
        PolygonIcon(scene, &poster->transform(), "Ray", {{0, 0}, {std::cos(a0) * 900, std::sin(a0) * 900},
                                                          {std::cos(a1) * 900, std::sin(a1) * 900}},
                    1, POSTER_RAY);
    }
    // The pot, its broth and its bubbles.
    Transform* p = &poster->transform();
    RectTransform* body = ui::Element(scene, "PotBody", p, CENTER, {0, -70}, {340, 220});
    Decor(*body, Sprite::RoundedBox({340, 220}, 60), art::POT, 8, art::POT_DARK);
    RectTransform* rim = ui::Element(scene, "PotRim", p, CENTER, {0, 42}, {400, 54});
    Decor(*rim, Sprite::RoundedBox({400, 54}, 27), art::POT_RIM, 8, art::POT_DARK);
    RectTransform* broth = ui::Element(scene, "Broth", p, CENTER, {0, 78}, {330, 70});
    Decor(*broth, Sprite::Circle(330), art::BROTH, 6, art::CHEESE_STROKE);
    constexpr Spot BUBBLES[] = {{-90, 120, 46}, {40, 150, 60}, {110, 118, 34}, {-20, 200, 28}};
    for (const Spot& b : BUBBLES) ui::Disc(scene, "Bubble", p, CENTER, {b.x, b.y}, b.d, WHITE.WithAlpha(0.85f));
    for (float x : {-170.0f, 170.0f}) {
        RectTransform* handle = ui::Element(scene, "Handle", p, CENTER, {x * 1.18f, -20}, {70, 40});
        Decor(*handle, Sprite::RoundedBox({70, 40}, 20), art::POT_DARK);
    }
    RectTransform* heat = ui::Element(scene, "Flame", p, CENTER, {0, -215}, {260, 60});
    Decor(*heat, Sprite::RoundedBox({260, 60}, 30), art::FLAME, 6, art::GLOW);

    RectTransform* video = ui::Stretched(scene, "Video", h);
    auto* raw = video->gameObject()->AddComponent<engine::RawImage>();
    raw->raycastTarget = false;
    raw->SetEnabled(false);
    player = holder->gameObject()->AddComponent<engine::VideoPlayer>();
    player->isLooping = true;
    auto* surface = video->gameObject()->AddComponent<VideoSurface>();
    surface->player = player;
    surface->image = raw;
    surface->still = sky->gameObject()->Handle();
    return holder->gameObject();
}

// The upper cover: cheese with holes, the "clear" ribbon, the stage title and the stars.
RectTransform* BuildUpperCover(engine::Scene& scene, Transform* root, engine::UIText*& title,
                               engine::GameObject*& stars, engine::UIText*& score, engine::UIText*& best) {
    RectTransform* cover = ui::Element(scene, "UpperScreenCover", root, TOP, {0, UPPER_HEIGHT}, {COVER_WIDTH, UPPER_HEIGHT});
    cover->SetPivot({0.5f, 1});
    Decor(*cover, Sprite::Polygon({{-COVER_WIDTH / 2, UPPER_HEIGHT}, {COVER_WIDTH / 2, UPPER_HEIGHT},
                                   {COVER_WIDTH / 2, RISE}, {-COVER_WIDTH / 2, 0}}),
          art::CHEESE);
    Transform* c = &cover->transform();
    // Places below the screen's top once the covers have parted.
    auto shown = [](float x, float fromTop) { return Vec2{x, -(UPPER_SHOWN_Y + fromTop)}; };
    constexpr Spot HOLES[] = {{-470, 60, 120}, {-560, 330, 70}, {520, 90, 90},   {470, 250, 48},
                              {-420, 520, 56}, {-330, 560, 60}, {300, -160, 140}, {-300, -240, 110}};
    for (const Spot& h : HOLES) ui::Disc(scene, "Hole", c, TOP, shown(h.x, h.y), h.d, art::CHEESE_HOLE);
    RectTransform* stripe = ui::Element(scene, "CutEdge", c, BOTTOM, {0, (RISE + STRIPE) / 2}, {COVER_WIDTH, RISE + STRIPE});
    Decor(*stripe, EdgeStripe(), WHITE);

    RectTransform* ribbon = ui::Element(scene, "Ribbon", c, TOP, shown(0, 95), {580, 110});
    Decor(*ribbon, Sprite::RoundedBox({580, 110}, 55), RIBBON, 8, WHITE);
    ui::Label(scene, &ribbon->transform(), "Text", engine::Tr("ステージクリア！"), 64, WHITE);

    RectTransform* titleBox = ui::Element(scene, "StageTitle", c, TOP, shown(0, 215), {940, 120});
    title = ui::Label(scene, &titleBox->transform(), "Text", "", 48, ui::TEXT);
    title->bestFit = true;  // a title of three lines takes a smaller font
    title->minFontSize = 28;

    RectTransform* plate = ui::Element(scene, "StarsContainer", c, TOP, shown(0, 365), {540, 150});
    Decor(*plate, Sprite::RoundedBox({540, 150}, 75), STAR_PLATE, 6, art::CHEESE_STROKE);
    stars = plate->gameObject();
    auto fillClip = StarFillClip();
    for (int i = 1; i <= 3; ++i) {
        const float size = i == 2 ? 140.0f : 116.0f;
        RectTransform* star = ui::Element(scene, "Star_" + std::to_string(i), &plate->transform(), CENTER,
                                          {static_cast<float>(i - 2) * 165, i == 2 ? 6.0f : -4.0f}, {size, size});
        Decor(*star, ui::StarSprite(), STAR_EMPTY);
        RectTransform* filled = ui::Stretched(scene, "Filled", &star->transform());
        Decor(*filled, ui::StarSprite(), STAR_FILL, 6, STAR_STROKE);
        filled->transform().SetLocalScale({0, 0, 1});
        auto* animator = filled->gameObject()->AddComponent<engine::Animator>();
        animator->clips.push_back(fillClip);
        animator->SetEnabled(false);  // the star fill enables it
    }
    // The score under the stars, and the stage's best under it.
    RectTransform* pill = ui::Element(scene, "Score", c, TOP, shown(0, 492), {420, 86});
    Decor(*pill, Sprite::RoundedBox({420, 86}, 43), WHITE, 5, art::CHEESE_STROKE);
    score = ui::Label(scene, &pill->transform(), "Text", "0kcal", 54, ui::TEXT);
    RectTransform* bestBox = ui::Element(scene, "BestScore", c, TOP, shown(0, 566), {300, 50});
    Decor(*bestBox, Sprite::RoundedBox({300, 50}, 25), WHITE.WithAlpha(0.85f));
    best = ui::Label(scene, &bestBox->transform(), "Text", "", 32, ui::TEXT);
    return cover;
}

// The lower cover: a dotted cloth whose buttons slide in from the right.
RectTransform* BuildUnderCover(engine::Scene& scene, Transform* root, ResultScreen& screen,
                               engine::GameObject*& buttons) {
    RectTransform* cover = ui::Element(scene, "UnderScreenCover", root, BOTTOM, {0, 0}, {COVER_WIDTH, UNDER_HEIGHT});
    cover->SetPivot({0.5f, 1});
    Decor(*cover, Sprite::Polygon({{-COVER_WIDTH / 2, UNDER_HEIGHT - RISE}, {COVER_WIDTH / 2, UNDER_HEIGHT},
                                   {COVER_WIDTH / 2, 0}, {-COVER_WIDTH / 2, 0}}),
          UNDER_COVER);
    Transform* c = &cover->transform();
    // Dots in rows that follow the cut, kept below it.
    for (int row = 0; row < 9; ++row)
        for (int col = 0; col < 8; ++col) {
            const float x = -630 + static_cast<float>(col) * 180 + (row % 2) * 90;
            const float y = -RISE * (630 - x) / COVER_WIDTH - 90 - static_cast<float>(row) * 150;
            const bool behindButtons = std::fabs(x) < 400 && y < -BUTTONS_FROM_TOP + 180 && y > -BUTTONS_FROM_TOP - 180;
            if (!behindButtons) ui::Disc(scene, "Dot", c, TOP, {x, y}, 44, UNDER_DOT);
        }
    RectTransform* stripe = ui::Element(scene, "CutEdge", c, TOP, {0, -(RISE + STRIPE) / 2}, {COVER_WIDTH, RISE + STRIPE});
    Decor(*stripe, EdgeStripe(), WHITE, 4, art::CHEESE_STROKE);

    // Anchored at the cover's right edge with its pivot on its own right edge: prepared one width
    // to the right, it comes to rest right under the cover's edge.
    RectTransform* row = ui::Element(scene, "ButtonsContainer", c, {1, 1}, {COVER_WIDTH, -BUTTONS_FROM_TOP},
                                     {COVER_WIDTH, 420});
    row->SetPivot({1, 0.5f});
    buttons = row->gameObject();
    Transform* r = &row->transform();
    screen.nextButton = ui::TextButton(scene, "BtnNextStage", r, CENTER, {0, 78}, {560, 130}, engine::Tr("つぎのステージへ"),
                                       ui::ButtonKind::Primary);
    auto round = [&](const char* name, float x, const char* caption) {
        engine::Button* button = ui::IconButton(scene, name, r, CENTER, {x, -62}, 100, ui::PANEL, ui::PANEL_STROKE);
        // The caption hangs under its button and hides with it.
        RectTransform* label = ui::Element(scene, "Caption", &button->transform(), CENTER, {0, -66}, {240, 36});
        ui::Label(scene, &label->transform(), "Text", caption, 30, ui::TEXT);
        return button;
    };
    screen.homeButton = round("BtnHome", -300, engine::Tr("ホーム"));
    ui::AddIcon(scene, &screen.homeButton->transform(), "Icon", ui::HouseSprite(), {52, 48});
    screen.retryButton = round("BtnRetry", -100, engine::Tr("もう一度"));
    PolygonIcon(scene, &screen.retryButton->transform(), "Icon", RetryArrow(), 25);
    screen.replayButton = round("BtnReplay", 100, engine::Tr("リプレイ"));
    PolygonIcon(scene, &screen.replayButton->transform(), "Icon", {{-0.7f, 0.85f}, {0.9f, 0}, {-0.7f, -0.85f}}, 25);
    screen.shareButton = round("BtnTwitterShare", 300, engine::Tr("シェア"));
    Transform* share = &screen.shareButton->transform();
    PolygonIcon(scene, share, "Arrow",
                {{0, 1}, {0.52f, 0.42f}, {0.18f, 0.42f}, {0.18f, -0.3f}, {-0.18f, -0.3f}, {-0.18f, 0.42f}, {-0.52f, 0.42f}},
                25);
    PolygonIcon(scene, share, "Tray",
                {{-0.9f, 0.05f}, {-0.62f, 0.05f}, {-0.62f, -0.62f}, {0.62f, -0.62f}, {0.62f, 0.05f}, {0.9f, 0.05f},
                 {0.9f, -0.9f}, {-0.9f, -0.9f}},
                25);
    return cover;
}

}  // namespace

std::shared_ptr<const engine::VideoClip> ResultVideoClip(const char* resourcePath) {
    return engine::VideoClip::FromResource(resourcePath);
}

void VideoSurface::LateUpdate(float) {
    auto* raw = image.Get();
    auto* video = player.Get();
    if (!raw) return;
    std::shared_ptr<engine::Image> picture = video ? video->Texture() : nullptr;
    const bool shown = picture && !picture->Empty();
    raw->SetEnabled(shown);
    if (auto poster = still.lock()) poster->SetActive(!shown);
    if (!shown) return;
    raw->texture = picture;
    // Crop the picture to the element's shape, centred.
    auto* rect = raw->GetRectTransform();
    const float width = rect ? rect->Width() : 1, height = rect ? rect->Height() : 1;
    if (width <= 0 || height <= 0) return;
    const float want = width / height;
    const float have = static_cast<float>(picture->Width()) / static_cast<float>(picture->Height());
    if (have > want) {
        const float share = want / have;
        raw->uvRect = {(1 - share) / 2, 0, share, 1};
    } else {
        const float share = have / want;
        raw->uvRect = {0, (1 - share) / 2, 1, share};
    }
}

void ResultScreenEffects::LateUpdate(float dt) {
    auto* controller = closing.Get();
    if (!controller) return;
    using State = ClosingAnimationController::AnimationState;
    const int phase = static_cast<int>(controller->phase);
    if (phase != m_lastPhase) {
        m_lastPhase = phase;
        m_phaseTime = 0;
    } else {
        m_phaseTime += dt;
    }
    if (auto* dim = backdrop.Get()) dim->color = dim->color.WithAlpha(controller->phase == State::COVER_SCREEN ? backdropAlpha : 0);
    if (auto* image = slash.Get()) {
        float alpha = 0, length = 1;
        if (controller->phase == State::DELAY_TO_SEE) {
            alpha = 1;
            length = std::min(1.0f, m_phaseTime / sweepSeconds);
        } else if (controller->phase == State::REVEAL_IMAGE) {
            alpha = std::max(0.0f, 1 - m_phaseTime / fadeSeconds);
        }
        image->color = image->color.WithAlpha(alpha);
        image->transform().SetLocalScale({length, 1, 1});
    }
}

ResultScreen BuildResultScreen(engine::Scene& scene) {
    ResultScreen screen;
    engine::Canvas* canvas = engine::UI::CreateCanvas(scene, ResultScreenNames::CANVAS, ResultScreenNames::CANVAS_ORDER);
    screen.canvas = canvas;
    RectTransform* root = ui::Stretched(scene, "ClosingAnimation", &canvas->transform());
    Transform* r = &root->transform();

    // Drawn from the back: the backdrop that takes every touch, the video, the next-stage
    // background, the covers, the cut line.
    RectTransform* backdrop = ui::Stretched(scene, "Background", r);
    engine::UIImage* background = ui::AddImage(*backdrop, nullptr, BACKDROP);

    engine::VideoPlayer* player = nullptr;
    engine::GameObject* videoHolder = BuildVideoHolder(scene, r, player);

    // What the next stage opens with: its opening covers closed (cheese above, cream below).
    RectTransform* nextBackground = ui::Stretched(scene, "NextStageBackground", r);
    engine::UIImage* nextImage = ui::AddImage(
        *nextBackground, Sprite::FromImage(SplitPicture(ui::CHEESE, art::CREAM)), WHITE);

    engine::UIText* title = nullptr;
    engine::GameObject* stars = nullptr;
    engine::UIText* score = nullptr;
    engine::UIText* best = nullptr;
    RectTransform* upper = BuildUpperCover(scene, r, title, stars, score, best);
    engine::GameObject* buttons = nullptr;
    RectTransform* under = BuildUnderCover(scene, r, screen, buttons);

    RectTransform* cutLine = ui::Element(scene, "CutLine", r, TOP, {0, -SEAM_FROM_TOP}, {COVER_WIDTH, CUT_HEIGHT});
    cutLine->transform().SetLocalEulerZ(std::atan(SLOPE) * 180 / engine::PI);
    // The slash grows from the cut's left end.
    RectTransform* slashRect = ui::Element(scene, "Slash", &cutLine->transform(), {0, 0.5f}, {0, 0}, {COVER_WIDTH, 30});
    slashRect->SetPivot({0, 0.5f});
    engine::UIImage* slash = Decor(*slashRect, Sprite::RoundedBox({COVER_WIDTH, 30}, 15), WHITE.WithAlpha(0));

    engine::GameObject* controllers = scene.CreateGameObject(ResultScreenNames::MANAGER);
    auto* closing = controllers->AddComponent<ClosingAnimationController>();
    closing->parent = root;
    closing->background = background;
    closing->upperScreenCover = upper;
    closing->underScreenCover = under;
    closing->cutLine = cutLine;
    closing->starsContainer = stars;
    closing->buttonsContainer = buttons;
    closing->videoHolder = videoHolder;
    closing->videoPlayer = player;
    screen.closing = closing;

    auto* nextStage = controllers->AddComponent<NextStageAnimationController>();
    nextStage->background = nextImage;
    nextStage->upperScreenCover = upper;
    nextStage->underScreenCover = under;
    screen.nextStage = nextStage;

    auto* manager = controllers->AddComponent<ResultUIManager>();
    manager->videoHolder = videoHolder;
    manager->videoPlayer = player;
    manager->closingAnimationController = closing;
    manager->nextStageAnimationController = nextStage;
    manager->stageTitle = title;
    manager->scoreText = score;
    manager->bestScoreText = best;
    manager->replayButton = screen.replayButton->gameObject();
    manager->stageOnlyControls = {screen.nextButton->gameObject(), screen.homeButton->gameObject(),
                                  screen.shareButton->gameObject(), screen.replayButton->gameObject()};
    manager->resultVideoClips = {ResultVideoClip(ResultScreenNames::VIDEO_POT),
                                 ResultVideoClip(ResultScreenNames::VIDEO_CHEESE)};
    screen.manager = manager;

    auto* effects = controllers->AddComponent<ResultScreenEffects>();
    effects->closing = closing;
    effects->backdrop = background;
    effects->slash = slash;
    effects->backdropAlpha = BACKDROP.a;

    ui::OnClickWith(screen.nextButton, manager, &ResultUIManager::BtnNextStagePressed);
    ui::OnClickWith(screen.shareButton, manager, &ResultUIManager::BtnTwitterSharePressed);
    ui::OnClickWith(screen.replayButton, manager, &ResultUIManager::BtnReplayPressed);
    return screen;
}

}  // namespace cheesepot
