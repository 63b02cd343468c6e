#pragma once
// The pictures of the level and stage selection screens, painted at any size, and the screen
// geometry the stage frame is drawn for (canvas units of the 1080 × 1920 reference screen,
// measured from its top-left corner). cheesepot-selectart writes them to the asset folder under
// the resource names the screens load.
#include <string>

#include "engine/core/Math.h"
#include "engine/core/ScreenShape.h"
#include "engine/platform/Image.h"

namespace cheesepot::selection_art {

using engine::Color;
using engine::Vec2;

inline constexpr float SCREEN_WIDTH = engine::REFERENCE_WIDTH;
inline constexpr float PANEL_BORDER_WIDTH = 18;
inline constexpr float SCREEN_HEIGHT = engine::REFERENCE_HEIGHT;
// The header plate that carries the screen's title, and the back button beside it.
inline constexpr Vec2 HEADER_CENTRE{540, 165};
inline constexpr Vec2 HEADER_SIZE{600, 136};
inline constexpr Vec2 BACK_CENTRE{105, 165};
inline constexpr float BACK_DIAMETER = 124;
// The lowest line the screens' content reaches: clear of the ad banner at the bottom (56 dp,
// 168 reference px on a 9:16 screen) with a margin.
inline constexpr float CONTENT_BOTTOM = 1728;
// The stage screen's panel (inside of the frame's border).
inline constexpr float PANEL_LEFT = 44, PANEL_RIGHT = 1036, PANEL_TOP = 290, PANEL_BOTTOM = CONTENT_BOTTOM - PANEL_BORDER_WIDTH;
inline constexpr float PANEL_RADIUS = 64;
inline constexpr float PANEL_BORDER = PANEL_BORDER_WIDTH;

// The colour a level's pictures darken to for their lines.
Color LevelInk(int levelIndex);

engine::Image Lock(int side);
engine::Image OpenLock(int side);
engine::Image Star(int side);
engine::Image EmptyStar(int side);
// The frame of level levelIndex's stage screen: the panel's border and the header plate with the
// level's name, over a transparent picture of width × (width × 16 / 9).
engine::Image StageFrame(int levelIndex, int width);
// A level's own picture: its pot on the level's colour.
engine::Image LevelPicture(int levelIndex, int side);

// The screens' texts.
std::string LevelName(int levelIndex);  // "レベル 1" for level 0, "マイステージ" for the player's own stages

}  // namespace cheesepot::selection_art
