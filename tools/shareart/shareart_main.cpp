// cheesepot-shareart [output folder]: draws the four pictures the result screen shares (a pot of
// melting cheese under the game's title, in four colourings and arrangements) with the engine's
// software painter and writes them as img_share_1.png … img_share_4.png (default folder:
// <assets>/ShareImages). The same run always gives the same pictures.
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Affine2D.h"
#include "engine/core/AppIdentity.h"
#include "engine/core/Math.h"
#include "engine/core/Text.h"
#include "engine/platform/Image.h"
#include "engine/platform/Translation.h"
#include "engine/render/Painter.h"
#include "scenes/PaintedArt.h"
#include "scenes/templates/Art.h"
#include "stagedata/Consts.h"

namespace {

using engine::Color;
using engine::Painter;

constexpr int WIDTH = 1200;
constexpr int HEIGHT = 630;

using namespace cheesepot::art;  // the game's palette

struct Variant {
    Color sky, ray;
    bool potOnLeft;
    float cheeseTilt;  // degrees
    const char* caption;
};

const Variant VARIANTS[] = {
    {cheesepot::art::SKY, Color::FromBytes(0x5C, 0xBD, 0xD4), false, -12, engine::TextId("チーズを切って鍋に落とそう！")},
    {Color::FromBytes(0x78, 0xC2, 0x51), Color::FromBytes(0x8E, 0xD0, 0x6A), true, 10, engine::TextId("とろ〜りチーズでカロリーアップ！")},
    {Color::FromBytes(0xD6, 0x58, 0xBD), Color::FromBytes(0xE0, 0x74, 0xCB), false, 6, engine::TextId("切って、とかして、落とす！")},
    {Color::FromBytes(0x5C, 0x6B, 0xC0), Color::FromBytes(0x73, 0x80, 0xCA), true, -8, engine::TextId("ステージクリア！")},
};

engine::Image DrawPicture(const Variant& v) {
    engine::Image picture(WIDTH, HEIGHT);
    Painter p(picture);
    p.Clear(v.sky);
    const float potX = v.potOnLeft ? 330.0f : 870.0f;
    Sunburst(p, {potX, 250}, v.ray);
    // The floor the pot stands on.
    p.FillRect({0, 0, WIDTH, 90}, CREAM);
    p.FillRect({0, 86, WIDTH, 8}, CHEESE_STROKE);
    DrawPot(p, {potX, 96}, 1.0f);
    const float cheeseX = v.potOnLeft ? potX + 210 : potX - 210;
    DrawCheese(p, {cheeseX, 510}, v.cheeseTilt, {potX + (v.potOnLeft ? 60.0f : -60.0f), 345});
    const float textX = v.potOnLeft ? 840.0f : 360.0f;
    DrawTitle(p, engine::Tr("ミルネラ鍋"), 120, {textX, 330}, WHITE, INK, 9, 700);  // the name the players know
    DrawTitle(p, engine::Tr(v.caption), 40, {textX, 215}, INK, WHITE, 5, 700);
    return picture;
}

std::vector<cheesepot::art::NamedPicture> Pictures() {
    std::vector<cheesepot::art::NamedPicture> pictures;
    int n = 0;
    for (const Variant& v : VARIANTS)
        pictures.push_back({engine::Format("img_share_{0}", ++n), [&v] { return DrawPicture(v); }, true});
    return pictures;
}

}  // namespace

int main(int argc, char** argv) {
    engine::App::SetIdentity(cheesepot::Consts::AppIdentity());
    return cheesepot::art::PaintPictures(argc, argv, "cheesepot-shareart", "ShareImages", Pictures);
}
