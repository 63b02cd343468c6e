/*
 * Builds the level list and the stage list in code and wires them to each other, to the title
 * screen and to the menu for the player's own stages. The level screen is made first, then the
 * stage screen, and after both come the transitions and clicks that need pieces of the two. An
 * output record travels through the builders and collects the buttons, managers and menu that
 * later steps connect. Level cards are built straight into the scene and hand pointers to their
 * controller, while stage cells exist here as one template that the stage manager holds. Positions
 * count down from the screen's top and are negated when they become anchored positions.
 */
#include "scenes/SelectionScreens.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/core/ComponentRef.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Text.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UIImage.h"
#include "engine/platform/Translation.h"
#include "engine/ui/UIText.h"
#include "menus/LevelSelectionUIManager.h"
#include "menus/ScreenBackKey.h"
#include "menus/SelectionLayouts.h"
#include "menus/StageSelectionUIManager.h"
#include "scenes/PlayerStageMenu.h"
#include "scenes/SelectionArt.h"
#include "scenes/UiKit.h"
#include "scenes/templates/Art.h"
#include "screens/ScreenTransitionController.h"
#include "services/UIHelper.h"
#include "scenes/templates/IngredientTemplates.h"
#include "scenes/templates/StageObstacleTemplates.h"
#include "stagedata/LevelManager.h"
#include "stagedata/PlayerStages.h"

namespace cheesepot {

using engine::Color;
using engine::RectTransform;
using engine::Sprite;
using engine::Transform;
using engine::Vec2;
namespace sa = selection_art;

namespace {

using namespace ui::anchor;

constexpr const char* EMPTY_STAR = "Sprites/3_selectstage/img_s_star_off";

using art::WHITE;
// Alpha 0 draws nothing, but an image with this colour is still an element that touches can hit.
// The scroll viewport and the blocking panel rely on that.
constexpr Color CLEAR{0, 0, 0, 0};
constexpr Color LEVEL_SKY = Color::FromBytes(0xFF, 0xE6, 0x94);
constexpr Color LEVEL_SKY_HOLE = Color::FromBytes(0xFB, 0xD3, 0x66);
constexpr Color PANEL_FILL = Color::FromBytes(0xFF, 0xF8, 0xE8);
constexpr Color CELL_STROKE = Color::FromBytes(0xEC, 0xCB, 0x8E);
constexpr Color PICTURE_FILL = Color::FromBytes(0xFF, 0xEF, 0xC9);
const Color SHADOW = art::INK.WithAlpha(0.28f);
// Laid over a card it leaves 45% of what is below: a white pixel's red becomes 0.45 × 1 + 0.55 ×
// 0.5 = 0.725.
constexpr Color LOCKED_SHADE{0.5f, 0.5f, 0.52f, 0.55f};

// ----- level grid and cells (canvas units) -----
constexpr float LEVEL_GRID_TOP = 270, LEVEL_GRID_BOTTOM = sa::CONTENT_BOTTOM;
constexpr float LEVEL_GRID_PADDING = 60, LEVEL_GRID_SPACING = 24;
// 1080 − 2 × 60 = 960. The list's side padding uses the same constant, so a card laid out in the
// list has the width its shapes are drawn for.
constexpr float LEVEL_CARD_WIDTH = sa::SCREEN_WIDTH - 2 * LEVEL_GRID_PADDING;
// Five cards fill the grid above the banner: 960 / 4 + 32 = 272, 5 × 272 + 4 × 24 = 1456.
constexpr float LEVEL_CARD_RATIO = 4, LEVEL_CARD_DIFF = 32;
constexpr float LEVEL_CARD_HEIGHT = LEVEL_CARD_WIDTH / LEVEL_CARD_RATIO + LEVEL_CARD_DIFF;
// With its 16 units of frame the picture is 240 high, which leaves 16 above and 16 below it in a
// card of 272. A larger picture eats into that margin first.
constexpr float LEVEL_PICTURE = 224;

constexpr float SCROLL_INSET = 26;
constexpr float CELL_SPACING = 26;
constexpr int STAGE_COLUMNS = 3;
// The width inside the stage list's scroll view: 1036 − 44 − 2 × 26 = 940. BuildStageScreen insets
// the view by the same SCROLL_INSET, so the two stay equal.
constexpr float CONTENT_WIDTH = sa::PANEL_RIGHT - sa::PANEL_LEFT - 2 * SCROLL_INSET;
// (940 − 26 × 2) / 3 = 296, so three cells and two gaps fill the row exactly: 3 × 296 + 2 × 26 =
// 940.
constexpr float CELL_WIDTH = (CONTENT_WIDTH - CELL_SPACING * (STAGE_COLUMNS - 1)) / STAGE_COLUMNS;
// The extra height comes from the layout group's own constant, so the rounded box drawn for the
// template and the layout's idea of a cell share one source.
constexpr float CELL_HEIGHT = CELL_WIDTH + StageSelectionGridLayoutGroup::EXTRA_HEIGHT;
constexpr float CELL_PICTURE = 222;

// A rectangle given from the reference screen's top-left corner, as an element of a full-screen
// parent.
RectTransform* ScreenBox(engine::Scene& scene, const std::string& name, Transform* parent, float left, float top,
                         float right, float bottom) {
    // Turns edges into a centre and a size, and flips y because the UI counts upwards. The stage
    // panel, 44 to 1036 across and 290 to 1710 down, becomes centre (540, −1000) and size 992 ×
    // 1420. The parent must cover the full screen, or the top-left anchor is not the screen's
    // corner.
    return ui::Element(scene, name, parent, TOP_LEFT, {(left + right) / 2, -(top + bottom) / 2}, {right - left, bottom - top});
}

using ui::Decor;

// A text with a soft shadow below it, over the whole of parent.
engine::UIText* ShadowedLabel(engine::Scene& scene, Transform* parent, const std::string& name, const std::string& text,
                              int fontSize, Color color, engine::TextAnchor alignment) {
    // The shadow is made before the label because later siblings are drawn on top. It sits 3 units
    // right and 5 down.
    RectTransform* shadow = ui::Stretched(scene, name + "Shadow", parent);
    shadow->SetAnchoredPosition({3, -5});
    auto* back = shadow->gameObject()->AddComponent<engine::UIText>();
    back->text = text, back->fontSize = fontSize, back->color = SHADOW, back->alignment = alignment;
    RectTransform* front = ui::Stretched(scene, name, parent);
    auto* label = front->gameObject()->AddComponent<engine::UIText>();
    label->text = text, label->fontSize = fontSize, label->color = color, label->alignment = alignment;
    // Only the front text is returned, and the shadow holds its own copy of the string. Code that
    // changes the label later must change the "Shadow" sibling too, or the old words stay visible
    // behind the new ones.
    return label;
}

// Outline of a left-pointing arrow in coordinates from −1 to 1: the tip at x = −1, the head's
// wings at ±0.85 and a shaft of half-height 0.32. The size in canvas units is given where the icon
// is added.
engine::SpritePtr BackArrowSprite() {
    return Sprite::Polygon({{-1, 0}, {-0.05f, 0.85f}, {-0.05f, 0.32f}, {0.95f, 0.32f}, {0.95f, -0.32f}, {-0.05f, -0.32f},
                            {-0.05f, -0.85f}});
}

// A right-pointing angle with its tip at (0.6, 0). The point (−0.15, 0) is the inner corner, which
// makes the outline concave; without it the shape would close into a solid wedge.
engine::SpritePtr ChevronSprite() {
    return Sprite::Polygon({{-0.45f, 0.9f}, {0.6f, 0}, {-0.45f, -0.9f}, {-0.8f, -0.55f}, {-0.15f, 0}, {-0.8f, 0.55f}});
}

// A slanted bar whose point is at the lower left (−0.85, −0.85), with the blunt end at the upper
// right.
engine::SpritePtr PencilSprite() {
    return Sprite::Polygon({{-0.85f, -0.85f}, {-0.75f, -0.45f}, {0.45f, 0.75f}, {0.75f, 0.45f}, {-0.45f, -0.75f}});
}

// A scroll view over the whole of rect: its viewport masks, and drags that start between the
// items scroll too; the content (returned) hangs from the top and is as wide as the view.
RectTransform* ScrollContent(engine::Scene& scene, RectTransform& rect) {
    auto* scrollRect = rect.gameObject()->AddComponent<engine::ScrollRect>();
    RectTransform* viewport = ui::Stretched(scene, "Viewport", &rect.transform());
    viewport->gameObject()->AddComponent<engine::RectMask2D>();
    // The image has no sprite and no visible colour; it is there to give the viewport a surface
    // that a drag can start on.
    ui::AddImage(*viewport, nullptr, CLEAR);
    engine::GameObject* content = engine::UI::CreateElement(scene, "Content", &viewport->transform());
    auto* contentRect = content->GetComponent<RectTransform>();
    // Anchored along the viewport's top edge, so in x the size delta is a difference from the
    // viewport's width and 0 means equally wide. In y both anchors coincide, so the delta is the
    // height itself and starts at 0. With the pivot at the top, added height extends downwards and
    // the first row stays in place.
    contentRect->SetAnchors({0, 1}, {1, 1});
    contentRect->SetPivot({0.5f, 1});
    contentRect->SetSizeDelta({0, 0});
    contentRect->SetAnchoredPosition({0, 0});
    scrollRect->SetContent(contentRect);
    scrollRect->SetViewport(viewport);
    return contentRect;
}

// Used by both screens, so the button sits at the same spot on each: (105, 165) from the top-left
// corner becomes (105, −165). No action is attached here; BuildSelectionScreens does that once the
// transitions exist.
engine::Button* BackButton(engine::Scene& scene, Transform* screen, Color ink) {
    engine::Button* button = ui::IconButton(scene, "BtnBack", screen, TOP_LEFT, {sa::BACK_CENTRE.x, -sa::BACK_CENTRE.y},
                                            sa::BACK_DIAMETER, WHITE, ink);
    ui::AddIcon(scene, &button->transform(), "Arrow", BackArrowSprite(), {62, 54}, {-2, 0}, ink);
    return button;
}

// Scattered round spots over a full-screen background, the same on every run.
void Spots(engine::Scene& scene, Transform* parent, Color color) {
    // Centre and diameter, with y counted down from the top. Some spots run over the edge on
    // purpose of the layout: the one at x = 1010 with diameter 160 reaches 1090 on a screen 1080
    // wide.
    struct Spot {
        float x, y, d;
    };
    constexpr Spot SPOTS[] = {{90, 420, 150},  {980, 300, 120}, {860, 760, 220}, {160, 1010, 90}, {1010, 1260, 160},
                              {70, 1500, 200}, {620, 1820, 140}, {420, 560, 60},  {300, 1750, 70}, {760, 1480, 80}};
    for (const Spot& s : SPOTS) {
        RectTransform* spot = ui::Element(scene, "Spot", parent, TOP_LEFT, {s.x, -s.y}, {s.d, s.d});
        Decor(*spot, Sprite::Circle(s.d), color);
    }
}

// The header plate with a title, as the stage frame draws it.
void HeaderPlate(engine::Scene& scene, Transform* screen, const std::string& title) {
    // The level screen needs this plate because it has no frame picture; on the stage screen the
    // plate is part of the frame. A corner radius of half the height, 68 of 136, rounds the ends
    // fully. The shadow is the same shape 10 units lower and is made first to lie behind.
    const Vec2 at{sa::HEADER_CENTRE.x, -sa::HEADER_CENTRE.y};
    RectTransform* shadow = ui::Element(scene, "HeaderShadow", screen, TOP_LEFT, {at.x, at.y - 10}, sa::HEADER_SIZE);
    Decor(*shadow, Sprite::RoundedBox(sa::HEADER_SIZE, sa::HEADER_SIZE.y / 2), art::INK.WithAlpha(0.2f));
    RectTransform* plate = ui::Element(scene, "Header", screen, TOP_LEFT, at, sa::HEADER_SIZE);
    Decor(*plate, Sprite::RoundedBox(sa::HEADER_SIZE, sa::HEADER_SIZE.y / 2), WHITE, 8, art::CHEESE_STROKE);
    ui::Label(scene, &plate->transform(), "Title", title, 72, art::INK);
}

// A popup with the lock, a message and a button that closes it.
engine::Button* LockedPopup(engine::Scene& scene, Transform* screen, const char* name, const std::string& message) {
    // The close button is returned without an action, since the two callers close through
    // different managers. The popup's root is not returned: callers look it up under screen by the
    // name given here, so both places must use the same constant.
    ui::Popup popup = ui::MakePopup(scene, name, screen, {860, 760}, engine::Tr("ロック中"));
    RectTransform* lock = ui::Element(scene, "Lock", &popup.panel->transform(), TOP, {0, -290}, {200, 200});
    Decor(*lock, SelectStageSprites::Get(SelectStageSprites::LOCK), WHITE);
    RectTransform* body = ui::Element(scene, "Message", &popup.panel->transform(), TOP, {0, -480}, {760, 150});
    ui::Label(scene, &body->transform(), "Text", message, 46, ui::TEXT);
    return ui::PopupButton(scene, popup, "BtnClose", engine::Tr("とじる"), 100, ui::ButtonKind::Primary, {420, 120});
}

// ----- level selection -----

engine::GameObject* LevelButton(engine::Scene& scene, Transform* grid, int levelIndex) {
    // Names and picture files count from 1 while levelIndex counts from 0, so level 0 gets the
    // prefix followed by "1" and the picture img_level_1. The card for the player's own stages
    // goes through the same formula with PlayerStages::LEVEL_INDEX.
    const std::string name = engine::Format("{0}{1}", SelectionScreenNames::LEVEL_BUTTON_PREFIX, levelIndex + 1);
    const Color colour = LevelManager::LevelBackgroundColor(levelIndex);
    const Color ink = sa::LevelInk(levelIndex);
    const Vec2 size{LEVEL_CARD_WIDTH, LEVEL_CARD_HEIGHT};
    // The position stays empty because the card becomes a child of the list, whose layout group
    // places it.
    RectTransform* card = ui::Element(scene, name, grid, TOP_LEFT, {}, size);
    ui::AddImage(*card, Sprite::RoundedBox(size, 48), colour, 8, ink);
    ui::ClickingButton(*card);
    Transform* c = &card->transform();
    // A soft band of light along the card's top.
    RectTransform* shine = ui::Element(scene, "Shine", c, TOP, {0, -40}, {size.x - 60, 44});
    Decor(*shine, Sprite::RoundedBox({size.x - 60, 44}, 22), WHITE.WithAlpha(0.16f));

    // Centre of the framed picture: 26 units of margin plus half of 240 gives 146 from the card's
    // left edge.
    const float pictureX = 26 + (LEVEL_PICTURE + 16) / 2;
    RectTransform* frame = ui::Element(scene, "PictureFrame", c, LEFT, {pictureX, 0}, {LEVEL_PICTURE + 16, LEVEL_PICTURE + 16});
    Decor(*frame, Sprite::RoundedBox({LEVEL_PICTURE + 16, LEVEL_PICTURE + 16}, 30), WHITE, 5, ink);
    // The dark square and its lock lie beneath the level's picture, which has the same size and is
    // added after them. They come into view when that picture is hidden, so no separate switch for
    // the lock is handed to the controller.
    RectTransform* lockBack = ui::Element(scene, "Locked", &frame->transform(), CENTER, {}, {LEVEL_PICTURE, LEVEL_PICTURE});
    Decor(*lockBack, Sprite::RoundedBox({LEVEL_PICTURE, LEVEL_PICTURE}, 24), art::Darker(colour, 0.55f));
    RectTransform* lock = ui::Element(scene, "Lock", &lockBack->transform(), CENTER, {0, 4}, {170, 170});
    Decor(*lock, SelectStageSprites::Get(SelectStageSprites::LOCK), WHITE);
    RectTransform* picture = ui::Element(scene, "LevelStatus", &frame->transform(), CENTER, {}, {LEVEL_PICTURE, LEVEL_PICTURE});
    engine::UIImage* status =
        Decor(*picture, SelectStageSprites::Get(engine::Format("Sprites/3_selectstage/img_level_{0}", levelIndex + 1)), WHITE);

    // The text starts 40 units after the frame, at 306, and is 960 − 306 − 150 = 504 wide. It
    // therefore ends at 810, just short of the round arrow badge, which begins at 960 − 90 − 48 =
    // 822.
    const float textLeft = 26 + LEVEL_PICTURE + 16 + 40;
    const float textWidth = size.x - textLeft - 150;
    RectTransform* title = ui::Element(scene, "Name", c, TOP_LEFT, {textLeft + textWidth / 2, -100}, {textWidth, 100});
    ShadowedLabel(scene, &title->transform(), "Text", sa::LevelName(levelIndex), 80, WHITE, engine::TextAnchor::MiddleLeft);
    // The star counter on a darker pill.
    RectTransform* pill = ui::Element(scene, "StarPill", c, TOP_LEFT, {textLeft + 150, -200}, {300, 84});
    Decor(*pill, Sprite::RoundedBox({300, 84}, 42), art::INK.WithAlpha(0.2f));
    RectTransform* starIcon = ui::Element(scene, "StarIcon", &pill->transform(), LEFT, {46, 2}, {68, 68});
    Decor(*starIcon, SelectStageSprites::Get(SelectStageSprites::STAR), WHITE);
    RectTransform* counter = ui::Element(scene, "StarCounter", &pill->transform(), LEFT, {90 + 100, 0}, {200, 84});
    engine::UIText* stars = ui::Label(scene, &counter->transform(), "Text", "0/30", 56, WHITE, engine::TextAnchor::MiddleLeft);

    RectTransform* go = ui::Element(scene, "Go", c, {1, 0.5f}, {-90, 0}, {96, 96});
    Decor(*go, Sprite::Circle(96), WHITE.WithAlpha(0.28f));
    ui::AddIcon(scene, &go->transform(), "Chevron", ChevronSprite(), {40, 52}, {4, 0}, WHITE);

    // A locked card is greyed over all but its lock.
    RectTransform* shade = ui::Stretched(scene, "LockedShade", c);
    Decor(*shade, Sprite::RoundedBox(size, 48), LOCKED_SHADE);
    // The shade was created after the frame and would cover it too. Moving the frame to the end of
    // the siblings draws it over the shade, so the lock keeps its full colour. Anything added to
    // the card after this line would again lie on top of the frame.
    frame->transform().SetAsLastSibling();

    // The fields are filled after the component is added, so code that runs while it is being
    // added cannot count on them. The controller works through these pointers, which leaves the
    // children's names free to change.
    auto* item = card->gameObject()->AddComponent<LevelItemUIController>();
    item->levelStatus = status;
    item->lockedShade = shade->gameObject();
    item->starCounter = stars;
    item->levelIndex = levelIndex;
    return card->gameObject();
}

// Besides returning the manager, it stores the back, create and popup close buttons in out. The
// create button stays without an action here, because the menu it opens is made later with the
// stage screen.
LevelSelectionUIManager* BuildLevelScreen(engine::Scene& scene, RectTransform& screen, SelectionScreens& out) {
    Transform* s = &screen.transform();
    RectTransform* sky = ui::Stretched(scene, "Background", s);
    ui::AddImage(*sky, nullptr, LEVEL_SKY);  // takes the touches that hit no button
    Spots(scene, &sky->transform(), LEVEL_SKY_HOLE);
    HeaderPlate(scene, s, engine::Tr("レベルをえらぶ"));
    out.levelBackButton = BackButton(scene, s, art::CHEESE_STROKE);

    // The game's levels and the player's own stages, in a list that scrolls above the banner.
    RectTransform* scroll = ScreenBox(scene, SelectionScreenNames::LEVEL_SCROLL_VIEW, s, 0, LEVEL_GRID_TOP, sa::SCREEN_WIDTH,
                                      LEVEL_GRID_BOTTOM);
    RectTransform* grid = ScrollContent(scene, *scroll);
    auto* layout = grid->gameObject()->AddComponent<LevelSelectionGridLayoutGroup>();
    layout->constraintCount = 1;
    layout->padding = {LEVEL_GRID_PADDING, LEVEL_GRID_PADDING, 0, LEVEL_GRID_SPACING};
    layout->spacing = {0, LEVEL_GRID_SPACING};
    // These are the constants LEVEL_CARD_HEIGHT was computed from. If the layout used other
    // values, its cards would no longer match the 960 × 272 boxes, shade and picture margins drawn
    // in LevelButton.
    layout->widthHeightRatio = LEVEL_CARD_RATIO;
    layout->widthHeightDiff = LEVEL_CARD_DIFF;
    grid->gameObject()->AddComponent<ScrollExpander>();

    auto* manager = screen.gameObject()->AddComponent<LevelSelectionUIManager>();
    for (int level = 0; level < LevelManager::NumberOfLevels(); ++level)
        manager->btnLevels.push_back(LevelButton(scene, &grid->transform(), level));
    // Added after the loop, so btnLevels[i] is level i for the game's levels and the last entry is
    // the player's own stages. Inserting a card elsewhere would shift that order.
    manager->btnLevels.push_back(LevelButton(scene, &grid->transform(), PlayerStages::LEVEL_INDEX));

    // A stage of the player's own, made in the editor.
    out.createStageButton = ui::IconButton(scene, SelectionScreenNames::CREATE_STAGE_BUTTON, s, TOP_LEFT,
                                           {sa::SCREEN_WIDTH - sa::BACK_CENTRE.x, -sa::BACK_CENTRE.y}, sa::BACK_DIAMETER,
                                           WHITE, art::CHEESE_STROKE);
    ui::AddIcon(scene, &out.createStageButton->transform(), "Pencil", PencilSprite(), {70, 70}, {0, 0}, art::CHEESE_STROKE);
    // Mirrors the back button's column: 1080 − 105 = 975. The button ends at 165 + 62 = 227, the
    // caption spans 228 to 268, and the list begins at 270, so there is no room for a taller
    // caption.
    RectTransform* caption = ui::Element(scene, "CreateCaption", s, TOP_LEFT,
                                         {sa::SCREEN_WIDTH - sa::BACK_CENTRE.x, -(sa::BACK_CENTRE.y + 83)}, {200, 40});
    ui::Label(scene, &caption->transform(), "Text", engine::Tr("つくる"), 30, art::CHEESE_STROKE);

    engine::Button* close = LockedPopup(scene, s, SelectionScreenNames::LOCKED_LEVEL_POPUP,
                                        engine::Tr("前のレベルで★を20こ集めると\n遊べるようになるよ！"));
    out.lockedLevelCloseButton = close;
    // Find's result is used without a check, which holds because LockedPopup has just made a popup
    // with this name under the same parent.
    manager->lockedLevelPopup = &s->Find(SelectionScreenNames::LOCKED_LEVEL_POPUP)->gameObject();
    ui::OnClickWith(close, manager, [](LevelSelectionUIManager& m) { m.HideLockedLevelPopup(); });
    return manager;
}

// ----- stage selection -----

std::shared_ptr<engine::GameObject> StageCellTemplate() {
    // A template is built without a scene, so the scene-based ui::Element does not apply; the part
    // helper below does the same job for its children, pinning each to a single anchor point so
    // that its size delta is its real size.
    auto cell = engine::GameObject::CreateTemplate("StageItem");
    auto part = [](engine::GameObject& parent, const std::string& name, Vec2 anchor, Vec2 pos, Vec2 size) {
        auto* rect = art::Child(parent, name)->AddComponent<RectTransform>();
        rect->SetAnchors(anchor, anchor);
        rect->SetSizeDelta(size);
        rect->SetAnchoredPosition(pos);
        return rect;
    };
    auto* rect = cell->AddComponent<RectTransform>();
    rect->SetSizeDelta({CELL_WIDTH, CELL_HEIGHT});
    ui::AddImage(*rect, Sprite::RoundedBox({CELL_WIDTH, CELL_HEIGHT}, 38), WHITE, 6, CELL_STROKE);
    cell->AddComponent<engine::Button>();
    cell->AddComponent<UIHelper>();  // the stage screen binds its click with the cell's own action

    using Names = StageItemUIControllerSettings;
    RectTransform* number = part(*cell, Names::STAGE_NUMBER, TOP, {0, -46}, {CELL_WIDTH - 20, 64});
    auto* text = number->gameObject()->AddComponent<engine::UIText>();
    text->fontSize = 46;
    text->color = art::INK;
    text->wrap = false;

    // The picture's top is 82 below the cell's top and its centre at −82 − 111 = −193. The number
    // above it spans 14 to 78, so the two are 4 units apart.
    RectTransform* picture = part(*cell, "Picture", TOP, {0, -82 - CELL_PICTURE / 2}, {CELL_PICTURE, CELL_PICTURE});
    Decor(*picture, Sprite::RoundedBox({CELL_PICTURE, CELL_PICTURE}, 24), PICTURE_FILL, 4, CELL_STROKE);
    RectTransform* stage =
        part(*picture->gameObject(), Names::STAGE_IMAGE, CENTER, {}, {CELL_PICTURE - 50, CELL_PICTURE - 50});
    Decor(*stage, SelectStageSprites::Get(SelectStageSprites::UNLOCK), WHITE)->preserveAspect = true;
    RectTransform* shot =
        part(*picture->gameObject(), Names::SCREENSHOT_IMAGE, CENTER, {}, {CELL_PICTURE - 12, CELL_PICTURE - 12});
    engine::UIImage* shotImage = Decor(*shot, nullptr, WHITE);
    shotImage->preserveAspect = true;  // a layout's picture is wider than high
    // An image without a sprite draws as a plain rectangle, so this one would hide the stage
    // picture beneath it in white. It must stay disabled until it has been given a sprite.
    shotImage->SetEnabled(false);

    RectTransform* stars = part(*cell, Names::STARS, BOTTOM, {0, 48}, {CELL_WIDTH - 40, 76});
    for (int i = 0; i < 3; ++i) {
        // Gives x = −80, 0 and 80 with the middle star raised by 8. Slots 70 wide leave gaps of
        // 10, and the row takes 230 of the 256 units available.
        const float x = static_cast<float>(i - 1) * 80, y = i == 1 ? 8.0f : 0.0f;
        RectTransform* slot = part(*stars->gameObject(), engine::Format("Star{0}", i + 1), CENTER, {x, y}, {70, 70});
        Decor(*slot, SelectStageSprites::Get(EMPTY_STAR), WHITE);
    }
    // A small bulb on the picture's corner: the stage was cleared with a hint.
    RectTransform* bulb = part(*picture->gameObject(), Names::HINT_BULB, {1, 1}, {-14, -14}, {64, 64});
    Decor(*bulb, Sprite::Circle(64), ui::CHEESE, 4, CELL_STROKE);
    const auto shapes = ui::BulbShapes();
    RectTransform* glass = part(*bulb->gameObject(), "Glass", CENTER, {0, 5}, {28, 31});
    Decor(*glass, Sprite::Polygon(shapes[0]), WHITE);
    RectTransform* base = part(*bulb->gameObject(), "Base", CENTER, {0, -16}, {13, 9});
    Decor(*base, Sprite::Polygon(shapes[1]), art::INK);
    // Hidden by default, like the proof tag below: a new cell shows neither until it is switched
    // on for its stage.
    bulb->gameObject()->SetActive(false);
    // A proved stage of the player's: a tag across the picture's foot.
    RectTransform* proof = part(*picture->gameObject(), Names::PROOF, BOTTOM, {0, 24}, {CELL_PICTURE, 42});
    Decor(*proof, Sprite::RoundedBox({CELL_PICTURE, 42}, 21), art::INK.WithAlpha(0.75f));
    RectTransform* proofText = part(*proof->gameObject(), "Text", CENTER, {}, {CELL_PICTURE - 8, 42});
    auto* tagText = proofText->gameObject()->AddComponent<engine::UIText>();
    tagText->fontSize = 22;
    tagText->color = WHITE;
    tagText->wrap = false;
    proof->gameObject()->SetActive(false);
    // Added once all the children exist, so the controller can find them by name from the start.
    cell->AddComponent<StageItemUIController>();
    return cell;
}

// The obstacle and ingredient templates' names, which a shared stage may name.
std::vector<std::string> KnownTemplateIds() {
    std::vector<std::string> ids;
    // The braces form one list, so both catalogues must return the same type; the list lives until
    // the loop ends. Empty entries are skipped, and names are collected in catalogue order without
    // removing duplicates.
    for (const auto& made : {MakeObstacleCatalogue(), MakeIngredientCatalogue()})
        for (const auto& t : made)
            if (t) ids.push_back(t->Name());
    return ids;
}

// Puts the bar at 1540 to 1710. The list's view reaches down to 1694, so a visible bar overlaps
// its lowest 154 units; the manager receives this height together with the bar.
constexpr float PLAYER_BAR_HEIGHT = 170;

// Relies on the button's text being a child named "Text". The result is null if there is no such
// child or it has no UIText, so users of the stored labels must allow for that.
engine::UIText* ButtonLabel(engine::Button* button) {
    engine::Transform* label = button->transform().Find("Text");
    return label ? label->gameObject().GetComponent<engine::UIText>() : nullptr;
}

// The bar under the list of the player's stages, its empty text, and the popups of one stage and
// of a shared file, with the menu that runs them.
void BuildPlayerStageParts(engine::Scene& scene, Transform& s, StageSelectionUIManager& manager, SelectionScreens& out) {
    // The menu lives on an object of its own instead of under the stage screen, so hiding that
    // screen does not switch the menu off with it. The level screen's create button uses it as
    // well.
    auto* menu = scene.CreateGameObject("PlayerStageMenu")->AddComponent<PlayerStageMenu>();
    out.playerStageMenu = menu;
    menu->stages = &manager;
    // The function itself is stored, not its result, so the catalogues are built when the menu
    // asks for the names.
    menu->knownIds = KnownTemplateIds;
    // The callback keeps a ComponentRef instead of the raw pointer and asks it on each call. When
    // it yields null the choice is ignored.
    manager.choosePlayerStage = [ref = engine::ComponentRef<PlayerStageMenu>(menu)](int global) {
        if (auto* m = ref.Get()) m->Choose(global);
    };

    RectTransform* bar = ScreenBox(scene, SelectionScreenNames::PLAYER_STAGES_BAR, &s, sa::PANEL_LEFT,
                                   sa::PANEL_BOTTOM - PLAYER_BAR_HEIGHT, sa::PANEL_RIGHT, sa::PANEL_BOTTOM);
    // The bar is pinned to one anchor point, so its size delta is its real width: 992 − 80 = 912.
    // On a stretched element the same value would be a difference from the parent.
    RectTransform* line = ui::Element(scene, "Line", &bar->transform(), TOP, {0, 0}, {bar->SizeDelta().x - 80, 4});
    Decor(*line, nullptr, CELL_STROKE);
    engine::Button* create = ui::TextButton(scene, "BtnCreate", &bar->transform(), CENTER, {-230, -4}, {420, 120},
                                            engine::Tr("＋ つくる"), ui::ButtonKind::Primary);
    ui::OnClickWith(create, menu, [](PlayerStageMenu& m) { m.Create(); });
    engine::Button* importButton = ui::TextButton(scene, "BtnImport", &bar->transform(), CENTER, {230, -4}, {420, 120},
                                            engine::Tr("よみこむ"), ui::ButtonKind::Secondary);
    ui::OnClickWith(importButton, menu, [](PlayerStageMenu& m) { m.OpenImport(); });
    manager.playerStagesBar = bar->gameObject();
    manager.playerStagesBarHeight = PLAYER_BAR_HEIGHT;
    // Built for all cases but hidden, as is the empty-list text below; the manager holds both
    // objects and can show them when the player's own stages are listed.
    bar->gameObject()->SetActive(false);

    RectTransform* empty = ScreenBox(scene, SelectionScreenNames::NO_PLAYER_STAGES, &s, sa::PANEL_LEFT + 40, 600,
                                     sa::PANEL_RIGHT - 40, 900);
    ui::Label(scene, &empty->transform(), "Text",
              engine::Tr("まだステージがありません。\n「つくる」でつくるか、\n共有されたファイルを「よみこむ」！"),
              48, art::INK);
    manager.noPlayerStagesText = empty->gameObject();
    empty->gameObject()->SetActive(false);

    // One stage: play, edit, share, remove.
    ui::Popup stage = ui::MakePopup(scene, SelectionScreenNames::PLAYER_STAGE_POPUP, &s, {900, 1180}, "");
    // Title and body start out empty. The menu keeps the two labels because one popup serves
    // whichever stage was chosen.
    menu->stagePopup = stage.root;
    menu->stageTitle = stage.title;
    menu->stageBody = ui::PopupBody(scene, stage, "", 230, 330, 40);
    struct Action {
        const char* name;
        const char* text;
        float y;
        ui::ButtonKind kind;
        void (PlayerStageMenu::*act)();
    };
    // The rows hold text ids, and the loop passes them through engine::Tr as it makes the buttons.
    // The four actions are 140 apart with buttons 116 high, leaving gaps of 24; the close button
    // is 170 away, which sets it apart.
    const Action actions[] = {{"BtnPlay", engine::TextId("あそぶ"), 700, ui::ButtonKind::Primary, &PlayerStageMenu::PlayChosen},
                              {"BtnEdit", engine::TextId("なおす"), 560, ui::ButtonKind::Secondary, &PlayerStageMenu::EditChosen},
                              {"BtnExport", engine::TextId("かきだす"), 420, ui::ButtonKind::Secondary, &PlayerStageMenu::ExportChosen},
                              {"BtnRemove", engine::TextId("けす"), 280, ui::ButtonKind::Secondary, &PlayerStageMenu::RemoveChosen},
                              {"BtnClose", engine::TextId("とじる"), 110, ui::ButtonKind::Primary, &PlayerStageMenu::CloseStagePopup}};
    for (const Action& a : actions) {
        engine::Button* button = ui::PopupButton(scene, stage, a.name, engine::Tr(a.text), a.y, a.kind, {560, 116});
        ui::OnClickWith(button, menu, a.act);
        // The remove button is recognised by its action and not by its place in the table, so rows
        // can be reordered. Its label is kept so the menu can change the wording.
        if (a.act == &PlayerStageMenu::RemoveChosen) menu->removeLabel = ButtonLabel(button);
    }

    // A shared file: the folder, its newest files, what became of the one chosen.
    ui::Popup import = ui::MakePopup(scene, SelectionScreenNames::IMPORT_POPUP, &s, {960, 1320}, engine::Tr("よみこむ"));
    menu->importPopup = import.root;
    menu->importBody = ui::PopupBody(scene, import, "", 230, 390, 34);
    for (size_t i = 0; i < PlayerStageMenu::FILES_SHOWN; ++i) {
        // Rows are 130 apart with buttons 110 high: 820, 690, 560 and so on. Raising FILES_SHOWN
        // moves the last row towards the message and the close button.
        engine::Button* file = ui::PopupButton(scene, import, engine::Format("BtnFile{0}", i + 1), "", 820 - 130 * static_cast<float>(i),
                                               ui::ButtonKind::Secondary, {820, 110});
        // The index is captured by value because the loop variable is gone by the time of the
        // click.
        ui::OnClickWith(file, menu, [i](PlayerStageMenu& m) { m.ImportFile(i); });
        menu->fileButtons.push_back(file);
        // Pushed in step with fileButtons, so the same index gives a row's button and its label.
        // The label entry is added even when it is null, which keeps the two lists aligned.
        menu->fileLabels.push_back(ButtonLabel(file));
    }
    RectTransform* message = ui::Element(scene, "Message", &import.panel->transform(), BOTTOM, {0, 250}, {860, 150});
    menu->importMessage = ui::Label(scene, &message->transform(), "Text", "", 38, ui::TEXT);
    engine::Button* close = ui::PopupButton(scene, import, "BtnClose", engine::Tr("とじる"), 100, ui::ButtonKind::Primary);
    ui::OnClickWith(close, menu, [](PlayerStageMenu& m) { m.CloseImport(); });
    menu->importCloseLabel = ButtonLabel(close);
}

StageSelectionUIManager* BuildStageScreen(engine::Scene& scene, RectTransform& screen, SelectionScreens& out) {
    Transform* s = &screen.transform();
    // The manager is added first because the steps below, including BuildPlayerStageParts, fill
    // its fields as they make the parts. It is complete only when this function returns.
    auto* manager = screen.gameObject()->AddComponent<StageSelectionUIManager>();
    RectTransform* background = ui::Stretched(scene, "Background", s);
    // Level 0's colour is just the starting value; the manager keeps the image so that it can be
    // recoloured, as it does the frame for its picture.
    manager->background = ui::AddImage(*background, nullptr, LevelManager::LevelBackgroundColor(0));
    Spots(scene, &background->transform(), WHITE.WithAlpha(0.12f));

    RectTransform* panel = ScreenBox(scene, "Panel", s, sa::PANEL_LEFT, sa::PANEL_TOP, sa::PANEL_RIGHT, sa::PANEL_BOTTOM);
    Decor(*panel, Sprite::RoundedBox(panel->SizeDelta(), sa::PANEL_RADIUS), PANEL_FILL);

    RectTransform* scroll = ScreenBox(scene, SelectionScreenNames::SCROLL_VIEW, s, sa::PANEL_LEFT + SCROLL_INSET,
                                      sa::PANEL_TOP + 8, sa::PANEL_RIGHT - SCROLL_INSET, sa::PANEL_BOTTOM - 16);
    RectTransform* contentRect = ScrollContent(scene, *scroll);
    engine::GameObject* content = contentRect->gameObject();
    auto* grid = content->AddComponent<StageSelectionGridLayoutGroup>();
    grid->constraintCount = STAGE_COLUMNS;
    grid->keepColumns = true;
    grid->spacing = {CELL_SPACING, CELL_SPACING};
    // No side padding is needed, since the scroll view is already inset from the panel. The 30
    // units above and below scroll with the cells.
    grid->padding = {0, 0, 30, 30};
    content->AddComponent<ScrollExpander>();

    // Made after the scroll view so that the border and header plate are drawn over cells at the
    // panel's edge. The back button follows because the frame would otherwise cover it.
    RectTransform* frame = ui::Stretched(scene, "Frame", s);
    manager->frame = Decor(*frame, SelectStageSprites::Get(engine::Format(SelectStageSprites::FRAME_FORMAT, 1)), WHITE);
    out.stageBackButton = BackButton(scene, s, art::INK);

    // Comes after the frame and back button so that the bar and the popups are drawn above them.
    // It also sets out.playerStageMenu, which BuildSelectionScreens uses without a check.
    BuildPlayerStageParts(scene, *s, *manager, out);

    engine::Button* close = LockedPopup(scene, s, SelectionScreenNames::LOCKED_STAGE_POPUP,
                                        engine::Tr("前のステージをクリアすると\n遊べるようになるよ！"));
    out.lockedStageCloseButton = close;
    manager->lockStagePopup = &s->Find(SelectionScreenNames::LOCKED_STAGE_POPUP)->gameObject();
    ui::OnClickWith(close, manager, [](StageSelectionUIManager& m) { m.HideLockedStagePopup(); });

    manager->stageItemUITemplate = StageCellTemplate();
    manager->stageSelectionScrollview = scroll->gameObject();
    return manager;
}

std::shared_ptr<engine::GameObject> BlockingPanelTemplate() {
    auto panel = engine::GameObject::CreateTemplate("PreventInteractionPanel");
    engine::UI::Stretch(*panel->AddComponent<RectTransform>());
    panel->AddComponent<engine::UIImage>()->color = CLEAR;  // clear, but it takes every touch
    return panel;
}

// Here in is the screen being left and out the one that is entered. The entered screen is moved
// one screen width to the left, to x = −1080, with its y unchanged. So calling this has a visible
// effect at once: a screen passed as out is off the display until a transition brings it in.
ScreenTransitionController* Transition(engine::Scene& scene, const char* name, engine::Canvas* mainCanvas,
                                       engine::Canvas* topMost, RectTransform* in, RectTransform* out) {
    auto* transition = scene.CreateGameObject(name)->AddComponent<ScreenTransitionController>();
    transition->mainCanvas = mainCanvas;
    transition->topMostCanvas = topMost;
    transition->inScreenUiContainer = in;
    transition->outScreenUiContainer = out;
    transition->blockingPanelTemplate = BlockingPanelTemplate();
    // Off the screen until the transition starts (its set-up places it there too).
    out->SetAnchoredPosition({-sa::SCREEN_WIDTH, out->AnchoredPosition().y});
    return transition;
}

}  // namespace

SelectionScreens BuildSelectionScreens(engine::Scene& scene, engine::Transform* canvasRoot,
                                       engine::RectTransform* titleScreen, engine::Button* levelsButton,
                                       engine::GameObject* titleObjects) {
    SelectionScreens out;
    // Null if there is no canvasRoot. The transitions get it as their main canvas, next to the
    // separate transition canvas made below.
    engine::Canvas* canvas = canvasRoot ? canvasRoot->gameObject().GetComponentInParent<engine::Canvas>() : nullptr;
    out.transitionCanvas = engine::UI::CreateCanvas(scene, SelectionScreenNames::TRANSITION_CANVAS,
                                                    SelectionScreenNames::TRANSITION_CANVAS_ORDER);

    out.levelScreen = ui::Stretched(scene, SelectionScreenNames::LEVEL_SCREEN, canvasRoot);
    out.levelSelection = BuildLevelScreen(scene, *out.levelScreen, out);
    out.stageScreen = ui::Stretched(scene, SelectionScreenNames::STAGE_SCREEN, canvasRoot);
    out.stageSelection = BuildStageScreen(scene, *out.stageScreen, out);

    out.toStageScreen = Transition(scene, "ToStageScreenTransition", canvas, out.transitionCanvas, out.levelScreen,
                                   out.stageScreen);
    out.levelSelection->toStageScreenTransitionController = out.toStageScreen->gameObject();
    out.levelSelection->stageSelectionScreenController = out.stageScreen->gameObject();
    // Possible only now: the menu was made with the stage screen, while the level manager and the
    // create button belong to the level screen.
    out.playerStageMenu->levels = out.levelSelection;
    ui::OnClickWith(out.createStageButton, out.playerStageMenu, [](PlayerStageMenu& m) { m.Create(); });
    // The back button gets two actions, one that runs the transition backwards and one that tells
    // the manager. The level screen's back button is wired the same way, but its transition exists
    // only with a title screen.
    ui::OnClickWith(out.stageBackButton, out.toStageScreen, [](ScreenTransitionController& t) { t.MakingGoBackScreenTransition(); });
    ui::OnClickWith(out.stageBackButton, out.stageSelection, [](StageSelectionUIManager& m) { m.BackBtnPressed(); });
    ui::OnClickWith(out.levelBackButton, out.levelSelection, [](LevelSelectionUIManager& m) { m.BackBtnPressed(); });

    // Without a title screen no second transition is made, so the level screen is not moved to x =
    // −1080 and stays in view. levelsButton and titleObjects are read only in this branch.
    if (titleScreen) {
        out.toLevelScreen =
            Transition(scene, "ToLevelScreenTransition", canvas, out.transitionCanvas, titleScreen, out.levelScreen);
        out.toLevelScreen->inScreenObjectsContainer = titleObjects;
        out.levelSelection->toLevelScreenTransitionController = out.toLevelScreen->gameObject();
        ui::OnClickWith(levelsButton, out.toLevelScreen, [](ScreenTransitionController& t) { t.MakingEnterScreenTransition(); });
        ui::OnClickWith(out.levelBackButton, out.toLevelScreen, [](ScreenTransitionController& t) { t.MakingGoBackScreenTransition(); });
    }
    struct Keys {
        RectTransform* screen;
        engine::Button* back;
        engine::GameObject* popup;
        engine::Button* close;
    };
    // One row per screen, pairing its back button with its locked popup and that popup's close
    // button. The rows read pointers set by the two screen builders, so the loop has to follow
    // them.
    for (const Keys& k : {Keys{out.levelScreen, out.levelBackButton, out.levelSelection->lockedLevelPopup, out.lockedLevelCloseButton},
                          Keys{out.stageScreen, out.stageBackButton, out.stageSelection->lockStagePopup, out.lockedStageCloseButton}}) {
        auto* key = k.screen->gameObject()->AddComponent<ScreenBackKey>();
        key->screen = k.screen;
        key->backButton = k.back;
        key->popup = k.popup;
        key->popupCloseButton = k.close;
    }
    return out;
}

}  // namespace cheesepot
